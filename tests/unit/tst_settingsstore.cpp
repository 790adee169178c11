// The per-user settings store and its number texts.

#include "tests/support/TestSupport.h"
#include "toolkit/Failure.h"
#include "toolkit/files/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cmath>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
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
  void readOnlyStoreIsLeftAsItIs();
  void fullDiskWritesAllKeysOrNone_data();
  void fullDiskWritesAllKeysOrNone();
  void realFullDiskWritesAllKeysOrNone_data();
  void realFullDiskWritesAllKeysOrNone();
  void storeKeepsEveryOtherByte_data();
  void storeKeepsEveryOtherByte();
  void unparseableStoreIsNoFailure_data();
  void unparseableStoreIsNoFailure();
};

namespace {
const QList<std::pair<QString, QString>> Placement = {
    {"MainLeft", "1845"}, {"MainTop", "675"}, {"MainWidth", "4515"}, {"MainHeight", "3330"}};
// The same four keys as in Placement but with other values, so a store that mixes old and new keys
// shows up in a comparison.
const QByteArray OldStore = "[Settings]\nMainLeft=1\nMainTop=2\nMainWidth=3\nMainHeight=4\n";

// Reads the keys back in Placement's order. A missing key comes out as "absent", which matches
// neither the old nor the new values.
QStringList stored(const char *application) {
  QStringList texts;
  for (const auto &[key, text] : Placement) texts << GetSetting(application, "Settings", key, "absent");
  return texts;
}
// Must keep the values and the order of Placement, since stored() is compared with it as a whole
// list.
const QStringList Written = {"1845", "675", "4515", "3330"};
}  // namespace

void tst_SettingsStore::numberTexts_data() {
  QTest::addColumn<float>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("whole") << 6500.0f << "6500";
  QTest::newRow("negative whole") << -1000.0f << "-1000";
  QTest::newRow("zero") << 0.0f << "0";
  // The sign is dropped in the text; the way back still matches because 0 and -0 compare equal.
  QTest::newRow("negative zero is written as zero") << -0.0f << "0";
  // The float nearest to 1e20 is exactly this whole number, so all its digits are written.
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

// The patterns stop below that of infinity, so each one is a finite float, subnormals included.
// The step gives 28,688 patterns, each tried with both signs.
void tst_SettingsStore::roundTripsEveryFloatItTries() {
  // A spread of bit patterns across the whole range, fractions and whole numbers alike.
  for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 0x0012345u) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    for (float v : {value, -value}) {
      const QString text = singleToText(v);
      // Compared with == because QCOMPARE allows floats a small tolerance, which would hide a
      // wrong last bit.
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
  // Fits a double but exceeds the largest float, about 3.4e38, so it must not turn into infinity.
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
  // No store exists yet: the default comes back and nothing is thrown.
  QCOMPARE(GetSetting("app", "Settings", "MainLeft", "1000"), QString("1000"));
  SaveSetting("app", "Settings", "MainLeft", "-15");
  // The comma and the characters outside ASCII must come back unchanged, as one text.
  SaveSetting("app", "Settings", "Name", QStringLiteral(u"ﾛｸﾞｵﾝ, 名前"));
  QCOMPARE(GetSetting("app", "Settings", "MainLeft", "1000"), QString("-15"));
  QCOMPARE(GetSetting("app", "Settings", "Name"), QStringLiteral(u"ﾛｸﾞｵﾝ, 名前"));
  QVERIFY(QFile::exists(home.configHome() + "/app/app.ini"));
}

void tst_SettingsStore::unwritableStoreFailsWithoutTouchingWhatIsThere() {
  const testsupport::ScratchHome home;
  // A folder where the store's folder should be: no write can succeed, even as root.
  QFile blocker(home.configHome() + "/app");
  // With a plain file at this path, app/app.ini cannot be created by any user, whatever the
  // permissions.
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.write("keep me");
  blocker.close();
  QVERIFY_THROWS_EXCEPTION(Failure, SaveSetting("app", "Settings", "MainLeft", "30"));
  QVERIFY(blocker.open(QIODevice::ReadOnly));
  QCOMPARE(blocker.readAll(), QByteArray("keep me"));
}

// A store its owner made read-only, in a folder the owner may write to: not replaced behind
// the owner's back, and the reason in Japanese.
void tst_SettingsStore::readOnlyStoreIsLeftAsItIs() {
  const testsupport::ScratchHome home;
  const QString folder = home.configHome() + "/app", file = folder + "/app.ini";
  QVERIFY(QDir().mkpath(folder));
  testsupport::writeFile(file, OldStore);
  // Renaming a new file over this one needs write permission only in the folder, so the mode by
  // itself does not prevent a replacement.
  QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0444), 0);
  testsupport::letOthersIn({home.configHome()});
  // The owner is the one who saves (root saves as the user nobody).
  if (::geteuid() == 0) {
    // Root is not held back by mode bits, so the save must run as another user, who then has to
    // own the folder and the file. getpwnam returns null for an unknown name, hence the check
    // before its fields are used.
    const passwd *nobody = ::getpwnam("nobody");
    QVERIFY(nobody);
    for (const QString &path : {folder, file})
      QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  // Stays empty if the save throws nothing, and the comparison below then fails.
  QString reason;
  {
    const testsupport::AsOrdinaryUser user;
    try {
      SaveSetting("app", "Settings", "MainLeft", "30");
    } catch (const Failure &failure) {
      reason = failure.description();
    }
  }
  QCOMPARE(reason, QStringLiteral(u"許可されていません"));
  QCOMPARE(testsupport::readFile(file), OldStore);
}

