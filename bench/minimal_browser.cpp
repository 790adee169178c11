// The reference: a minimal program that links the web engine, shows one view and loads one
// page. Its time counts from its own start, given by the caller as BENCH_START_NS (the
// realtime clock in nanoseconds just before it was started).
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
  if (argc < 2) qFatal("usage: bench_minimal_browser PAGE");
  QWebEngineView view;
  view.resize(429, 254);
  view.show();
  QObject::connect(&view, &QWebEngineView::loadFinished, &app, [start](bool ok) {
    if (!ok) qFatal("the page did not load");
    std::printf("%.1f %ld %ld\n", millisSince(start), bench::peakKb(), bench::treeKb());
    std::fflush(stdout);
    QCoreApplication::quit();
  });
  view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
  return app.exec();
}
