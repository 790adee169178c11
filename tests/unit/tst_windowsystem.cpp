// Which platform the program asks Qt for, from what the session offers.

#include "toolkit/window/WindowSystem.h"

#include <QTest>

using toolkit::Session;

// Tests two steps in choosing a platform: preferredPlatform, which turns a Session into a platform
// list or an empty result, and Session::current, which takes the user's choice from the command
// line. The first is driven by a table of hand-filled sessions, so its results do not depend on
// the desktop the test runs on.
Q_DECLARE_METATYPE(Session)

class tst_WindowSystem : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void platformFromTheSession_data();
  void platformFromTheSession();
  void platformOnTheCommandLineIsAChoice();
};

void tst_WindowSystem::platformFromTheSession_data() {
  QTest::addColumn<Session>("session");
  QTest::addColumn<QByteArray>("platform");
  // The fields run: chosen platform, X display, Wayland display, session type. An empty expected
  // value leaves the choice to Qt.
  QTest::newRow("Wayland session with Xwayland: X first")
      << Session{{}, ":0", "wayland-0", "wayland"} << QByteArray("xcb;wayland");
  QTest::newRow("a Wayland display named outside a Wayland session: X first")
      << Session{{}, ":1", "wayland-1", "tty"} << QByteArray("xcb;wayland");
  QTest::newRow("Wayland session whose display is not named: X first")
      << Session{{}, ":0", {}, "wayland"} << QByteArray("xcb;wayland");
  QTest::newRow("Wayland without any X server: Qt's choice") << Session{{}, {}, "wayland-0", "wayland"} << QByteArray();
  QTest::newRow("X11 session: Qt's choice") << Session{{}, ":0", {}, "x11"} << QByteArray();
  QTest::newRow("the user chose Wayland") << Session{"wayland", ":0", "wayland-0", "wayland"} << QByteArray();
  QTest::newRow("the user chose the offscreen platform")
      << Session{"offscreen", ":0", "wayland-0", "wayland"} << QByteArray();
}

void tst_WindowSystem::platformFromTheSession() {
  QFETCH(Session, session);
  QFETCH(QByteArray, platform);
  QCOMPARE(toolkit::preferredPlatform(session), platform);
}

void tst_WindowSystem::platformOnTheCommandLineIsAChoice() {
  qputenv("QT_QPA_PLATFORM", "");
  char program[] = "brenlowtool", option[] = "--platform", name[] = "wayland";
  char *argv[] = {program, option, name, nullptr};
  QCOMPARE(Session::current(3, argv).chosenPlatform, QByteArray("wayland"));
  // The array still holds "wayland" at index 2, but a count of 2 puts it out of bounds, so it must
  // not be picked up.
  QCOMPARE(Session::current(2, argv).chosenPlatform, QByteArray());  // the option without its value
}

QTEST_GUILESS_MAIN(tst_WindowSystem)
#include "tst_windowsystem.moc"
