// The reopen list: recently used collections in the settings store, mirrored in File/Reopen.

#include <QFileInfo>
#include <QMenu>
#include <cstdint>
#include <string>
#include <vector>

#include "collection/text_util.h"
#include "platform/settings_store.h"
#include "window/reopen_list.h"
#include "window/main_window.h"

namespace {

const char* const kReopenKey = "\\Software\\Vosko\\quarvedt\\reopen";

// The number of a value name: the ten characters after "file". 64 bits, so the next
// number after the largest 32-bit one still has a name of its own.
int64_t entry_number(const std::string& name) {
    if (name.size() < 4) return 0;
    return trimmed_to_int(name.substr(4, 10));
}

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (same_name(n, name)) return true;
    return false;
}

// A menu caption shows "&" only when doubled.
QString menu_caption(const QString& path) {
    QString caption = path;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

}  // namespace

void add_reopen_path(const QString& path) {
    if (path.isEmpty()) return;
    const std::string wanted = path.toStdString();

    SettingsStore reg;
    if (!reg.open_key(kReopenKey, true)) return;
    // Listing, the new value and the deletions are one change under the store's lock, so two
    // editors closing at once never take the same number.
    try {
        reg.edit_key([&](SettingsStore::KeyEdit& key) {
            const std::vector<std::string> names = key.value_names();

            int64_t highest = -1;
            int64_t lowest = 1000000000;
            std::string duplicate;
            bool has_duplicate = false;
            for (const std::string& name : names) {
                const int64_t n = entry_number(name);
                if (n > highest) highest = n;
                if (n < lowest) lowest = n;
                std::string text;
                try {
                    text = key.read_string(name);
                } catch (const SettingsError&) {
                    continue;  // not a path: it can name no duplicate
                }
                // File names are case sensitive here: "a.dat" and "A.dat" are two collections.
                if (text == wanted) {
                    duplicate = name;
                    has_duplicate = true;
                }
            }

            // A number that does not read back as one (beyond 32 bits) could give a name already in
            // use; writing over it would lose that entry.
            int64_t next = highest + 1;
            while (listed(names, "file" + std::to_string(next))) ++next;

            key.write_string("file" + std::to_string(next), wanted);
            if (has_duplicate) key.delete_value(duplicate);
            if (names.size() > 24) key.delete_value("file" + std::to_string(lowest));
        });
    } catch (...) {
        // the list is a convenience: a failed write loses nothing the user made
    }
}

void remove_reopen_path(const QString& path) {
    const std::string wanted = path.toStdString();
    SettingsStore reg;
    if (!reg.open_key(kReopenKey, true)) return;
    std::string found;
    bool has_found = false;
    for (const std::string& name : reg.value_names()) {
        try {
            if (reg.read_string(name) == wanted) {
                found = name;
                has_found = true;
            }
        } catch (const SettingsError&) {
            // not a path: it names nothing to delete
        }
    }
    if (has_found) reg.delete_value(found);
}

void MainWindow::rebuild_reopen_menu() {
    hold_menu_changes();
    try {
        for (size_t i = reopen_items.size(); i-- > 0;) {
            ReopenMenuItem* item = reopen_items[i];
            reopen_items[i] = nullptr;
            delete item;  // also takes it out of the submenu
        }
        reopen_items.clear();

        SettingsStore reg;
        std::vector<std::string> names;
        if (reg.open_key(kReopenKey, true)) names = reg.value_names();
        // One element per listed name. When a value cannot be read the entries already made stay,
        // and the elements not reached stay empty, so element i still stands for the i-th name.
        reopen_items.assign(names.size(), nullptr);

        // Values are listed oldest first; the submenu shows the newest first.
        for (size_t i = names.size(); i-- > 0;) {
            const QString path = QString::fromStdString(reg.read_string(names[i]));
            auto* item = new ReopenMenuItem(reopen_menu);
            reopen_items[i] = item;
            item->setText(menu_caption(path));
            item->setToolTip(path);
            item->file_path = path;
            QObject::connect(item, &QAction::triggered, this, [this, item] { reopen_file(item); });
            reopen_menu->addAction(item);
        }
    } catch (...) {
        release_menu_changes();
        show_error(QStringLiteral("Error in Recreatemenuopen"));
        return;
    }
    release_menu_changes();
}

void MainWindow::reopen_file(ReopenMenuItem* sender) {
    // Close rebuilds the submenu and frees the entry, so take the path first.
    const QString path = sender->file_path;
    if (QFileInfo(path).isFile()) {
        if (!close_collection()) return;  // unsaved edits could not be saved: keep them open
        open_dialog.file_name = path;
        open_dialog.title = QStringLiteral("Open");
        load_collection_file();
    } else {
        open_dialog.file_name.clear();
        remove_reopen_path(path);
        show_notice(QStringLiteral("File not found \"") + path + QStringLiteral("\""));
    }
}
