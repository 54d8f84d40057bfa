// The about box: maker, title, build, programmers, system version and memory, web link.

#include "shell/aboutb.h"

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
#include "platform/textfit.h"
#include "shell/tfred.h"

const char* const Taboutbox::kMakerMail = "mailto:nordak@example.org";
const char* const Taboutbox::kSecondMail = "mailto:alex.example@example.org";
const char* const Taboutbox::kWebPage = "https://nordak.example.org/";

namespace {

const QString kMaker = QStringLiteral("Nordak");
const QString kTrade = QString(QChar(0x2122));  // ™

// The box was laid out for a narrow sans serif; a wide one would run the labels together.
QFont dialog_font(int pixels) { return LayoutFont(pixels); }

constexpr int kAnyHeight = 1000;  // labels that take the size of their texts
constexpr int kMemoryRoom = 176;  // the memory figure's room, left of its fixed right edge

QLabel* plain_label(QWidget* parent, const char* name, int x, int y, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);  // none of them is markup, whatever a file name holds
    l->move(x, y);
    l->adjustSize();
    return l;
}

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

QString FormatOsVersion(const OsVersionInfo& info) {
    QString name;
    uint32_t build = 0;
    bool has_build = true;
    switch (info.PlatformId) {
        case 1:  // the 95 family keeps the version in the high half of the build number
            name = QStringLiteral("Windows 95");
            build = info.BuildNumber & 0xFFFFu;
            break;
        case 2:
            name = QStringLiteral("Windows NT");
            build = info.BuildNumber;
            break;
        default:
            name = QStringLiteral("Windows");
            has_build = false;
    }
    // The running system names itself.
    if (!info.Name.empty()) name = QString::fromStdString(info.Name);

    QString text = name + QLatin1Char(' ') + number_text(info.MajorVersion) + QLatin1Char('.') +
                   number_text(info.MinorVersion);
    if (!has_build) return text;
    text += QStringLiteral(" (Build ") + number_text(build);
    if (!info.CSDVersion.empty()) text += QStringLiteral(": ") + QString::fromStdString(info.CSDVersion);
    return text + QLatin1Char(')');
}

QString FormatPhysMem(uint64_t bytes, const QLocale& locale) {
    const uint64_t kb = bytes >> 10;
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // "#,###" shows no digit at all for zero.
    const QString digits = kb == 0 ? QString() : grouped.toString(static_cast<qulonglong>(kb));
    return digits + QStringLiteral(" KB");
}

void RaisedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    const QRect r = contentsRect();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    p.setPen(palette().color(QPalette::Dark));
    p.drawText(r.translated(3, 3), flags, text());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, flags, text());
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

