#include "toolkit/window/X11Hints.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace toolkit::x11 {

namespace {

xcb_connection_t *connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name) {
  xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return value;
}

// A client message to the window manager about a window.
void tellWindowManager(xcb_connection_t *c, xcb_window_t window, const char *message,
                       std::array<std::uint32_t, 5> data = {}) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom(c, message);
  std::copy(data.begin(), data.end(), event.data.data32);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char *>(&event));
  xcb_flush(c);
}

// The running window manager's name, as it gives it on its check window (EWMH).
QByteArray windowManagerName(xcb_connection_t *c) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_property_reply_t *check = xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
  xcb_window_t wm = XCB_WINDOW_NONE;
  if (check && check->format == 32 && xcb_get_property_value_length(check) == 4)
    wm = *static_cast<const xcb_window_t *>(xcb_get_property_value(check));
  std::free(check);
  if (wm == XCB_WINDOW_NONE) return {};
  xcb_get_property_reply_t *name = xcb_get_property_reply(
      c, xcb_get_property(c, 0, wm, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 64), nullptr);
  QByteArray text;
  if (name && name->format == 8)
    text = QByteArray(static_cast<const char *>(xcb_get_property_value(name)), xcb_get_property_value_length(name));
  std::free(name);
  return text;
}

// GNOME's window manager has no task bar, and shows each program's windows under one icon:
// it takes a window kept out of the task bar out of Alt+Tab and the overview instead, where
// only Ctrl+Alt+Tab brings it back. There the state is not asked for.
bool taskbarStateHidesWindows(xcb_connection_t *c) {
  const QByteArray name = windowManagerName(c);
  return name == "GNOME Shell" || name == "Mutter";
}

// A window's _NET_FRAME_EXTENTS in logical pixels; nothing where it is not set.
std::optional<QMargins> readFrameExtents(xcb_connection_t *c, xcb_window_t window, qreal ratio) {
  xcb_get_property_reply_t *reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
  std::optional<QMargins> frame;
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto *m = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
    // left, right, top, bottom
    frame = QMargins(qRound(m[0] / ratio), qRound(m[2] / ratio), qRound(m[1] / ratio), qRound(m[3] / ratio));
  }
  std::free(reply);
  return frame;
}

// Whether the running window manager tells windows their frames (lists _NET_FRAME_EXTENTS in
// _NET_SUPPORTED).
bool windowManagerTellsFrames(xcb_connection_t *c) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t wanted = atom(c, "_NET_FRAME_EXTENTS");
  xcb_get_property_reply_t *reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr);
  bool told = false;
  if (reply && reply->format == 32) {
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
    const auto *end = atoms + xcb_get_property_value_length(reply) / 4;
    told = std::find(atoms, end, wanted) != end;
  }
  std::free(reply);
  return told;
}

// Where the X server has the top-left corner of a shown window's inside, in its own pixels.
std::optional<QPoint> nativeInsideOrigin(QWidget *window) {
  xcb_connection_t *c = connection();
  if (!c || !window || !window->windowHandle()) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), root, 0, 0), nullptr);
  if (!reply) return std::nullopt;
  const QPoint native(reply->dst_x, reply->dst_y);
  std::free(reply);
  return native;
}

// The window asked about what frame is to come, until the answer is read.
xcb_window_t g_probe = XCB_WINDOW_NONE;
bool g_frameAsked = false;

}  // namespace

void setSkipTaskbar(QWidget *window) {
  xcb_connection_t *c = connection();
  if (!c || !window || taskbarStateHidesWindows(c)) return;
  const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom(c, "_NET_WM_STATE"),
                      XCB_ATOM_ATOM, 32, 1, &skip);
  xcb_flush(c);
}

void requestSkipTaskbar(QWidget *window) {
  xcb_connection_t *c = connection();
  if (!c || !window || taskbarStateHidesWindows(c)) return;
  // Add the state, asked by a normal application.
  tellWindowManager(c, xcb_window_t(window->winId()), "_NET_WM_STATE",
                    {1, atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), 0, 1, 0});
}

void askFrameToCome() {
  xcb_connection_t *c = connection();
  if (!c || g_frameAsked) return;
  g_frameAsked = true;
  const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  g_probe = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, g_probe, screen->root, 0, 0, 100, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  tellWindowManager(c, g_probe, "_NET_REQUEST_FRAME_EXTENTS");
}

std::optional<QMargins> frameToCome() {
  xcb_connection_t *c = connection();
  if (!c || g_probe == XCB_WINDOW_NONE) return std::nullopt;
  const std::optional<QMargins> frame = readFrameExtents(c, g_probe, qApp->devicePixelRatio());
  xcb_destroy_window(c, g_probe);
  xcb_flush(c);
  g_probe = XCB_WINDOW_NONE;
  return frame;
}

std::optional<QMargins> frameExtents(const QWidget *window) {
  xcb_connection_t *c = connection();
  if (!c || !window || !window->windowHandle() || !window->internalWinId() || !windowManagerTellsFrames(c))
    return std::nullopt;
  return readFrameExtents(c, xcb_window_t(window->internalWinId()), window->devicePixelRatio()).value_or(QMargins());
}

FrameWatch::FrameWatch(QWidget *window) : QObject(window), window_(window) {
  xcb_connection_t *c = connection();
  if (!c) return;
  atom_ = atom(c, "_NET_FRAME_EXTENTS");
  QCoreApplication::instance()->installNativeEventFilter(this);
}

bool FrameWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto window = xcb_window_t(window_->internalWinId());
  if (!window) return false;
  // Synthetic events too: a window manager tells a move of its frame by one of its own.
  switch (static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
      const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
      if (property->window == window && property->atom == atom_) Q_EMIT changed();
      break;
    }
    case XCB_CONFIGURE_NOTIFY:
      if (static_cast<const xcb_configure_notify_event_t *>(message)->window == window) Q_EMIT changed();
      break;
  }
  return false;
}

std::optional<QPoint> insideOrigin(QWidget *window) {
  const std::optional<QPoint> native = nativeInsideOrigin(window);
  return native ? std::optional(toLogical(*native, window->screen())) : std::nullopt;
}

bool placeTakenIn(QWidget *window) {
  const std::optional<QPoint> native = nativeInsideOrigin(window);
  const QScreen *screen = window ? window->screen() : nullptr;
  if (!native || !screen) return true;
  // Qt's conversion, by the window's own screen; a logical pixel may stand for several.
  const qreal ratio = screen->devicePixelRatio();
  const QPoint origin = screen->geometry().topLeft();
  const QPointF qt = QPointF(window->geometry().topLeft() - origin) * ratio + QPointF(origin);
  return std::abs(qt.x() - native->x()) < ratio && std::abs(qt.y() - native->y()) < ratio;
}

QPoint toLogical(QPoint native, QScreen *fallback) {
  // Qt keeps each screen's top-left corner where the X server has it and scales from there, so
  // that screens of different scales meet as they do on the desk.
  QScreen *on = fallback;
  for (QScreen *screen : QGuiApplication::screens()) {
    const QRect logical = screen->geometry();
    if (QRect(logical.topLeft(), logical.size() * screen->devicePixelRatio()).contains(native)) on = screen;
  }
  if (!on) return native;
  const QPoint origin = on->geometry().topLeft();
  const QPointF scaled = QPointF(native - origin) / on->devicePixelRatio();
  return origin + scaled.toPoint();
}

}  // namespace toolkit::x11
