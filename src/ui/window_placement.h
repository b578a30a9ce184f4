// Where the main window stands from one run to the next: the placement record of the settings
// file, read from a top-level window and given back to it.
#pragma once

#include "settings/window_settings.h"

#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace ui {

// A window's placement in the terms of the settings file: the restored (normal) rectangle of
// the window's frame, in workspace coordinates (relative to the top-left corner of the primary
// screen's work area, as Windows keeps it), the maximised position, the flags and the show
// command; and the window state 0 normal, 1 minimised, 2 maximised.
//
// On Windows this is GetWindowPlacement and SetWindowPlacement on the window's handle; the Qt
// implementation maps it onto the window's frame geometry and window state.
class WindowPlacement {
public:
    virtual ~WindowPlacement() = default;

    // The primary screen's work area, in screen coordinates.
    virtual QRect workArea() const = 0;

    virtual settings::Placement placement() const = 0;
    // Moves and sizes the window. The show command counts only for a window on screen; a
    // hidden one is not shown by this.
    virtual void setPlacement(const settings::Placement& placement) = 0;

    // Whether the placement's values are the display's device pixels (Windows), which keep
    // their share of the screen whatever its scaling, or Qt's logical ones.
    virtual settings::PixelKind pixelKind() const = 0;

    // The work area of every screen, in the placement's coordinates and pixels; the primary
    // screen's first.
    virtual std::vector<settings::Area> workAreas() const = 0;
    // The smallest frame the window can have (its contents' minimum and its decorations as far
    // as they are known), in the placement's pixels.
    virtual QSize minimumFrame() const = 0;
    // `placement` with its restored rectangle within the work area it lies most on, no smaller
    // than the window can be.
    settings::Placement fitted(const settings::Placement& placement) const;

    virtual int state() const = 0;
    // For a hidden window: the state it opens in when it is first shown.
    virtual void setState(int state) = 0;
};

// The placement of `window`, a top-level widget; the object is a child of the window. Once the
// window is first shown in the normal state and has taken the size its contents ask for, its
// frame is fitted into the work area (the size set before it was shown cannot know them).
WindowPlacement* attachWindowPlacement(QWidget& window);

// `rect`, in screen coordinates, as a work area relative to `origin`.
settings::Area workspaceArea(const QRect& rect, const QPoint& origin);

// The primary screen's size in device pixels, as the system counts them (Windows: the monitor's
// own rectangle; elsewhere Qt's logical size times the device-pixel ratio). Empty without a
// screen.
QSize primaryScreenPixels();

// The state of the placement record (0 normal, 1 minimised, 2 maximised) as Qt keeps it for
// `window`, and setting it; every backend leaves the state to Qt.
int windowStateOf(const QWidget& window);
void setWindowStateOf(QWidget& window, int state);

} // namespace ui
