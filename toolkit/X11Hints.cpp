#include "toolkit/X11Hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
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

// Waits for the server's reply at each call, as nothing is cached. The 0 lets the server create a
// name it does not know yet; a failed request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t *connection, const char *name) {
  xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return value;
}

}  // namespace

// Replaces the whole state list with this one atom, so any other state in the property is lost.
// winId() creates the native window if there is none yet.
void setSkipTaskbar(QWidget *window) {
  xcb_connection_t *c = connection();
  if (!c || !window) return;
  const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom(c, "_NET_WM_STATE"),
                      XCB_ATOM_ATOM, 32, 1, &skip);
  xcb_flush(c);
}

void requestSkipTaskbar(QWidget *window) {
  xcb_connection_t *c = connection();
  if (!c || !window) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = xcb_window_t(window->winId());
  event.type = atom(c, "_NET_WM_STATE");
  event.data.data32[0] = 1;  // add
  event.data.data32[1] = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  event.data.data32[3] = 1;  // from a normal application
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char *>(&event));
  xcb_flush(c);
}

std::optional<QPoint> insideOrigin(QWidget *window) {
  xcb_connection_t *c = connection();
  // Without the windowHandle() check, winId() would create a native window just to be asked about.
  if (!c || !window || !window->windowHandle()) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), root, 0, 0), nullptr);
  if (!reply) return std::nullopt;
  const qreal ratio = window->devicePixelRatioF();
  const QPoint origin(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
  std::free(reply);
  return origin;
}

}  // namespace toolkit::x11
