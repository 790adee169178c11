// The reference: a minimal program that links the web engine, shows one view and loads one
// page. Its time counts from its own start, given by the caller as BENCH_START_NS (the
// realtime clock in nanoseconds just before it was started). Its window takes the page's
// title, as a browser's does; with --stay it runs on, for a watcher of that title.
// Prints: ms peak_kb tree_kb

#include "bench/browser_memory.h"

#include <QApplication>
#include <QWebEngineView>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {
double millisSince(qint64 startNs) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return double(qint64(now.tv_sec) * 1000000000 + now.tv_nsec - startNs) / 1e6;
}
}  // namespace

int main(int argc, char *argv[]) {
  const qint64 start = qEnvironmentVariable("BENCH_START_NS").toLongLong();
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  if (argc < 2) qFatal("usage: bench_minimal_browser PAGE [--stay]");
  const bool stay = argc > 2 && qstrcmp(argv[2], "--stay") == 0;
  QWebEngineView view;
  QObject::connect(&view, &QWebEngineView::titleChanged, &view, &QWidget::setWindowTitle);
  view.resize(429, 254);
  view.show();
  QObject::connect(&view, &QWebEngineView::loadFinished, &app, [start, stay](bool ok) {
    if (!ok) qFatal("the page did not load");
    std::printf("%.1f %ld %ld\n", millisSince(start), bench::peakKb(), bench::treeKb());
    std::fflush(stdout);
    if (!stay) QCoreApplication::quit();
  });
  view.load(QUrl::fromUserInput(QString::fromLocal8Bit(argv[1])));
  return app.exec();
}