Taboutbox::Taboutbox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutbox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(dialog_font(11));
    setFixedSize(384, 212);
    // The window background colour, as behind text, not the button face.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);

    Label2 = new RaisedLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setFont(dialog_font(24));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(120, 0, 254, 32);

    Label1 = plain_label(this, "Label1", 120, 40);
    Label8 = plain_label(this, "Label8", 120, 59, QStringLiteral("Copyright \u00A9 2004 ") + kMaker);

    BuildLabel = plain_label(this, "BuildLabel", 120, 82);
    BuildLabel->setWordWrap(true);
    BuildLabel->setFont(dialog_font(11));
    {
        QPalette bp = BuildLabel->palette();
        bp.setColor(QPalette::WindowText, Qt::black);
        BuildLabel->setPalette(bp);
    }
    BuildLabel->setGeometry(120, 82, 257, 13);

    Bevel2 = new QFrame(this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameStyle(QFrame::Box | QFrame::Raised);
    Bevel2->setGeometry(4, 112, 373, 33);

    Label5 = plain_label(this, "Label5", 8, 118, QStringLiteral("Programming: "));

    Label6 = new LinkLabel(QStringLiteral("Max Sample"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setTextFormat(Qt::PlainText);
    make_link(Label6, true, false);
    Label6->move(82, 117);
    Label6->adjustSize();
    Label6->OnClick = [this] { Label6Click(); };

    Label7 = new LinkLabel(QStringLiteral("Alex Example"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setTextFormat(Qt::PlainText);
    make_link(Label7, true, false);
    Label7->move(218, 117);
    Label7->adjustSize();
    Label7->OnClick = [this] { Label7Click(); };

    OS = plain_label(this, "OS", 15, 146);
    Label3 = plain_label(this, "Label3", 15, 165);
    PhysMem = plain_label(this, "PhysMem", 300, 165);
    PhysMem->setAlignment(Qt::AlignRight | Qt::AlignTop);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(309, 186, 69, 22);
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    Label4 = new LinkLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setTextFormat(Qt::PlainText);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    make_link(Label4, false, true);
    Label4->setAutoFillBackground(true);
    {
        // Its own colour, the button face, not the dialog's.
        QPalette lp = Label4->palette();
        lp.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
        Label4->setPalette(lp);
    }
    Label4->setText(kMaker + kTrade + QStringLiteral(" on the Web"));
    Label4->setGeometry(0, 212 - 20, 384, 20);
    Label4->OnClick = [this] { Label4Click(); };

    OKButton->raise();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }

    FormCreate();
}

void Taboutbox::FormCreate() {
    ShowSystemInfo();
    fit_texts();
}

// Each label keeps the room up to its right-hand neighbour (or the box's edge); with a wider font
// than the layout's its text steps down a pixel at a time rather than run into the next one.
void Taboutbox::fit_texts() {
    struct Room {
        QLabel* label;
        int pixels;
        int width;   // up to the next control
        bool fixed;  // keeps its size; the others take the size of their texts
    };
    const int edge = width();
    auto up_to = [](const QWidget* l, int right) { return right - l->x(); };
    const Room rooms[] = {
        {Label2, 24, Label2->width(), true},
        {Label1, 11, up_to(Label1, edge), false},
        {Label8, 11, up_to(Label8, edge), false},
        {BuildLabel, 11, BuildLabel->width(), true},
        {Label5, 11, up_to(Label5, Label6->x()), false},
        {Label6, 11, up_to(Label6, Label7->x()), false},
        {Label7, 11, up_to(Label7, Bevel2->geometry().right()), false},
        {OS, 11, up_to(OS, edge), false},
        {PhysMem, 11, kMemoryRoom, false},
        {Label4, 11, Label4->width(), true},
    };
    for (const Room& r : rooms) {
        FitLabelText(r.label, r.pixels, QSize(r.width, r.fixed ? r.label->height() : kAnyHeight));
        if (!r.fixed) r.label->adjustSize();
    }
    PhysMem->move(376 - PhysMem->width(), 165);  // the right edge stays put
    FitLabelText(Label3, 11, QSize(PhysMem->x() - Label3->x(), kAnyHeight));
    Label3->adjustSize();
}

void Taboutbox::ShowSystemInfo() {
    ShowOSVersion();
    PhysMem->setText(FormatPhysMem(TotalPhysicalMemory()));
    PhysMem->adjustSize();
    PhysMem->move(376 - PhysMem->width(), 165);  // the right edge stays put
}

void Taboutbox::ShowOSVersion() {
    OS->setText(FormatOsVersion(QueryOsVersion()));
    OS->adjustSize();
}

void Taboutbox::FormShow() {
    setWindowTitle(QStringLiteral("About"));
    Label2->setText(kMaker + kTrade);
    Label3->setText(QStringLiteral("Windows available memory:"));
    Label3->adjustSize();
    Label1->setText(Application() ? Application()->Title : QString());
    Label1->adjustSize();
    const QString version = fred ? fred->build_version : QStringLiteral(" ");
    const QString date = fred ? fred->build_date : QString();
    BuildLabel->setText(QStringLiteral("Build ") + version + date);
    fit_texts();
}

void Taboutbox::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void Taboutbox::keyPressEvent(QKeyEvent* event) {
    // OK is both the default and the cancel button: Esc presses it too.
    if (event->key() == Qt::Key_Escape) {
        OKButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Taboutbox::Label6Click() { Dialogs::Current().OpenUrl(QString::fromLatin1(kMakerMail)); }
void Taboutbox::Label7Click() { Dialogs::Current().OpenUrl(QString::fromLatin1(kSecondMail)); }
void Taboutbox::Label4Click() { Dialogs::Current().OpenUrl(QString::fromLatin1(kWebPage)); }

void ShowAboutBox() {
    // Made for this showing only; destroyed however the showing ends.
    auto box = std::make_unique<Taboutbox>();
    box->exec();
}
