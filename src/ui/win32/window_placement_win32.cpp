// WindowPlacement on Windows: the window's own placement record, through GetWindowPlacement and
// SetWindowPlacement, and the primary screen's work area from the system.
#include "ui/window_placement.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

#include <windows.h>

namespace ui {

namespace {

class Win32WindowPlacement : public QObject, public WindowPlacement {
public:
    explicit Win32WindowPlacement(QWidget& window) : QObject(&window), m_window(window) {
        m_window.installEventFilter(this);
    }

    QRect workArea() const override {
        RECT area{};
        if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
            return {};
        return toQRect(area);
    }

    std::vector<settings::Area> workAreas() const override {
        // Workspace coordinates count from the primary screen's work area.
        const QPoint origin = workArea().topLeft();
        struct Found {
            QPoint origin;
            std::vector<settings::Area> areas;
        } found{origin, {}};
        EnumDisplayMonitors(
            nullptr, nullptr,
            [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
                auto& found = *reinterpret_cast<Found*>(data);
                MONITORINFO info{};
                info.cbSize = sizeof info;
                if (GetMonitorInfoW(monitor, &info)) {
                    const settings::Area area = workspaceArea(toQRect(info.rcWork), found.origin);
                    if (info.dwFlags & MONITORINFOF_PRIMARY)
                        found.areas.insert(found.areas.begin(), area);
                    else
                        found.areas.push_back(area);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        if (found.areas.empty())
            found.areas.push_back(workspaceArea(workArea(), origin));
        return found.areas;
    }

    QSize minimumFrame() const override {
        // Qt's sizes are logical; the record's are the display's.
        const QSize inner = m_window.minimumSize().expandedTo(m_window.minimumSizeHint());
        const QWindow* window = m_window.windowHandle();
        const QSize frame = inner.grownBy(window ? window->frameMargins() : QMargins());
        const qreal ratio = m_window.devicePixelRatioF();
        return QSize(int(std::ceil(frame.width() * ratio)), int(std::ceil(frame.height() * ratio)));
    }

    settings::Placement placement() const override {
        const WINDOWPLACEMENT wp = current();
        settings::Placement p;
        p.flags = int(wp.flags);
        p.showCmd = int(wp.showCmd);
        p.maxX = wp.ptMaxPosition.x;
        p.maxY = wp.ptMaxPosition.y;
        p.left = wp.rcNormalPosition.left;
        p.top = wp.rcNormalPosition.top;
        p.right = wp.rcNormalPosition.right;
        p.bottom = wp.rcNormalPosition.bottom;
        return p;
    }

    void setPlacement(const settings::Placement& p) override {
        // The minimised position is not part of the record kept in the settings: it stays.
        WINDOWPLACEMENT wp = current();
        wp.flags = UINT(p.flags);
        // A hidden window is only moved and sized; showing it is left to the program.
        wp.showCmd = m_window.isVisible() ? UINT(p.showCmd) : SW_HIDE;
        wp.ptMaxPosition = POINT{p.maxX, p.maxY};
        wp.rcNormalPosition = RECT{p.left, p.top, p.right, p.bottom};
        SetWindowPlacement(handle(), &wp);
    }

    settings::PixelKind pixelKind() const override { return settings::PixelKind::Device; }

    int state() const override { return windowStateOf(m_window); }

    // For a hidden window Qt shows it in this state; Windows keeps the restored rectangle that
    // un-maximising returns to.
    void setState(int value) override { setWindowStateOf(m_window, value); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Show && !m_shownOnce) {
            m_shownOnce = true;
            // After the window's own handling of its first showing, which may size it.
            QTimer::singleShot(0, this, [this] { fitShownWindow(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static QRect toQRect(const RECT& r) {
        return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }

    // The window as first shown in the normal state, frame included, within the work area.
    void fitShownWindow() {
        if (!m_window.isVisible() || state() != settings::StateNormal)
            return;
        const settings::Placement shown = placement();
        const settings::Placement fit = fitted(shown);
        if (fit != shown)
            setPlacement(fit);
    }

    // The window's handle; asking for it makes the native window if it is not there yet.
    HWND handle() const { return reinterpret_cast<HWND>(m_window.winId()); }

    WINDOWPLACEMENT current() const {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(handle(), &wp);
        return wp;
    }

    QWidget& m_window;
    bool m_shownOnce = false;
};

} // namespace

WindowPlacement* attachWindowPlacement(QWidget& window) {
    return new Win32WindowPlacement(window);
}

// Qt's logical screen size is the device size divided by the scaling and rounded; multiplying
// back can be a pixel off (1600 at 150 % is 1067 logical, 1601 again), so the system's own
// rectangle is read (the process is DPI aware: it is in device pixels).
QSize primaryScreenPixels() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info))
        return {};
    return QSize(info.rcMonitor.right - info.rcMonitor.left, info.rcMonitor.bottom - info.rcMonitor.top);
}

} // namespace ui
