#pragma once
// Which of Qt's window-system platforms the program asks for, decided before the application
// starts from what the session offers; knows nothing of windows.

#include <QByteArray>

namespace toolkit {

struct Session {
  QByteArray chosenPlatform;   // QT_QPA_PLATFORM, or -platform on the command line: the user's
  QByteArray display;          // DISPLAY: an X server
  QByteArray waylandDisplay;   // WAYLAND_DISPLAY
  QByteArray sessionType;      // XDG_SESSION_TYPE

  static Session current(int argc, char **argv);
};

// Placing windows is part of the program, and a Wayland client can neither place its windows
// nor learn where they stand. Where Qt would pick Wayland, no platform was chosen and an X
// server is offered too (Xwayland), the X one, with Wayland where that cannot be reached.
// Empty: Qt's own choice stands.
QByteArray preferredPlatform(const Session &session);

}  // namespace toolkit
