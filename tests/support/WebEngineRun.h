#pragma once
// Runs a test object's cases against the real web engine under the virtual X server that
// ./test.sh starts: software rendering and no GPU process, Chromium without its sandbox when
// run as root (it refuses to start otherwise), and a runtime folder of the run's own.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

// The environment, set from construction on; before the application object is made.
class WebEngineEnvironment {
 public:
  WebEngineEnvironment();
  Q_DISABLE_COPY_MOVE(WebEngineEnvironment)

 private:
  QTemporaryDir runtime_;
};

// The body of such a test's main().
template <class Test>
int execWithWebEngine(int argc, char **argv) {
  const WebEngineEnvironment environment;
  QApplication app(argc, argv);
  Test test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace testsupport