void tst_SettingsStore::fullDiskWritesAllKeysOrNone_data() {
  QTest::addColumn<quint64>("room");  // bytes a file may grow to
  QTest::newRow("no room at all") << quint64(0);
  // In OldStore's layout the section line and the first key take 11 + 14 = 25 bytes; the second
  // key would end at 37.
  QTest::newRow("room for the first key only") << quint64(30);
  // OldStore has 57 bytes, so the limit is 61. The new store in the same layout needs 68, of which
  // the last line starts after 52: the write breaks off inside that line.
  QTest::newRow("room for all but the last line") << quint64(OldStore.size() + 4);
}

void tst_SettingsStore::fullDiskWritesAllKeysOrNone() {
  QFETCH(quint64, room);
  const testsupport::ScratchHome home;
  const QString store = home.configHome() + "/app/app.ini";
  QDir().mkpath(home.configHome() + "/app");
  testsupport::writeFile(store, OldStore);
  {
    // Set only after the old store is written, and confined to this block so that it covers the
    // save alone.
    const testsupport::FileSizeLimit limit(room);
    QVERIFY_THROWS_EXCEPTION(Failure, SaveSettings("app", "Settings", Placement));
  }
  QCOMPARE(testsupport::readFile(store), OldStore);
  // Hidden files are listed too, so a temporary file left behind by the failed save is noticed.
  QCOMPARE(QDir(home.configHome() + "/app").entryList(QDir::Files | QDir::Hidden), QStringList{"app.ini"});
}

void tst_SettingsStore::realFullDiskWritesAllKeysOrNone_data() {
  QTest::addColumn<quint64>("room");
  QTest::addColumn<bool>("written");
  QTest::newRow("0 KB free: the old store stays") << quint64(0) << false;
  QTest::newRow("4 KB free: all four keys") << quint64(4096) << true;
}

void tst_SettingsStore::realFullDiskWritesAllKeysOrNone() {
  QFETCH(quint64, room);
  QFETCH(bool, written);
  const testsupport::ScratchHome home;
  const testsupport::FullDisk disk;
  if (!disk.isThere()) QSKIP(qPrintable(disk.why()));
  // From here on the store is looked for on the small disk and no longer in the scratch home.
  qputenv("XDG_CONFIG_HOME", disk.path().toLocal8Bit());
  const QString store = disk.path() + "/app/app.ini";
  QDir().mkpath(disk.path() + "/app");
  testsupport::writeFile(store, OldStore);
  // Comes after the old store is written, as that file needs space of its own.
  disk.fill(room);
  // A flag instead of QVERIFY_THROWS_EXCEPTION, because one row expects the save to succeed.
  bool failed = false;
  try {
    SaveSettings("app", "Settings", Placement);
  } catch (const Failure &failure) {
    failed = true;
    QVERIFY2(failure.description().contains(QStringLiteral(u"空き容量がありません")), qPrintable(failure.description()));
  }
  QCOMPARE(failed, !written);
  const QStringList old{"1", "2", "3", "4"};
  QCOMPARE(stored("app"), written ? Written : old);
  QCOMPARE(QDir(disk.path() + "/app").entryList(QDir::Files | QDir::Hidden), QStringList{"app.ini"});
}

