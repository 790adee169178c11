// The sign-in window's OK, timed by a 1 ms heartbeat on the user-interface thread: the
// longest stretch without a beat from Enter in the password box to the launcher on screen,
// against the password check alone (Argon2id, timed apart). A stretch as long as the check
// means the windows stood frozen while it ran.
//
//   bench_signin_gap PASSWORD
// Prints: longest_gap_ms check_ms

#include "app/Module1.h"
#include "config/Config.h"
#include "forms/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) qFatal("usage: bench_signin_gap PASSWORD");
  const QString password = QString::fromLocal8Bit(argv[1]);
  QElapsedTimer clock;
  clock.start();
  if (!texts::Config::current().passwordMatches(password)) qFatal("the password does not match");
  const double check = double(clock.nsecsElapsed()) / 1e6;

  QElapsedTimer sinceBeat;
  qint64 longest = -1;
  QTimer beat;
  beat.setTimerType(Qt::PreciseTimer);
  beat.setInterval(1);
  QObject::connect(&beat, &QTimer::timeout, &beat, [&] { longest = std::max(longest, sinceBeat.restart()); });
  // Once the sign-in window is up: the password typed, then Enter as a key the window gets.
  QTimer typing;
  typing.setInterval(5);
  QObject::connect(&typing, &QTimer::timeout, &typing, [&] {
    QWidget *modal = QApplication::activeModalWidget();
    auto *box = modal ? modal->findChild<QLineEdit *>(QStringLiteral("txtPassword")) : nullptr;
    if (!box || !box->isVisible()) return;
    typing.stop();
    box->setText(password);
    sinceBeat.start();
    longest = 0;
    beat.start();
    QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
  });
  typing.start();
  Module1::Main();
  if (!Module1::MainFormInstance) qFatal("not signed in");
  // Until the launcher is on screen.
  QWindow *shown = Module1::MainFormInstance->frame()->windowHandle();
  while (!shown || !shown->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    shown = Module1::MainFormInstance->frame()->windowHandle();
  }
  longest = std::max(longest, sinceBeat.elapsed());
  std::printf("%lld %.1f\n", static_cast<long long>(longest), check);
  std::fflush(stdout);
  Module1::Shutdown();
  return 0;
}
