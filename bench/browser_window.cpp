// The launcher's browser button, timed in the program's own process: the launcher comes up
// as after signing in (warming the web engine as the configuration says), the user leaves it
// alone for a while, then presses the button; from the press to the browser window's start
// page loaded, for a first and then a second window.
//
//   bench_browser_window [PRESS_AFTER_MS]   (default 0: at once)
// Prints: first_ms second_ms peak_kb tree_kb_first tree_kb_second idle_pss_kb idle_private_kb
// longest_gap_ms (idle_*: all processes just before the press; longest_gap_ms: the
// user-interface thread's longest stop while the launcher waited)

#include "app/Module1.h"
#include "bench/browser_memory.h"
#include "config/Config.h"
#include "forms/frmBrowser.h"
#include "forms/frmMain.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace {

// Runs events until done() holds; false after the time limit.
template <class Condition>
bool waitFor(Condition done, int limitMs = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

// Presses the button; the milliseconds until the new window shows its start page: the
// load has ended and the caption is the page's title, as the user sees it.
double pressAndWait(QPushButton *button, const QString &title) {
  QElapsedTimer clock;
  clock.start();
  button->click();
  auto *browser = dynamic_cast<frmBrowser *>(toolkit::Forms().last());
  if (!browser) qFatal("no browser window");
  const auto shown = [browser, &title] {
    return !browser->brwWebBrowser->Busy() && browser->frame()->windowTitle() == title;
  };
  if (!waitFor(shown)) qFatal("the start page did not show");
  return double(clock.nsecsElapsed()) / 1e6;
}

// The longest stretch between two beats of a 1 ms timer while events run for ms.
double longestGapWhileWaiting(int ms) {
  QElapsedTimer clock, sinceBeat;
  clock.start();
  sinceBeat.start();
  qint64 longest = 0;
  QTimer beat;
  beat.setTimerType(Qt::PreciseTimer);
  beat.setInterval(1);
  QObject::connect(&beat, &QTimer::timeout, &beat, [&] { longest = std::max(longest, sinceBeat.restart()); });
  beat.start();
  waitFor([&] { return clock.elapsed() >= ms; }, ms + 1000);
  return double(std::max(longest, sinceBeat.elapsed()));
}

}  // namespace

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  const int pressAfter = argc > 1 ? std::atoi(argv[1]) : 0;
  const QString title = qEnvironmentVariable("BENCH_PAGE_TITLE", QStringLiteral("Brenlow トップページ"));
  // The launcher as it is after signing in.
  auto launcher = std::make_unique<frmMain>();
  launcher->show();
  Module1::WarmUpWebEngine();
  if (!waitFor([&] { return launcher->frame()->windowHandle() && launcher->frame()->windowHandle()->isExposed(); }))
    qFatal("the launcher did not show");
  const double gap = longestGapWhileWaiting(pressAfter);
  const bench::Footprint idle = bench::treeFootprint();
  auto *button = launcher->frame()->findChild<QPushButton *>(QStringLiteral("Command3"));
  const double first = pressAndWait(button, title);
  const long treeFirst = bench::treeKb();
  // A second or more after the first window showed.
  longestGapWhileWaiting(1000);
  const double second = pressAndWait(button, title);
  const long treeSecond = bench::treeKb();
  std::printf("%.1f %.1f %ld %ld %ld %ld %ld %.0f\n", first, second, bench::peakKb(), treeFirst, treeSecond,
              idle.pssKb, idle.privateKb, gap);
  std::fflush(stdout);
  launcher->unload();
  launcher.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
