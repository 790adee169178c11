// The launcher's browser button, timed in the program's own process: from the press to the
// browser window's start page loaded, for a first and then a second window.
// Prints: first_ms second_ms peak_kb tree_kb_first tree_kb_second

#include "texts/Config.h"
#include "bench/browser_memory.h"
#include "forms/frmBrowser.h"
#include "forms/frmMain.h"
#include "toolkit/Program.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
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

// Presses the button; the milliseconds until the new window's start page has loaded.
double pressAndWait(QPushButton *button, const QString &home) {
  QElapsedTimer clock;
  clock.start();
  button->click();
  auto *browser = dynamic_cast<frmBrowser *>(toolkit::Forms().last());
  if (!browser) qFatal("no browser window");
  bool loaded = false;
  QObject::connect(browser->brwWebBrowser, &toolkit::WebBrowser::NavigateComplete2, browser,
                   [&loaded, home](const QString &address) { loaded = loaded || address == home; });
  if (!waitFor([&] { return loaded; })) qFatal("the start page did not load");
  return double(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  const QString home = texts::Config::current().homePage();
  // The launcher as it is after signing in.
  auto launcher = std::make_unique<frmMain>();
  launcher->show();
  if (!waitFor([&] { return launcher->frame()->windowHandle() && launcher->frame()->windowHandle()->isExposed(); }))
    qFatal("the launcher did not show");
  auto *button = launcher->frame()->findChild<QPushButton *>(QStringLiteral("Command3"));
  const double first = pressAndWait(button, home);
  const long treeFirst = bench::treeKb();
  const double second = pressAndWait(button, home);
  const long treeSecond = bench::treeKb();
  std::printf("%.1f %.1f %ld %ld %ld\n", first, second, bench::peakKb(), treeFirst, treeSecond);
  std::fflush(stdout);
  launcher->unload();
  launcher.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
