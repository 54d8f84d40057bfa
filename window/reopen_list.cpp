// The reopen list: recently used collections in the settings store, mirrored in File/Reopen.

#include <QMenu>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collection/text_util.h"
#include "platform/file_names.h"
#include "platform/settings_store.h"
#include "window/lock_patience.h"
#include "window/reopen_list.h"
#include "window/main_window.h"

namespace {

const char* const kReopenKey = R"(\Software\Vosko\quarvedt\reopen)";

// The number of a value name, which orders the list: the newest value has the highest number and
// the oldest the lowest. When all that follows "file" is decimal digits, the number is exactly
// that, however long (a key used for very long or edited by hand), so a name past 32 bits ranks
// above the ones before it. Any other name is read as the ten characters after "file" always were:
// blanks trimmed, 0 when they are no integer; "file" alone or "file" and letters thus rank with
// file0, as the oldest, and a negative number ranks below them.
struct EntryNumber {
    bool negative = false;
    std::string digits = "0";  // its size in decimal, no leading zeros
};

// Sizes in decimal without leading zeros: the longer is the larger.
bool smaller_size(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

bool operator<(const EntryNumber& a, const EntryNumber& b) {
    if (a.negative != b.negative) return a.negative;
    return a.negative ? smaller_size(b.digits, a.digits) : smaller_size(a.digits, b.digits);
}

EntryNumber entry_number(const std::string& name) {
    EntryNumber n;
    const std::string rest = name.size() > 4 ? name.substr(4) : std::string();
    if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos) {
        const size_t first = rest.find_first_not_of('0');
        if (first != std::string::npos) n.digits = rest.substr(first);
        return n;
    }
    const int64_t value = name.size() < 4 ? 0 : trimmed_to_int(name.substr(4, 10));
    n.negative = value < 0;
    n.digits = std::to_string(value < 0 ? -value : value);
    return n;
}

// number + 1, for a number of 0 or more.
std::string next_number(std::string digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

// A menu caption shows "&" only when doubled.
QString menu_caption(const QString& path) {
    QString caption = path;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

// The last listed value holding exactly path, if any. File names are case sensitive here: "a.dat" and
// "A.dat" are two collections. A value that is no string names no path.
std::optional<std::string> last_naming(const SettingsStore::KeyEdit& key, const std::string& path) {
    std::optional<std::string> found;
    for (const std::string& name : key.value_names()) {
        try {
            if (key.read_string(name) == path) found = name;
        } catch (const SettingsError&) {
            // not a path
        }
    }
    return found;
}

}  // namespace

void add_reopen_path(const QString& path) {
    if (path.isEmpty()) return;
    const std::string wanted = path_bytes(path);

    SettingsStore reg(&window_lock_patience());
    if (!reg.open_key(kReopenKey, true)) return;
    // Listing, the new value and the deletions are one change under the store's lock, so two
    // editors closing at once never take the same number.
    try {
        reg.edit_key([&](SettingsStore::KeyEdit& key) {
            const std::vector<std::string> names = key.value_names();

            std::vector<EntryNumber> numbers;
            std::optional<EntryNumber> highest;  // none: -1, so the first value is file0
            for (const std::string& name : names) {
                const EntryNumber n = entry_number(name);
                numbers.push_back(n);
                if (!n.negative && (!highest || *highest < n)) highest = n;
            }
            const std::optional<std::string> duplicate = last_naming(key, wanted);

            // No listed name can be this one: any spelling of it reads as a number above the highest.
            const std::string next = highest ? next_number(highest->digits) : std::string("0");

            key.write_string("file" + next, wanted);
            if (duplicate) key.delete_value(*duplicate);
            // The oldest go, so that at most 24 of the listed values stay beside the new one; of
            // two values ranked alike the one listed first is the older. When the duplicate is
            // among them, both deletions name the same value.
            if (names.size() > 24) {
                std::vector<size_t> order(names.size());
                for (size_t i = 0; i < order.size(); ++i) order[i] = i;
                std::stable_sort(order.begin(), order.end(),
                                 [&](size_t a, size_t b) { return numbers[a] < numbers[b]; });
                for (size_t k = 0; k < names.size() - 24; ++k) key.delete_value(names[order[k]]);
            }
        });
    } catch (...) {
        // the list is a convenience: a failed write loses nothing the user made
    }
}

void remove_reopen_path(const QString& path) {
    const std::string wanted = path_bytes(path);
    SettingsStore reg(&window_lock_patience());
    if (!reg.open_key(kReopenKey, true)) return;
    // The search and the deletion are one change, so the value deleted is the one found, in the
    // version found, whatever another editor does meanwhile.
    try {
        reg.edit_key([&](SettingsStore::KeyEdit& key) {
            if (const std::optional<std::string> found = last_naming(key, wanted)) key.delete_value(*found);
        });
    } catch (const SettingsError&) {
        // a failed deletion leaves the entry; the next try finds it again
    }
}

void MainWindow::rebuild_reopen_menu() {
    bool rebuilt = false;
    {
        // The menu handler runs once, when the submenu is whole again (before any error report).
        const MenuChangeWatch::Hold hold(menu_watch_);
        rebuilt = fill_reopen_menu();
    }
    if (!rebuilt) show_error(QStringLiteral("Error in Recreatemenuopen"));
}

bool MainWindow::fill_reopen_menu() {
    try {
        for (size_t i = reopen_items_.size(); i-- > 0;) {
            ReopenMenuItem* item = reopen_items_[i];
            reopen_items_[i] = nullptr;
            delete item;  // also takes it out of the submenu
        }
        reopen_items_.clear();

        // Names and paths from one version of the file: another editor changing the key meanwhile
        // cannot take away a value listed here.
        SettingsStore reg(&window_lock_patience());
        std::vector<SettingsStore::ListedValue> listed;
        if (reg.open_key(kReopenKey, true)) listed = reg.listed_values();
        // One element per listed name. When a value is no string the entries already made stay,
        // and the elements not reached stay empty, so element i still stands for the i-th name.
        reopen_items_.assign(listed.size(), nullptr);

        // Values are listed oldest first; the submenu shows the newest first.
        for (size_t i = listed.size(); i-- > 0;) {
            if (!listed[i].text) return false;  // the entries made so far stay
            // The value's bytes stay exact in the entry's path; the caption and hint show them.
            const QString path = path_from_bytes(*listed[i].text);
            auto* item = new ReopenMenuItem(ui_.reopen_menu);
            reopen_items_[i] = item;
            item->setText(menu_caption(shown_path(path)));
            item->setToolTip(shown_path(path));
            item->file_path = path;
            QObject::connect(item, &QAction::triggered, this, [this, item] { reopen_file(item); });
            ui_.reopen_menu->addAction(item);
        }
    } catch (...) {
        return false;
    }
    return true;
}

void MainWindow::reopen_file(ReopenMenuItem* sender) {
    // Close rebuilds the submenu and frees the entry, so take the path first.
    const QString path = sender->file_path;
    if (is_regular_file(path)) {
        if (!close_collection()) return;  // unsaved edits could not be saved: keep them open
        open_dialog_.title = QStringLiteral("Open");
        load_collection_file(path);
    } else {
        coll_.path.clear();
        remove_reopen_path(path);
        show_notice(QStringLiteral("File not found \"") + shown_path(path) + QStringLiteral("\""));
    }
}
