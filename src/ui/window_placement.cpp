#include "ui/window_placement.h"

#include <cmath>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>

namespace ui {

namespace {

// Show commands of the placement record, as Windows numbers them.
constexpr int ShowHide = 0;
constexpr int ShowNormal = 1;
constexpr int ShowMinimized = 2;
constexpr int ShowMaximized = 3;
constexpr int ShowMinNoActive = 7;
constexpr int ShowMinimize = 6;

// Qt keeps coordinates and sizes within this range; a hand-edited file may hold anything.
int clampCoordinate(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// Qt has no counterpart of the flags and the maximised position: they are kept as given. The
// restored rectangle is the frame's, so that the window comes back where the user left it
// whatever decorations the window manager adds.
class QtWindowPlacement : public QObject, public WindowPlacement {
public:
    explicit QtWindowPlacement(QWidget& window) : QObject(&window), m_window(window) {
        m_window.installEventFilter(this);
        m_keepFrame.setSingleShot(true);
        m_keepFrame.setInterval(300);
        connect(&m_keepFrame, &QTimer::timeout, this, [this] { keepNormalFrame(); });
    }

    QRect workArea() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }

    settings::Placement placement() const override {
        settings::Placement p = m_kept;
        switch (state()) {
        case settings::StateMinimized:
            p.showCmd = ShowMinimized;
            break;
        case settings::StateMaximized:
            p.showCmd = ShowMaximized;
            break;
        default:
            p.showCmd = ShowNormal;
        }
        const QRect frame = normalFrame().translated(-workArea().topLeft());
        p.left = frame.x();
        p.top = frame.y();
        p.right = frame.x() + frame.width();
        p.bottom = frame.y() + frame.height();
        return p;
    }

    void setPlacement(const settings::Placement& p) override {
        m_kept = p;
        const QPoint origin = workArea().topLeft();
        const int left = clampCoordinate(std::int64_t(p.left) + origin.x());
        const int top = clampCoordinate(std::int64_t(p.top) + origin.y());
        const int width =
            clampCoordinate(std::max<std::int64_t>(1, std::int64_t(p.right) - p.left));
        const int height =
            clampCoordinate(std::max<std::int64_t>(1, std::int64_t(p.bottom) - p.top));
        m_normalFrame = QRect(left, top, width, height);
        if (!m_window.isVisible()) {
            placeFrame();
            return;
        }
        switch (p.showCmd) {
        case ShowHide:
            m_window.hide();
            break;
        case ShowMinimized:
        case ShowMinimize:
        case ShowMinNoActive:
            m_window.showMinimized();
            break;
        case ShowMaximized:
            m_window.showMaximized();
            break;
        default:
            m_window.showNormal();
        }
        if (state() == settings::StateNormal)
            placeFrame();
    }

    settings::PixelKind pixelKind() const override { return settings::PixelKind::Logical; }

    std::vector<settings::Area> workAreas() const override {
        const QPoint origin = workArea().topLeft();
        std::vector<settings::Area> areas;
        const QScreen* primary = QGuiApplication::primaryScreen();
        if (primary)
            areas.push_back(workspaceArea(primary->availableGeometry(), origin));
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen != primary)
                areas.push_back(workspaceArea(screen->availableGeometry(), origin));
        return areas;
    }

    QSize minimumFrame() const override {
        // A top-level window's layout makes its minimum size that of its contents once it is
        // laid out; before that the contents' own hint tells it.
        const QSize inner = m_window.minimumSize().expandedTo(m_window.minimumSizeHint());
        return inner.grownBy(frameMargins());
    }

    int state() const override { return windowStateOf(m_window); }

