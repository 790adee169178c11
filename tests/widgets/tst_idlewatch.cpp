// When the launcher counts as idle, so that the web engine's start (which holds the
// user-interface thread for a while) never lands on a user at work: not while keys or the
// pointer move, not while a modal window or a menu is open, not while a button is held;
// and never once the program has ended.

#include "forms/frmMain.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/running/IdleWatch.h"
#include "toolkit/web/WebBrowserScripted.h"
#include "toolkit/web/WebEngineLoader.h"
#include "toolkit/window/Program.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using toolkit::WebEngineLoader;

namespace {

constexpr auto Quiet = 100ms;

// Something the user does for a while; returns what ends it.
using Act = std::function<std::function<void()>(QWidget *window)>;

// Keeps going for several quiet times, so that an idle callback would have run by now.
void keepGoingFor(const std::function<void()> &step) {
  for (int i = 0; i < 12; ++i) {
    step();
    QTest::qWait(int(Quiet.count() / 4));
  }
}

}  // namespace

Q_DECLARE_METATYPE(Act)

class tst_IdleWatch : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void idleOnlyOnceTheUserStops_data();
  void idleOnlyOnceTheUserStops();
  void untouchedIsIdleAtOnceUntilTheFirstInput();
  void launcherWarmsTheEngineOnceWhenIdle();
  void anEndedProgramNeverWarms();

 private:
  toolkit::ScriptedWebEngine engine_;
  std::unique_ptr<testsupport::ScratchHome> home_;
  std::optional<testsupport::ScopedWebEngine> engineInPlace_;
  std::optional<testsupport::ProgramRun> run_;
};

void tst_IdleWatch::init() {
  home_ = std::make_unique<testsupport::ScratchHome>();
  engineInPlace_.emplace(&engine_);
  run_.emplace();
}

void tst_IdleWatch::cleanup() {
  testsupport::unloadAllWindows();
  run_.reset();
  engineInPlace_.reset();
  home_.reset();
}

void tst_IdleWatch::idleOnlyOnceTheUserStops_data() {
  QTest::addColumn<Act>("act");
  QTest::newRow("typing") << Act([](QWidget *window) {
    keepGoingFor([window] { QTest::keyClick(window, Qt::Key_A); });
    return std::function<void()>([] {});
  });
  QTest::newRow("moving the pointer") << Act([](QWidget *window) {
    int x = 0;
    keepGoingFor([window, &x] { QTest::mouseMove(window, QPoint(10 + x++ % 20, 10)); });
    return std::function<void()>([] {});
  });
  QTest::newRow("holding a mouse button") << Act([](QWidget *window) {
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(5, 5));
    keepGoingFor([] {});
    return std::function<void()>([window] { QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(5, 5)); });
  });
  QTest::newRow("a modal window open") << Act([](QWidget *window) {
    auto *dialog = new QDialog(window);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    keepGoingFor([] {});
    return std::function<void()>([dialog] { delete dialog; });
  });
  QTest::newRow("a menu open") << Act([](QWidget *window) {
    auto *menu = new QMenu(window);
    menu->addAction(u"entry"_s);
    menu->popup(window->mapToGlobal(QPoint(5, 5)));
    keepGoingFor([] {});
    return std::function<void()>([menu] { delete menu; });
  });
}

void tst_IdleWatch::idleOnlyOnceTheUserStops() {
  QFETCH(Act, act);
  QWidget window;
  window.resize(100, 100);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  bool idle = false;
  toolkit::IdleWatch watch(Quiet);
  watch.whenIdle([&idle] { idle = true; });
  const std::function<void()> stop = act(&window);
  QVERIFY(!idle);
  stop();
  QTRY_VERIFY(idle);
}

void tst_IdleWatch::untouchedIsIdleAtOnceUntilTheFirstInput() {
  QWidget window;
  window.resize(100, 100);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  constexpr auto Long = 60s;
  bool idle = false;
  toolkit::IdleWatch watch(Long, 0ms);
  // A window placed as it shows (here: moved by the program) is nobody's input.
  window.move(window.pos() + QPoint(7, 7));
  QCoreApplication::sendPostedEvents();
  watch.whenIdle([&idle] { idle = true; });
  QTRY_VERIFY_WITH_TIMEOUT(idle, 5000);
  // Once touched, only the whole quiet time will do.
  idle = false;
  QTest::mouseMove(&window, QPoint(10, 10));
  watch.whenIdle([&idle] { idle = true; });
  QTest::qWait(int(3 * Quiet.count()));
  QVERIFY(!idle);
  // Nor while a modal window is open, touched or not.
  QDialog dialog(&window);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  toolkit::IdleWatch another(Long, 0ms);
  another.whenIdle([&idle] { idle = true; });
  QTest::qWait(int(3 * Quiet.count()));
  QVERIFY(!idle);
}

void tst_IdleWatch::launcherWarmsTheEngineOnceWhenIdle() {
  frmMain launcher;
  launcher.show();
  const int before = engine_.warmUps();
  WebEngineLoader::warmUpWhenIdle(Quiet);
  QTRY_COMPARE(WebEngineLoader::stage(), WebEngineLoader::Stage::Warm);
  QCOMPARE(engine_.warmUps(), before + 1);
  // Once warm, asking again does nothing.
  WebEngineLoader::warmUpWhenIdle(Quiet);
  QTest::qWait(int(3 * Quiet.count()));
  QCOMPARE(engine_.warmUps(), before + 1);
  QVERIFY(engine_.views().isEmpty());
}

void tst_IdleWatch::anEndedProgramNeverWarms() {
  frmMain launcher;
  launcher.show();
  const int before = engine_.warmUps();
  WebEngineLoader::warmUpWhenIdle(Quiet);
  toolkit::End();
  QTest::qWait(int(3 * Quiet.count()));
  QCOMPARE(engine_.warmUps(), before);
  QCOMPARE(WebEngineLoader::stage(), WebEngineLoader::Stage::Loaded);
}

QTEST_MAIN(tst_IdleWatch)
#include "tst_idlewatch.moc"
