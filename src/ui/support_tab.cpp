/*
 * Builds the version box, paints its optional gradient background, and gathers what the box
 * reports: the executable's version and path, the primary screen's size and DPI, and a time text
 * taken from the machine's clock. VersionDialog lays itself out in its constructor and centres
 * itself on the primary screen. Its paintEvent hands painting to a handler when one is set, such
 * as VersionDialogPaint, which keeps its colour in a dynamic property of the dialog between
 * paints. localClock combines a UTC source and a time zone into a clock whose current time and
 * offset lookups both come from the zone's offset at an instant.
 */
#include "ui/support_tab.h"

#include "ui/qt_path.h"
#include "shell/file_version.h"
#include "ui/program_icon.h"
#include "ui/prompter.h"
#include "ui/window_placement.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <set>

namespace ui {

VersionDialog::VersionDialog(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_text(new QLabel(text, this)), m_ok(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("VersionDialog"));
    setWindowTitle(ProductTitle);
    setWindowIcon(programIcon());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("VersionDialogIcon"));
    // The style's message box icon size, so the icon matches the size of the standard message
    // boxes.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(programIcon().pixmap(side, side));
    icon->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    m_text->setObjectName(QStringLiteral("VersionDialogText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAutoFillBackground(false); // transparent: the box's background shows through

    m_ok->setObjectName(QStringLiteral("VersionDialogOk"));
    m_ok->setCursor(Qt::PointingHandCursor);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(m_text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // sized to its contents, not sizeable
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);

    // The fixed size must be settled before the geometry is read, or the box would be centred by a
    // stale size.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void VersionDialog::paintEvent(QPaintEvent* event) {
    if (m_paint)
        m_paint(this, event->rect());
    else
        QDialog::paintEvent(event);
}

QLinearGradient versionGradient(quint32 colour, const QRectF& area) {
    // For example, 0x0000FF00 is even, giving green from top to bottom, and 0x000000FF is odd,
    // giving red from left to right, since red is the low byte.
    const bool topToBottom = colour % 2 == 0;
    QLinearGradient gradient(area.topLeft(), topToBottom ? area.bottomLeft() : area.topRight());
    gradient.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
    gradient.setColorAt(
        1.0, QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)));
    return gradient;
}

void VersionDialogPaint(QWidget* dialog, const QRect& area) {
    static const char* const Kept = "versionGradientColour";
    const QVariant kept = dialog->property(Kept);
    quint32 colour = kept.toUInt();
    // A missing property means this is the first paint; a repaint rectangle covering the whole
    // dialog picks a new colour; any smaller rectangle reuses the kept one.
    if (!kept.isValid() || area.contains(dialog->rect())) {
        colour = QRandomGenerator::global()->bounded(0x00FFFFFFu); // 0 .. 0x00FFFFFE
        dialog->setProperty(Kept, colour);
    }
    QPainter painter(dialog);
    const QRectF whole = dialog->rect();
    painter.fillRect(whole, versionGradient(colour, whole));
}

namespace {

// The offset is in seconds, taken at an instant given in milliseconds since 1970 UTC.
qint64 offsetAtUtc(const QTimeZone& zone, qint64 utcMs) {
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC));
}

// The offset for a local wall-clock time: one that maps back onto that local time; of two
// (the hour that occurs twice), the standard one.
std::chrono::seconds offsetAtLocal(const QTimeZone& zone, qint64 localMs) {
    constexpr qint64 Day = 86'400'000;
    std::set<qint64> fits;
    // Each probe reads the local milliseconds as if they were UTC to get a candidate offset, then
    // keeps it only if the UTC instant it implies has that same offset. Probing a day either side
    // catches the offsets from before and after a nearby change.
    for (qint64 probe : {localMs - Day, localMs, localMs + Day}) {
        const qint64 offset = offsetAtUtc(zone, probe);
        if (offsetAtUtc(zone, localMs - offset * 1000) == offset)
            fits.insert(offset);
    }
    if (fits.empty()) // a local time skipped by the clock change: the offset before it
        return std::chrono::seconds(offsetAtUtc(zone, localMs - Day));
    if (fits.size() == 1)
        return std::chrono::seconds(*fits.begin());
    // The set is ordered, so when the standard offset is not among the candidates, the smallest
    // one is used.
    const qint64 standard =
        zone.standardTimeOffset(QDateTime::fromMSecsSinceEpoch(localMs, Qt::UTC));
    return std::chrono::seconds(fits.count(standard) ? standard : *fits.begin());
}

} // namespace

support::LocalClock localClock(const QTimeZone& zone, std::function<qint64()> utcNowMs) {
    support::LocalClock clock;
    // With an offset of 7200 seconds, 7,200,000 ms are added to the UTC reading.
    clock.now = [zone, utcNowMs] {
        const qint64 utc = utcNowMs();
        return support::LocalTime(std::chrono::milliseconds(utc + offsetAtUtc(zone, utc) * 1000));
    };
    clock.utcOffsetAt = [zone](support::LocalTime local) {
        return offsetAtLocal(zone, local.time_since_epoch().count());
    };
    return clock;
}

support::LocalClock systemLocalClock() {
    return localClock(QTimeZone::systemTimeZone(),
                      [] { return QDateTime::currentMSecsSinceEpoch(); });
}

support::VersionFacts currentVersionFacts(const QString& executable) {
    support::VersionFacts facts;
    facts.fileVersion = shell::GetFileVersionText(toNativePath(executable));
    facts.executablePath = toNativePath(executable).display();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Device pixels and the DPI before scaling, as a DPI-aware program sees the screen.
        const QSize pixels = primaryScreenPixels();
        facts.screenWidth = pixels.width();
        facts.screenHeight = pixels.height();
        // For example, 96 logical DPI at a device pixel ratio of 1.5 gives 144.
        facts.systemDpi = int(std::lround(screen->logicalDotsPerInch() * screen->devicePixelRatio()));
    }
    facts.ukraineTime = support::GetUkraineTimeText(systemLocalClock());
    return facts;
}

} // namespace ui
