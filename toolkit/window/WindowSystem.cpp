#include "toolkit/window/WindowSystem.h"

#include <QtGlobal>
#include <cstring>

namespace toolkit {

Session Session::current(int argc, char **argv) {
  Session session{.chosenPlatform = qgetenv("QT_QPA_PLATFORM"),
                  .display = qgetenv("DISPLAY"),
                  .waylandDisplay = qgetenv("WAYLAND_DISPLAY"),
                  .sessionType = qgetenv("XDG_SESSION_TYPE")};
  // Qt reads the option with one dash or two, and the last one counts.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
      session.chosenPlatform = argv[i + 1];
  return session;
}

QByteArray preferredPlatform(const Session &session) {
  // Qt 6 puts Wayland first when the session names a Wayland display or a Wayland session.
  const bool qtPicksWayland = !session.waylandDisplay.isEmpty() || session.sessionType == "wayland";
  if (!session.chosenPlatform.isEmpty() || session.display.isEmpty() || !qtPicksWayland) return {};
  return QByteArrayLiteral("xcb;wayland");
}

}  // namespace toolkit
