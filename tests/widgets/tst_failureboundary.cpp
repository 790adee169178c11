// A failure that a window's handler lets through: the user is told in Japanese, and the window
// and the program go on (one more event of the same kind runs the handler again).

#include "tests/support/TestSupport.h"
#include "toolkit/Failure.h"
#include "toolkit/controls/Controls.h"
#include "toolkit/controls/Layout.h"
#include "toolkit/window/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <functional>
#include <new>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Throw = std::function<void()>;

// A window whose every handler counts its runs and throws what it is given, the first time.
class Throwing : public toolkit::Window {
 public:
  Throwing() : Window({.caption = u"失敗する窓"_s}) {}

  QPointer<toolkit::CommandButton> cmdGo;
  QPointer<toolkit::Timer> timTick;
  Throw fail;
  bool resizeWatched = false;
  int runs = 0;

 protected:
  void createControls(toolkit::Layout &layout) override {
    layout.add(cmdGo, {u"cmdGo"_s, -1, 120, 120, 1200, 375, u"実行"_s, {}, 0});
    layout.add(timTick, {u"timTick"_s, -1, 0, 0, 0, 0});
    timTick->setInterval(1);
    connectHandler(cmdGo, &toolkit::CommandButton::Click, &Throwing::cmdGo_Click);
    connectHandler(timTick, &toolkit::Timer::Tick, &Throwing::timTick_Timer);
  }
  void Form_QueryUnload(std::int16_t &) override { handle(); }
  void Form_Resize() override {
    if (resizeWatched) handle();
  }

 private:
  void cmdGo_Click() { handle(); }
  void timTick_Timer() {
    if (!fail) timTick->setEnabled(false);
    handle();
  }
  void handle() {
    ++runs;
    if (!fail) return;
    std::exchange(fail, nullptr)();
  }
};

// An event that reaches one of the handlers, as the window system or the user sends it.
using Event = std::function<void(Throwing &window)>;

void click(Throwing &window) { QTest::mouseClick(window.cmdGo->widget(), Qt::LeftButton); }

}  // namespace

Q_DECLARE_METATYPE(Throw)
Q_DECLARE_METATYPE(Event)

class tst_FailureBoundary : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void escapedFailureIsToldAndTheWindowGoesOn_data();
  void escapedFailureIsToldAndTheWindowGoesOn();
};

void tst_FailureBoundary::escapedFailureIsToldAndTheWindowGoesOn_data() {
  QTest::addColumn<Event>("event");
  QTest::addColumn<Throw>("fail");
  QTest::addColumn<QString>("told");

  const Throw toolkitFailure = [] { throw toolkit::Failure(toolkit::err::FileNotFound, u"設定ファイルがありません"_s); };
  const QString toolkitTold = u"理由: 設定ファイルがありません\nエラー番号: 53"_s;
  const Event tick = [](Throwing &window) { window.timTick->setEnabled(true); };
  const Event closeBox = [](Throwing &window) { window.frame()->close(); };
  const Event resize = [](Throwing &window) {
    window.resizeWatched = true;
    window.frame()->resize(window.frame()->size() + QSize(40, 30));
  };

  QTest::newRow("a toolkit failure from a click") << Event(click) << toolkitFailure << toolkitTold;
  QTest::newRow("a standard exception from a click")
      << Event(click) << Throw([] { throw std::runtime_error("parse error"); })
      << u"理由: プログラム内部のエラーです（parse error）"_s;
  QTest::newRow("memory running out in a click")
      << Event(click) << Throw([] { throw std::bad_alloc(); }) << u"理由: メモリが足りません\nエラー番号: 7"_s;
  QTest::newRow("a thrown value of no exception class") << Event(click) << Throw([] { throw 42; })
                                                       << u"理由: プログラム内部のエラーです"_s;
  QTest::newRow("a toolkit failure from a timer's tick") << tick << toolkitFailure << toolkitTold;
  QTest::newRow("a toolkit failure from the close box") << closeBox << toolkitFailure << toolkitTold;
  QTest::newRow("a toolkit failure from a change of size") << resize << toolkitFailure << toolkitTold;
}

void tst_FailureBoundary::escapedFailureIsToldAndTheWindowGoesOn() {
  QFETCH(Event, event);
  QFETCH(Throw, fail);
  QFETCH(QString, told);
  Throwing window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(window.frame()));
  window.fail = fail;

  testsupport::BoxSeen seen;
  testsupport::answerNextMessageBox(seen);
  event(window);
  QTRY_VERIFY(seen.shown);
  QVERIFY2(seen.text.startsWith(u"処理を最後まで続けられなかったため、途中で止めました。\n\n"_s), qPrintable(seen.text));
  QVERIFY2(seen.text.endsWith(told), qPrintable(seen.text));
  QCOMPARE(seen.title, u"失敗する窓"_s);
  QVERIFY(window.isLoaded());
  QVERIFY(window.frame()->isVisible());

  // The same event again, now without a failure: the handler runs to its end.
  const int before = window.runs;
  event(window);
  QTRY_VERIFY(window.runs > before);
  QVERIFY(!QApplication::activeModalWidget());
  window.unload();
}

QTEST_MAIN(tst_FailureBoundary)
#include "tst_failureboundary.moc"
