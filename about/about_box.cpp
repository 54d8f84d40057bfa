// The about box: maker, title, build, programmers, system version and memory, web link.

#include "about/about_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <memory>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/text_fit.h"

// Builds a fixed-size modal dialog from labels placed at pixel positions, fills it with system and
// application facts, and opens a mail or web address when a link is clicked. The constructor makes
// the controls and ends in set_up, which reads the system figures. showEvent then leads to
// on_show, which sets the texts that depend on the application object. Both paths finish in
// fit_texts, because a changed text or font changes what fits beside its neighbours. Clicks run
// from LinkLabel through its on_click callback to the dialog's handlers.
const char* const AboutBox::kMakerMail = "mailto:nordak@example.org";
const char* const AboutBox::kSecondMail = "mailto:alex.example@example.org";
const char* const AboutBox::kWebPage = "https://nordak.example.org/";

namespace {

const QString kMaker = QStringLiteral("Nordak");
const QString kTrade = QString(QChar(0x2122));  // ™

// The box was laid out for a narrow sans serif; a wide one would run the labels together.
QFont dialog_font(int pixels) { return layout_font(pixels); }

constexpr int kAnyHeight = 1000;  // labels that take the size of their texts
constexpr int kMemoryRoom = 176;  // the memory figure's room, left of its fixed right edge

// The parent owns the label. It is sized to the text given here, so a label made without text must
// be sized again once its text is set.
QLabel* plain_label(QWidget* parent, const char* name, int x, int y, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);  // none of them is markup, whatever a file name holds
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Starts from the label's own font and palette, so size, family and the other colours stay as they
// were.
void make_link(LinkLabel* l, bool bold, bool underline) {
    QFont f = l->font();
    f.setBold(bold);
    f.setUnderline(underline);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(pal);
    l->setCursor(Qt::PointingHandCursor);
}

QString number_text(uint32_t v) { return QString::number(v); }

}  // namespace

// With platform 1, version 4.0, build number 0x040003B6 and no name or service pack, the result is
// "Windows 95 4.0 (Build 950)".
QString format_os_version(const OsVersionInfo& info) {
    QString name;
    uint32_t build = 0;
    bool has_build = true;
    switch (info.platform_id) {
        case 1:  // the 95 family keeps the version in the high half of the build number
            name = QStringLiteral("Windows 95");
            // 0x040003B6 keeps only 0x03B6, which is 950.
            build = info.build_number & 0xFFFFu;
            break;
        case 2:
            name = QStringLiteral("Windows NT");
            build = info.build_number;
            break;
        default:
            name = QStringLiteral("Windows");
            has_build = false;
    }
    // The running system names itself.
    if (!info.name.empty()) name = QString::fromStdString(info.name);

    QString text =
        name + QLatin1Char(' ') + number_text(info.major_version) + QLatin1Char('.') + number_text(info.minor_version);
    // An unknown platform number ends the text here, so its service pack is not shown either.
    if (!has_build) return text;
    text += QStringLiteral(" (Build ") + number_text(build);
    if (!info.service_pack.empty()) text += QStringLiteral(": ") + QString::fromStdString(info.service_pack);
    return text + QLatin1Char(')');
}

// The shift drops any part of a kilobyte: 1,048,575 bytes give 1023, shown as "1,023 KB" with
// English grouping. Less than 1024 bytes counts as zero and leaves just " KB".
QString format_memory(uint64_t bytes, const QLocale& locale) {
    const uint64_t kb = bytes >> 10;
    QLocale grouped = locale;
    // Clears only the flag that suppresses grouping, which the C locale sets by default; the
    // caller's other number options are kept.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // "#,###" shows no digit at all for zero.
    const QString digits = kb == 0 ? QString() : grouped.toString(static_cast<qulonglong>(kb));
    return digits + QStringLiteral(" KB");
}

// Paints without QLabel's own painting, so the label's alignment and text format have no effect
// here. The shadow goes first so that the text covers it where they overlap.
void RaisedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setFont(font());
    const QRect r = contentsRect();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    p.setPen(palette().color(QPalette::Dark));
    p.drawText(r.translated(3, 3), flags, text());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, flags, text());
}

