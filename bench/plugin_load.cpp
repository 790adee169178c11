// How long loading the web-engine plugin holds the user-interface thread: all of it there,
// or the library mapped on the worker thread first (as warming does) and only the plugin
// object made there. The engine itself is not started.
//
//   bench_plugin_load ui|worker
// Prints: ui_thread_ms worker_ms

#include "toolkit/web/WebEngineLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <chrono>
#include <cstdio>
#include <cstring>

using toolkit::WebEngineLoader;

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  const bool worker = argc > 1 && std::strcmp(argv[1], "worker") == 0;
  QElapsedTimer clock;
  double mapping = 0;
  if (worker) {
    // A quiet time longer than the run, untouched or not: the engine is never started here.
    clock.start();
    WebEngineLoader::warmUpWhenIdle(std::chrono::hours(1), std::chrono::hours(1));
    while (WebEngineLoader::stage() == WebEngineLoader::Stage::Loading)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
    mapping = double(clock.nsecsElapsed()) / 1e6;
  }
  clock.start();
  if (!WebEngineLoader::engine()) qFatal("no plugin: %s", qPrintable(WebEngineLoader::failure()));
  std::printf("%.1f %.1f\n", double(clock.nsecsElapsed()) / 1e6, mapping);
  return 0;
}