    // Setting a state creates the native window; Qt takes the geometry it has then as the
    // normal geometry, which un-maximising returns to.
    void setState(int value) override { setWindowStateOf(m_window, value); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window) {
            switch (event->type()) {
            case QEvent::Show:
                if (!m_shownOnce) {
                    m_shownOnce = true;
                    // After the window's own handling of its first showing, which may size it.
                    QTimer::singleShot(0, this, [this] { fitShownWindow(); });
                }
                followNormalFrame();
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                followNormalFrame();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMargins frameMargins() const {
        const QWindow* handle = m_window.windowHandle();
        return handle && handle->handle() ? handle->frameMargins() : QMargins();
    }
    QRect frameRect() const { return m_window.geometry().marginsAdded(frameMargins()); }

    // The restored frame rectangle: the window's while it is on screen in the normal state,
    // else the last one it had (or was given).
    QRect normalFrame() const {
        if (m_window.isVisible() && state() == settings::StateNormal)
            return frameRect();
        return m_normalFrame.isValid() ? m_normalFrame : frameRect();
    }

    // The window as first shown in the normal state, frame included, within the work area;
    // from then on its frame is the restored one that the settling keeps it at.
    void fitShownWindow() {
        if (!m_window.isVisible() || state() != settings::StateNormal)
            return;
        setPlacement(fitted(placement()));
    }

    // A window's position is its frame's, but its size is the inner one: the frame's
    // decorations are taken off as far as they are known. Before the window is first shown in
    // the normal state they are not, so the size is fitted again once the window manager has
    // framed it.
    void placeFrame() {
        m_assumedMargins = frameMargins();
        m_fitPending = true;
        if (m_window.windowHandle() && m_window.windowHandle()->handle()) {
            m_window.setGeometry(m_normalFrame.marginsRemoved(m_assumedMargins));
            return;
        }
        // Not yet made: Qt then takes the position as the frame's and keeps it when the
        // window manager frames the window.
        m_window.move(m_normalFrame.topLeft());
        m_window.resize(m_normalFrame.size());
    }

    // The window manager reports its decorations a little after it has framed the window, and
    // right after un-maximising it may still report those of the maximised window: for a
    // moment after the window first appears in the normal state, every change of the margins
    // fits the window to its rectangle again.
    void startSettling() {
        m_settling = true;
        for (const int ms : {100, 300, 700})
            QTimer::singleShot(ms, this, [this] { followNormalFrame(); });
        QTimer::singleShot(1500, this, [this] {
            followNormalFrame();
            m_settling = false;
            m_keepFrame.start();
        });
    }

    void followNormalFrame() {
        if (!m_window.isVisible() || state() != settings::StateNormal)
            return;
        if (m_fitPending) {
            m_fitPending = false;
            startSettling();
        }
        const QMargins margins = frameMargins();
        if (m_settling && margins != m_assumedMargins) {
            // The window's own idea of its frame may lag behind, so the inner rectangle is
            // worked out here from the margins just reported.
            m_assumedMargins = margins;
            m_window.setGeometry(m_normalFrame.marginsRemoved(margins));
            return;
        }
        // Until the window manager has framed the window, its geometry is not yet the user's.
        if (!m_settling || !margins.isNull())
            m_keepFrame.start();
    }

    // Window managers move and size a window they maximise before they report its new state,
    // so a new frame counts as the restored one only when the window is still normal a moment
    // later.
    void keepNormalFrame() {
        if (m_window.isVisible() && state() == settings::StateNormal)
            m_normalFrame = frameRect();
    }

    QWidget& m_window;
    settings::Placement m_kept;
    QRect m_normalFrame;
    QMargins m_assumedMargins;
    bool m_fitPending = false;
    bool m_settling = false;
    bool m_shownOnce = false;
    QTimer m_keepFrame;
};

} // namespace

WindowPlacement* attachWindowPlacement(QWidget& window) {
    return new QtWindowPlacement(window);
}

QSize primaryScreenPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const qreal ratio = screen->devicePixelRatio();
    return QSize(int(std::lround(screen->geometry().width() * ratio)),
                 int(std::lround(screen->geometry().height() * ratio)));
}

} // namespace ui