// Qt sends the release to the widget that was pressed even when the pointer has left it, so the
// position test lets the user cancel a click by dragging off. An empty on_click is skipped, as
// calling it would throw.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && on_click) on_click();
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutbox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Set before the children are made: they inherit this font, and plain_label measures its text
    // with it.
    setFont(dialog_font(11));
    setFixedSize(384, 212);
    // The window background colour, as behind text, not the button face.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);

    maker_label = new RaisedLabel(this);
    maker_label->setObjectName(QStringLiteral("maker_label"));
    maker_label->setTextFormat(Qt::PlainText);
    maker_label->setFont(dialog_font(24));
    maker_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    maker_label->setGeometry(120, 0, 254, 32);

    title_label = plain_label(this, "title_label", 120, 40);
    year_label = plain_label(this, "year_label", 120, 59, QStringLiteral("Copyright \u00A9 2004 ") + kMaker);

    build_label = plain_label(this, "build_label", 120, 82);
    build_label->setWordWrap(true);
    build_label->setFont(dialog_font(11));
    {
        QPalette bp = build_label->palette();
        bp.setColor(QPalette::WindowText, Qt::black);
        build_label->setPalette(bp);
    }
    // Replaces the size taken from the still empty text. fit_texts treats this label as fixed and
    // reads 257 and 13 back as its limits.
    build_label->setGeometry(120, 82, 257, 13);

    // Made before the labels that lie on it, since later siblings stack higher; above the links it
    // would take their clicks.
    bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("bevel"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Raised);
    bevel->setGeometry(4, 112, 373, 33);

    programming_label = plain_label(this, "programming_label", 8, 118, QStringLiteral("Programming: "));

    first_programmer_link = new LinkLabel(QStringLiteral("Max Sample"), this);
    first_programmer_link->setObjectName(QStringLiteral("first_programmer_link"));
    first_programmer_link->setTextFormat(Qt::PlainText);
    make_link(first_programmer_link, true, false);
    first_programmer_link->move(82, 117);
    first_programmer_link->adjustSize();
    first_programmer_link->on_click = [this] { first_programmer_clicked(); };

    second_programmer_link = new LinkLabel(QStringLiteral("Alex Example"), this);
    second_programmer_link->setObjectName(QStringLiteral("second_programmer_link"));
    second_programmer_link->setTextFormat(Qt::PlainText);
    make_link(second_programmer_link, true, false);
    second_programmer_link->move(218, 117);
    second_programmer_link->adjustSize();
    second_programmer_link->on_click = [this] { second_programmer_clicked(); };

    os_label = plain_label(this, "os_label", 15, 146);
    memory_caption = plain_label(this, "memory_caption", 15, 165);
    // The x of 300 is only a start; show_system_info moves the label once its width is known.
    memory_label = plain_label(this, "memory_label", 300, 165);
    memory_label->setAlignment(Qt::AlignRight | Qt::AlignTop);

    ok_button = new QPushButton(QStringLiteral("OK"), this);
    ok_button->setObjectName(QStringLiteral("ok_button"));
    ok_button->setGeometry(309, 186, 69, 22);
    ok_button->setDefault(true);
    ok_button->setAutoDefault(true);
    connect(ok_button, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    web_link = new LinkLabel(this);
    web_link->setObjectName(QStringLiteral("web_link"));
    web_link->setTextFormat(Qt::PlainText);
    web_link->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    make_link(web_link, false, true);
    // Without this the label would not paint the background colour given to it below.
    web_link->setAutoFillBackground(true);
    {
        // Its own colour, the button face, not the dialog's.
        QPalette lp = web_link->palette();
        lp.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
        web_link->setPalette(lp);
    }
    web_link->setText(kMaker + kTrade + QStringLiteral(" on the Web"));
    web_link->setGeometry(0, 212 - 20, 384, 20);
    web_link->on_click = [this] { web_link_clicked(); };

    // The link strip starts at y 192 and was made after the button, which spans y 186 to 207.
    // Unraised, the button would have its lower 16 rows covered and their clicks taken.
    ok_button->raise();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }

    // Comes last because fit_texts uses every label and the positions of the links and the bevel.
    set_up();
}

// The system texts must be in place before fitting, which measures them.
void AboutBox::set_up() {
    show_system_info();
    fit_texts();
}

