// When the status bar's clock next wakes: just after the shown time changes.

#include "toolkit/controls/CommonControls.h"

#include <QTest>
#include <QTime>

// Checks the wait that toolkit::msUntilNextChange gives for a clock showing either seconds or
// minutes only. A row of the data method holds a time of day, the display mode and the expected
// milliseconds, and the test method compares the last of these with the result of one call.
class tst_StatusBarClock : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void wakesJustAfterTheShownTextChanges_data();
  void wakesJustAfterTheShownTextChanges();
};

void tst_StatusBarClock::wakesJustAfterTheShownTextChanges_data() {
  QTest::addColumn<QTime>("now");
  QTest::addColumn<bool>("showsSeconds");
  QTest::addColumn<int>("wait");  // ms, 20 of them past the change
  // The expected wait is what is left of the shown unit plus 20 ms. A time exactly on the second
  // has the full 1000 ms left, not 0.
  QTest::newRow("seconds shown, on the second: a whole second") << QTime(12, 0, 0, 0) << true << 1000 + 20;
  QTest::newRow("seconds shown, within the second") << QTime(12, 0, 0, 400) << true << 600 + 20;
  QTest::newRow("seconds shown, the second's last millisecond") << QTime(12, 0, 0, 999) << true << 1 + 20;
  QTest::newRow("seconds shown, the minute does not matter") << QTime(12, 34, 59, 250) << true << 750 + 20;
  QTest::newRow("minutes only, on the minute: a whole minute") << QTime(12, 0, 0, 0) << false << 60000 + 20;
  // 30 s and 250 ms of the minute have gone, so 60000 - 30250 = 29750 ms remain.
  QTest::newRow("minutes only, the seconds count too") << QTime(12, 0, 30, 250) << false << 29750 + 20;
  QTest::newRow("minutes only, the minute's last millisecond") << QTime(12, 0, 59, 999) << false << 1 + 20;
  QTest::newRow("minutes only, just before midnight") << QTime(23, 59, 59, 500) << false << 500 + 20;
  QTest::newRow("seconds shown, at midnight") << QTime(0, 0, 0, 0) << true << 1000 + 20;
}

void tst_StatusBarClock::wakesJustAfterTheShownTextChanges() {
  QFETCH(QTime, now);
  QFETCH(bool, showsSeconds);
  QFETCH(int, wait);
  QCOMPARE(toolkit::msUntilNextChange(now, showsSeconds), wait);
}

QTEST_GUILESS_MAIN(tst_StatusBarClock)
#include "tst_statusbarclock.moc"
