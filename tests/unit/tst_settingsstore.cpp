// The per-user settings store and its number texts.

#include "tests/support/TestSupport.h"
#include "toolkit/Failure.h"
#include "toolkit/SettingsStore.h"

#include <QFile>
#include <QTest>
#include <cmath>
#include <limits>

using namespace toolkit;

class tst_SettingsStore : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void numberTexts_data();
  void numberTexts();
  void roundTripsEveryFloatItTries();
  void badTexts_data();
  void badTexts();
  void readsDefaultsAndWrites();
  void unwritableStoreFailsWithoutTouchingWhatIsThere();
};

void tst_SettingsStore::numberTexts_data() {
  QTest::addColumn<float>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("whole") << 6500.0f << "6500";
  QTest::newRow("negative whole") << -1000.0f << "-1000";
  QTest::newRow("zero") << 0.0f << "0";
  QTest::newRow("negative zero is written as zero") << -0.0f << "0";
  QTest::newRow("large whole without exponent") << 1e20f << "100000002004087734272";
  QTest::newRow("fraction, shortest") << 0.1f << "0.1";
  QTest::newRow("fraction of twips") << 1234.5f << "1234.5";
}

void tst_SettingsStore::numberTexts() {
  QFETCH(float, value);
  QFETCH(QString, text);
  QCOMPARE(singleToText(value), text);
  QCOMPARE(textToSingle(text), value);
}

void tst_SettingsStore::roundTripsEveryFloatItTries() {
  // A spread of bit patterns across the whole range, fractions and whole numbers alike.
  for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 0x0012345u) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    for (float v : {value, -value}) {
      const QString text = singleToText(v);
      QVERIFY2(textToSingle(text) == v, qPrintable(text));
      if (v == std::trunc(v)) QVERIFY2(!text.contains(u'.') && !text.contains(u'e'), qPrintable(text));
    }
  }
}

void tst_SettingsStore::badTexts_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << "";
  QTest::newRow("words") << "left";
  QTest::newRow("trailing letters") << "1000px";
  QTest::newRow("infinity") << "inf";
  QTest::newRow("not a number") << "nan";
  QTest::newRow("beyond float") << "1e39";
  QTest::newRow("comma decimal") << "12,5";
  QTest::newRow("plus then minus") << "+-1000";
  QTest::newRow("minus then plus") << "-+1000";
  QTest::newRow("two pluses") << "++1000";
  QTest::newRow("two minuses") << "--1000";
  QTest::newRow("a sign alone") << "+";
}

void tst_SettingsStore::badTexts() {
  QFETCH(QString, text);
  QVERIFY_THROWS_EXCEPTION(Failure, textToSingle(text));
}

void tst_SettingsStore::readsDefaultsAndWrites() {
  const testsupport::ScratchHome home;
  QCOMPARE(GetSetting("app", "Settings", "MainLeft", "1000"), QString("1000"));
  SaveSetting("app", "Settings", "MainLeft", "-15");
  SaveSetting("app", "Settings", "Name", QStringLiteral(u"ﾛｸﾞｵﾝ, 名前"));
  QCOMPARE(GetSetting("app", "Settings", "MainLeft", "1000"), QString("-15"));
  QCOMPARE(GetSetting("app", "Settings", "Name"), QStringLiteral(u"ﾛｸﾞｵﾝ, 名前"));
  QVERIFY(QFile::exists(home.configHome() + "/app/app.ini"));
}

void tst_SettingsStore::unwritableStoreFailsWithoutTouchingWhatIsThere() {
  const testsupport::ScratchHome home;
  // A folder where the store's folder should be: no write can succeed, even as root.
  QFile blocker(home.configHome() + "/app");
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.write("keep me");
  blocker.close();
  QVERIFY_THROWS_EXCEPTION(Failure, SaveSetting("app", "Settings", "MainLeft", "30"));
  QVERIFY(blocker.open(QIODevice::ReadOnly));
  QCOMPARE(blocker.readAll(), QByteArray("keep me"));
}

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
