// The pieces of the help tab: the version and system information box, its gradient painting,
// and the machine's clock and screen as the box reports them.
#pragma once

#include "support/ukraine_time.h"
#include "support/version_box.h"

#include <QDialog>
#include <QLinearGradient>
#include <QTimeZone>

#include <functional>

class QLabel;
class QPushButton;

namespace ui {

// The box: the program's icon at the top left, the text to its right, "OK" centred below; a
// tool window without system menu or close box, sized to its contents and centred on the screen.
// Enter, Esc and OK close it.
class VersionDialog : public QDialog {
    Q_OBJECT
public:
    explicit VersionDialog(const QString& text, QWidget* parent = nullptr);

    // Paints the background instead of the style when set; it is given the area to repaint.
    using PaintHandler = std::function<void(QWidget*, const QRect&)>;
    void setPaintHandler(PaintHandler handler) { m_paint = std::move(handler); }
    bool hasPaintHandler() const { return bool(m_paint); }
    QLabel* textLabel() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
    QPushButton* m_ok;
    PaintHandler m_paint;
};

// The gradient from white to `colour` (laid out 0x00BBGGRR) over `area`: top to bottom for an
// even value, left to right for an odd one.
QLinearGradient versionGradient(quint32 colour, const QRectF& area);

// The box's paint handler under the "Windows" style: the gradient with a colour drawn anew
// whenever the whole box is painted. A repaint of a part only (a button under the mouse, say)
// keeps the colour, so that no patch of another gradient appears.
void VersionDialogPaint(QWidget* dialog, const QRect& area);

// The local clock of `zone`, reading the current instant from `utcNowMs` (milliseconds since
// 1970 UTC). A local time that occurs twice takes the zone's standard offset.
support::LocalClock localClock(const QTimeZone& zone, std::function<qint64()> utcNowMs);
// The machine's own clock and time zone.
support::LocalClock systemLocalClock();

// What the box reports of the running program and this machine: the version stamped into
// `executable`, its path, the primary screen in device pixels and the system DPI.
support::VersionFacts currentVersionFacts(const QString& executable);

} // namespace ui