void tst_SettingsStore::unparseableStoreIsNoFailure_data() {
  QTest::addColumn<QByteArray>("before");
  // The mark stands directly before the section name, so the first line does not begin with a
  // bracket.
  QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Settings]\nMainLeft=1\nMainTop=2\n");
  QTest::newRow("a line without =") << QByteArray("[Settings]\nMainLeft=1\njust words\nMainTop=2\n");
  QTest::newRow("binary garbage") << QByteArray::fromHex("00ff13fe5b5d3d0a0d0a9c22f0e1");
}

void tst_SettingsStore::unparseableStoreIsNoFailure() {
  QFETCH(QByteArray, before);
  const testsupport::ScratchHome home;
  QDir().mkpath(home.configHome() + "/app");
  testsupport::writeFile(home.configHome() + "/app/app.ini", before);
  // An exception here would fail the test. Only the four saved keys are checked afterwards, not
  // what becomes of the earlier content.
  SaveSettings("app", "Settings", Placement);
  QCOMPARE(stored("app"), Written);
}

void tst_SettingsStore::storeKeepsEveryOtherByte_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("after");
  QTest::addColumn<bool>("throughALink");
  const QByteArray shiftJis = "; \x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x52\x83\x81\x83\x93\x83\x67\n";
  const QByteArray crlfBefore = "[Settings]\r\nMainLeft=1\r\nMainTop=2\r\nMainWidth=3\r\nMainHeight=4\r\n";
  const QByteArray crlfAfter = "[Settings]\r\nMainLeft=1845\r\nMainTop=675\r\nMainWidth=4515\r\nMainHeight=3330\r\n";
  const QByteArray lfAfter = "[Settings]\nMainLeft=1845\nMainTop=675\nMainWidth=4515\nMainHeight=3330\n";
  QTest::newRow("a comment in Shift_JIS") << shiftJis + OldStore << shiftJis + lfAfter << false;
  QTest::newRow("a byte-order mark") << "\xEF\xBB\xBF" + OldStore << "\xEF\xBB\xBF" + lfAfter << false;
  QTest::newRow("CR LF lines") << crlfBefore << crlfAfter << false;
  QTest::newRow("CR LF lines, keys added")
      << QByteArray("; mine\r\n[Settings]\r\nMainLeft=1\r\n")
      << QByteArray("; mine\r\n[Settings]\r\nMainLeft=1845\r\nMainTop=675\r\nMainWidth=4515\r\nMainHeight=3330\r\n")
      << false;
  QTest::newRow("Shift_JIS and CR LF, through a link") << shiftJis + crlfBefore << shiftJis + crlfAfter << true;
}

void tst_SettingsStore::storeKeepsEveryOtherByte() {
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, after);
  QFETCH(bool, throughALink);
  const testsupport::ScratchHome home;
  const QString path = settingsFilePath("app"), target = home.configHome() + "/elsewhere/app.ini";
  QDir().mkpath(home.configHome() + "/app");
  QDir().mkpath(home.configHome() + "/elsewhere");
  testsupport::writeFile(throughALink ? target : path, before);
  if (throughALink) QVERIFY(QFile::link(target, path));
  SaveSettings("app", "Settings", Placement);
  QCOMPARE(QFileInfo(path).isSymLink(), throughALink);
  QCOMPARE(testsupport::readFile(throughALink ? target : path), after);
  QCOMPARE(stored("app"), Written);
}

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
