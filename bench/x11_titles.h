// What the window benchmarks read of the X server: new top-level windows and their titles.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace bench {

inline xcb_atom_t atom(xcb_connection_t *c, const char *name) {
  auto *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(reply);
  return a;
}

// The title as a window manager shows it: _NET_WM_NAME ($netName), else WM_NAME.
inline std::string titleOf(xcb_connection_t *c, xcb_window_t w, xcb_atom_t netName) {
  for (xcb_atom_t name : {netName, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
    auto *prop = xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (!prop) continue;
    std::string value(static_cast<const char *>(xcb_get_property_value(prop)),
                      std::size_t(xcb_get_property_value_length(prop)));
    free(prop);
    if (!value.empty()) return value;
  }
  return {};
}

struct Display {
  xcb_connection_t *c;
  xcb_window_t root;
  xcb_atom_t netName;
};

// The X server in $DISPLAY, its root window told to report the windows made, mapped and
// unmapped below it (without a window manager: every top-level window). Without one: said so
// on standard error by the program $who, and nothing.
inline std::optional<Display> watchDisplay(const char *who) {
  xcb_connection_t *c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "%s: no X server\n", who);
    return std::nullopt;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  return Display{c, root, atom(c, "_NET_WM_NAME")};
}

}  // namespace bench
