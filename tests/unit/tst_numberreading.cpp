// The text loader's two ways of reading a number.

#include "config/NumberReading.h"

#include <QTest>

using texts::readLenient;
using texts::readStrict;

// Runs two tables of texts through readStrict and readLenient and compares what comes back. Both
// readers round halves to the even neighbour and give no reading for a number outside -32768 to
// 32767. They part over malformed text: the strict one refuses it, the lenient one keeps the
// number read up to there, or 0. Qt Test calls each _data slot first, then its partner once per
// row.
class tst_NumberReading : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void strict_data();
  void strict();
  void lenient_data();
  void lenient();
};

// expected: the number, or no reading (valid == false).
void tst_NumberReading::strict_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<int>("expected");
  QTest::newRow("plain digits") << "1002" << true << 1002;
  QTest::newRow("blanks around") << "  1002\t" << true << 1002;
  QTest::newRow("plus sign") << "+7" << true << 7;
  QTest::newRow("minus sign") << "-12" << true << -12;
  QTest::newRow("half rounds to even (down)") << "2.5" << true << 2;
  QTest::newRow("half rounds to even (up)") << "3.5" << true << 4;
  QTest::newRow("negative half to even") << "-2.5" << true << -2;
  QTest::newRow("fraction below half") << "1001.49" << true << 1001;
  QTest::newRow("leading point") << ".6" << true << 1;
  QTest::newRow("exponent") << "1.002E3" << true << 1002;
  QTest::newRow("negative exponent") << "10020e-1" << true << 1002;
  QTest::newRow("lowest") << "-32768" << true << -32768;
  QTest::newRow("highest") << "32767" << true << 32767;
  // The range is checked after rounding: -32768.5 ties to the even -32768 and fits, while 32767.5
  // ties to the even 32768 and does not.
  QTest::newRow("rounds into range") << "-32768.5" << true << -32768;
  QTest::newRow("rounds out of range") << "32767.5" << false << 0;
  QTest::newRow("above range") << "32768" << false << 0;
  QTest::newRow("below range") << "-32769" << false << 0;
  // Too large even for a double, so this must end as no reading and not as infinity.
  QTest::newRow("huge exponent") << "1e400" << false << 0;
  QTest::newRow("digits then a letter") << "1002a" << false << 0;
  QTest::newRow("empty") << "" << false << 0;
  QTest::newRow("blanks only") << "   " << false << 0;
  QTest::newRow("words") << "abc" << false << 0;
  QTest::newRow("blank inside") << "10 02" << false << 0;
  QTest::newRow("sign alone") << "-" << false << 0;
  QTest::newRow("exponent without digits") << "12e" << false << 0;
  QTest::newRow("full-width digits") << QStringLiteral(u"１００２") << false << 0;
}

void tst_NumberReading::strict() {
  QFETCH(QString, text);
  QFETCH(bool, valid);
  QFETCH(int, expected);
  const auto number = readStrict(text);
  QCOMPARE(number.has_value(), valid);
  // Refused rows carry 0 only to fill the column; an empty optional must not be dereferenced.
  if (valid) QCOMPARE(int(*number), expected);
}

void tst_NumberReading::lenient_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<int>("expected");
  QTest::newRow("plain digits") << "1003" << true << 1003;
  QTest::newRow("stops at a letter") << "1002a" << true << 1002;
  // Blanks are skipped even between digits, where the strict reader refuses "10 02".
  QTest::newRow("blanks anywhere") << " 1 0 0 4 " << true << 1004;
  QTest::newRow("words read as 0") << "hello" << true << 0;
  QTest::newRow("empty reads as 0") << "" << true << 0;
  QTest::newRow("negative") << "-5" << true << -5;
  QTest::newRow("fraction rounds half to even") << "1004.5" << true << 1004;
  // Reading ends at the second point with 1.5, which ties to the even 2.
  QTest::newRow("second point stops") << "1.5.5" << true << 2;
  QTest::newRow("exponent") << "1e3x" << true << 1000;
  QTest::newRow("exponent without digits stops before it") << "12e" << true << 12;
  QTest::newRow("second sign stops") << "5-3" << true << 5;
  // Leniency covers the spelling, not the range: 40000 is well formed but above 32767.
  QTest::newRow("out of range fails") << "40000" << false << 0;
  QTest::newRow("tiny exponent is 0") << "1e-400" << true << 0;
}

void tst_NumberReading::lenient() {
  QFETCH(QString, text);
  QFETCH(bool, valid);
  QFETCH(int, expected);
  const auto number = readLenient(text);
  QCOMPARE(number.has_value(), valid);
  if (valid) QCOMPARE(int(*number), expected);
}

QTEST_GUILESS_MAIN(tst_NumberReading)
#include "tst_numberreading.moc"
