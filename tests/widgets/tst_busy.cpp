// Long work inside a handler: its result or failure comes back as if it had run in place,
// while the windows keep painting, a busy cursor shows and requests to quit wait.

#include "toolkit/Failure.h"
#include "toolkit/running/Busy.h"
#include "toolkit/running/QuitRequests.h"

#include <QApplication>
#include <QCursor>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <future>

using namespace Qt::StringLiterals;

class tst_Busy : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void resultAndFailureComeBack();
  void windowsKeepPaintingWhileTheWorkRuns();
  void aRequestToQuitWaitsUntilTheWorkIsDone();
};

void tst_Busy::resultAndFailureComeBack() {
  QCOMPARE(toolkit::runAside([] { return 6 * 7; }), 42);
  bool thrown = false;
  try {
    toolkit::runAside([] { throw toolkit::Failure(toolkit::err::InvalidPicture, u"damaged"_s); });
  } catch (const toolkit::Failure &failure) {
    thrown = failure.number() == toolkit::err::InvalidPicture && failure.description() == u"damaged"_s;
  }
  QVERIFY(thrown);
  QVERIFY(!QApplication::overrideCursor());
}

void tst_Busy::windowsKeepPaintingWhileTheWorkRuns() {
  // The work waits for the UI thread: it ends only if the UI thread keeps going meanwhile.
  std::promise<void> uiThreadRan;
  Qt::CursorShape cursorMeanwhile = Qt::ArrowCursor;
  QTimer::singleShot(0, this, [&] {
    if (const QCursor *cursor = QApplication::overrideCursor()) cursorMeanwhile = cursor->shape();
    uiThreadRan.set_value();
  });
  const bool waited = toolkit::runAside([&] {
    return uiThreadRan.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  });
  QVERIFY2(waited, "the UI thread stood still while the work ran");
  QCOMPARE(cursorMeanwhile, Qt::WaitCursor);
  QVERIFY(!QApplication::overrideCursor());
}

void tst_Busy::aRequestToQuitWaitsUntilTheWorkIsDone() {
  std::signal(SIGTERM, SIG_DFL);
  toolkit::QuitRequests requests;
  QSignalSpy requested(&requests, &toolkit::QuitRequests::requested);
  // The work asks to quit, then waits while the UI thread goes round its loop a few times:
  // enough to have seen the request, were it let through.
  std::atomic<bool> raised = false;
  std::promise<void> looked;
  int turnsSinceRaised = 0;
  qsizetype requestedMeanwhile = -1;
  QTimer turn;
  turn.setInterval(0);
  connect(&turn, &QTimer::timeout, this, [&] {
    if (!raised || ++turnsSinceRaised < 5) return;
    turn.stop();
    requestedMeanwhile = requested.count();
    looked.set_value();
  });
  turn.start();
  toolkit::runAside([&] {
    std::raise(SIGTERM);
    raised = true;
    looked.get_future().wait_for(std::chrono::seconds(20));
  });
  QCOMPARE(requestedMeanwhile, qsizetype(0));
  QTRY_COMPARE(requested.count(), 1);
}

QTEST_MAIN(tst_Busy)
#include "tst_busy.moc"
