#pragma once
// The window-manager hints Qt has no call for, sent over the X connection; nothing happens
// on other platforms.

#include <QMargins>
#include <QPoint>
#include <optional>

class QScreen;
class QWidget;

namespace toolkit::x11 {

// Keeps a top-level window out of the task bar: as a property before the window is mapped,
// and as a request to the window manager once it has framed it (Qt rewrites the property
// when it maps the window, and a window made anew has lost it). Not under GNOME's window
// manager, which has no task bar and would leave the window out of Alt+Tab instead.
void setSkipTaskbar(QWidget *window);
void requestSkipTaskbar(QWidget *window);

// The frame the window manager means to draw around a new window: asked for once a run
// (_NET_REQUEST_FRAME_EXTENTS) about a window of our own that is never shown, then read,
// once, when it is needed; nothing where the answer has not come by then. (The program's own
// windows are made by Qt as it shows them: made earlier, Qt maps them otherwise.)
void askFrameToCome();
std::optional<QMargins> frameToCome();

// Where the top-left corner of a shown top-level window's inside (within the window manager's
// frame) stands on the screen, asked of the X server. Qt takes the last move it asked for as
// done until the window manager says otherwise, and one that refuses a move never does.
std::optional<QPoint> insideOrigin(QWidget *window);
// A point in the X server's pixels in Qt's logical pixels, by the screen it falls on (else the
// one given).
QPoint toLogical(QPoint native, QScreen *fallback);

}  // namespace toolkit::x11
