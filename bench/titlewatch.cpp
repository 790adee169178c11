// Times a window as the user sees it: from running a command (a click sent to our launcher,
// or a browser started) to a new top-level window on screen with the given title, watched
// on the X server in $DISPLAY (best without a window manager: windows are children of root).
// A window whose title leaves and comes back counts from the last time it came back within
// the settle time. The command is not waited for: a browser it starts runs on.
//
//   bench_titlewatch TITLE SETTLE_MS -- COMMAND ARGS...
// Prints: ms pid   (pid: the command's process, to end it later)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "bench/x11_titles.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::titleOf;

struct Window {
  bool mapped = false;
  bool titled = false;
};

}  // namespace

int main(int argc, char **argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr, "usage: bench_titlewatch TITLE SETTLE_MS -- COMMAND ARGS...\n");
    return 2;
  }
  const std::string title = argv[1];
  const auto settle = std::chrono::milliseconds(std::atoi(argv[2]));
  const auto display = bench::watchDisplay("bench_titlewatch");
  if (!display) return 1;
  xcb_connection_t *c = display->c;
  const xcb_window_t root = display->root;
  const xcb_atom_t netName = display->netName;

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);  // the caller ends the command's whole group by its id
    // Its output would hold the caller's pipe open for as long as a browser runs.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[4], argv + 4);
    _exit(127);
  }
  // Only windows made after the command started count.
  std::map<xcb_window_t, Window> windows;
  Clock::time_point shown{};
  xcb_window_t which = XCB_WINDOW_NONE;
  // Reads the window's title anew; mapped: its map state now, if that changed.
  const auto update = [&](xcb_window_t w, int mapped = -1) {
    Window &win = windows[w];
    const bool was = win.mapped && win.titled;
    if (mapped >= 0) win.mapped = mapped != 0;
    win.titled = titleOf(c, w, netName) == title;
    if (!was && win.mapped && win.titled && (which == XCB_WINDOW_NONE || which == w)) {
      shown = Clock::now();
      which = w;
    }
  };
  while (which == XCB_WINDOW_NONE || Clock::now() - shown < settle) {
    xcb_generic_event_t *event = xcb_poll_for_event(c);
    if (!event) {
      if (xcb_connection_has_error(c)) break;
      if (which == XCB_WINDOW_NONE && Clock::now() - start > std::chrono::seconds(60)) {
        std::fprintf(stderr, "bench_titlewatch: no window \"%s\" within a minute\n", title.c_str());
        return 1;
      }
      usleep(200);
      continue;
    }
    switch (event->response_type & 0x7f) {
      case XCB_CREATE_NOTIFY: {
        const auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, create->window, XCB_CW_EVENT_MASK, &mask);
        windows[create->window];
        update(create->window);  // a title set before the mask took hold
        break;
      }
      case XCB_MAP_NOTIFY: {
        const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
        if (map->event == root && windows.count(map->window)) update(map->window, 1);
        break;
      }
      case XCB_UNMAP_NOTIFY: {
        const auto *unmap = reinterpret_cast<xcb_unmap_notify_event_t *>(event);
        if (windows.count(unmap->window)) update(unmap->window, 0);
        break;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto *prop = reinterpret_cast<xcb_property_notify_event_t *>(event);
        if (windows.count(prop->window) && (prop->atom == netName || prop->atom == XCB_ATOM_WM_NAME)) update(prop->window);
        break;
      }
    }
    free(event);
  }
  std::printf("%.1f %d\n", std::chrono::duration<double, std::milli>(shown - start).count(), int(child));
  xcb_disconnect(c);
  return 0;
}
