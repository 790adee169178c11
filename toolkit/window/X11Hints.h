#pragma once
// The window-manager hints Qt has no call for, sent over the X connection; nothing happens
// on other platforms.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <cstdint>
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

// The frame around a shown top-level window as the window manager tells it (_NET_FRAME_EXTENTS),
// read afresh: null until it has told it. Qt's own reading falls back to the window tree while
// the property is not yet set, which under mutter 48 counts the frame's invisible borders.
// Nothing where the window manager tells no frames, or on other platforms.
std::optional<QMargins> frameExtents(const QWidget *window);

// Says when the window manager has told a window its frame anew (for which Qt sends no event:
// it may come after the window's last move) or its place (which Qt may take in without telling
// the widget). Watches nothing on other platforms.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT
 public:
  explicit FrameWatch(QWidget *window);
  bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

 Q_SIGNALS:
  void changed();

 private:
  QWidget *window_ = nullptr;
  std::uint32_t atom_ = 0;
};

// Where the top-left corner of a shown top-level window's inside (within the window manager's
// frame) stands on the screen, asked of the X server. Qt takes the last move it asked for as
// done until the window manager says otherwise, and one that refuses a move never does.
std::optional<QPoint> insideOrigin(QWidget *window);
// Whether Qt has taken in where the X server has a shown top-level window (a move the window
// manager made may still be on its way to Qt); true where nothing tells.
bool placeTakenIn(QWidget *window);
// A point in the X server's pixels in Qt's logical pixels, by the screen it falls on (else the
// one given).
QPoint toLogical(QPoint native, QScreen *fallback);

}  // namespace toolkit::x11