// Each label keeps the room up to its right-hand neighbour (or the box's edge); with a wider font
// than the layout's its text steps down a pixel at a time rather than run into the next one.
void AboutBox::fit_texts() {
    struct Room {
        QLabel* label;
        int pixels;
        int width;   // up to the next control
        bool fixed;  // keeps its size; the others take the size of their texts
    };
    const int edge = width();
    // Room from a label's left side to a limit in dialog coordinates: the first link, at 82, may
    // run up to the second at 218, which gives 136 pixels.
    auto up_to = [](const QWidget* l, int right) { return right - l->x(); };
    // The pixel sizes are those of the layout, passed anew on each call, so a text shrunk earlier
    // does not become the starting size. The memory label has a constant room because its x moves
    // with its width.
    const Room rooms[] = {
        {maker_label, 24, maker_label->width(), true},
        {title_label, 11, up_to(title_label, edge), false},
        {year_label, 11, up_to(year_label, edge), false},
        {build_label, 11, build_label->width(), true},
        {programming_label, 11, up_to(programming_label, first_programmer_link->x()), false},
        {first_programmer_link, 11, up_to(first_programmer_link, second_programmer_link->x()), false},
        {second_programmer_link, 11, up_to(second_programmer_link, bevel->geometry().right()), false},
        {os_label, 11, up_to(os_label, edge), false},
        {memory_label, 11, kMemoryRoom, false},
        {web_link, 11, web_link->width(), true},
    };
    for (const Room& r : rooms) {
        // Fixed labels are limited by their height too; for the others only the width matters.
        fit_label_text(r.label, r.pixels, QSize(r.width, r.fixed ? r.label->height() : kAnyHeight));
        if (!r.fixed) r.label->adjustSize();
    }
    // Must precede the caption's fit, which ends where the figure begins. A figure 176 wide starts
    // at 200 and leaves the caption, at 15, 185 pixels.
    memory_label->move(376 - memory_label->width(), 165);  // the right edge stays put
    fit_label_text(memory_caption, 11, QSize(memory_label->x() - memory_caption->x(), kAnyHeight));
    memory_caption->adjustSize();
}

// Runs from set_up at construction; on_show does not read the figures again. The label is resized
// before the move, since its new x comes from its new width.
void AboutBox::show_system_info() {
    show_os_version();
    memory_label->setText(format_memory(total_physical_memory()));
    memory_label->adjustSize();
    memory_label->move(376 - memory_label->width(), 165);  // the right edge stays put
}

void AboutBox::show_os_version() {
    os_label->setText(format_os_version(query_os_version()));
    os_label->adjustSize();
}

// Sets the texts that were empty during construction, so the fit made then did not cover them and
// is repeated at the end. With no application object the title is empty and the build line holds
// no version or date.
void AboutBox::on_show() {
    setWindowTitle(QStringLiteral("About"));
    maker_label->setText(kMaker + kTrade);
    memory_caption->setText(QStringLiteral("Windows available memory:"));
    memory_caption->adjustSize();
    title_label->setText(application() ? application()->title : QString());
    title_label->adjustSize();
    const QString version = application() ? application()->build_version : QStringLiteral(" ");
    const QString date = application() ? application()->build_date : QString();
    build_label->setText(QStringLiteral("Build ") + version + date);
    fit_texts();
}

void AboutBox::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the texts are then left alone.
    if (!event->spontaneous()) on_show();
    QDialog::showEvent(event);
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // OK is both the default and the cancel button: Esc presses it too.
    if (event->key() == Qt::Key_Escape) {
        // Going through the button makes Esc end the dialog as Accepted, where QDialog's own
        // handling would reject it.
        ok_button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The Dialogs object is asked for at each click, not kept, so the box holds no reference to it.
void AboutBox::first_programmer_clicked() { Dialogs::current().open_url(QString::fromLatin1(kMakerMail)); }
void AboutBox::second_programmer_clicked() { Dialogs::current().open_url(QString::fromLatin1(kSecondMail)); }
void AboutBox::web_link_clicked() { Dialogs::current().open_url(QString::fromLatin1(kWebPage)); }

// A new box for each call means the system figures are read afresh each time.
void run_about_box() {
    // Made for this showing only; destroyed however the showing ends.
    auto box = std::make_unique<AboutBox>();
    // Blocks until the box closes; the result is ignored, as nothing depends on how it was closed.
    box->exec();
}
