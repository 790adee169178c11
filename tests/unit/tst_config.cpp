// The configuration files and the tool that sets the password.

#include "texts/Config.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using texts::Config;
using namespace Qt::StringLiterals;

class tst_Config : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void userKeysWinAndMissingOnesComeFromTheShippedFile();
  void valuesKeepQuotesCommasAndSemicolons();
  void relativeAddressesAreFilesBesideTheirConfig();
  void warmingIsOnUnlessTheFileTurnsItOff_data();
  void warmingIsOnUnlessTheFileTurnsItOff();
  void passwordComparisonIsExact_data();
  void passwordComparisonIsExact();
  void passwordToolWritesOnlyAHash();
  void passwordToolRefusesAnEmptyPassword();
};

void tst_Config::userKeysWinAndMissingOnesComeFromTheShippedFile() {
  const testsupport::ScratchHome home;
  home.writeConfig(u"[Launcher]\nHomePage=http://127.0.0.1:9/\n"_s);
  const Config config = Config::load();
  QCOMPARE(config.homePage(), u"http://127.0.0.1:9/"_s);
  // The shipped file beside the program has the shipped password's hash.
  QVERIFY(config.hasPasswordHash());
  QVERIFY(config.passwordMatches(u"opensesame"_s));
  // Out of the box the search button has a page to go to, one that shows without a network.
  const QUrl search(config.searchPage());
  QVERIFY2(search.isLocalFile() && QFileInfo(search.toLocalFile()).isFile(), qPrintable(config.searchPage()));
}

void tst_Config::valuesKeepQuotesCommasAndSemicolons() {
  const testsupport::ScratchHome home;
  home.writeConfig(u"; a comment\n[launcher]\n  calculator = my-calc --title \"a, b; c\"  \n# another\n"_s);
  QCOMPARE(Config::load().calculator(), (QStringList{"my-calc", "--title", "a, b; c"}));
}

void tst_Config::relativeAddressesAreFilesBesideTheirConfig() {
  const testsupport::ScratchHome home;
  home.writeConfig(u"[Browser]\nUserHomePage=pages/start.html\n"_s);
  QCOMPARE(Config::load().userHomePage(),
           QUrl::fromLocalFile(home.configHome() + u"/brenlowtool/pages/start.html"_s).toString());
}

void tst_Config::warmingIsOnUnlessTheFileTurnsItOff_data() {
  QTest::addColumn<QString>("browserSection");
  QTest::addColumn<bool>("warmUp");
  QTest::newRow("no key: the shipped file's true") << u"SearchPage=\n"_s << true;
  QTest::newRow("true") << u"WarmUp=true\n"_s << true;
  QTest::newRow("false") << u"WarmUp=false\n"_s << false;
  QTest::newRow("no, in capitals and blanks") << u"WarmUp =  NO \n"_s << false;
  QTest::newRow("off") << u"WarmUp=off\n"_s << false;
  QTest::newRow("0") << u"WarmUp=0\n"_s << false;
  QTest::newRow("empty: not a word that turns it off") << u"WarmUp=\n"_s << true;
}

void tst_Config::warmingIsOnUnlessTheFileTurnsItOff() {
  QFETCH(QString, browserSection);
  QFETCH(bool, warmUp);
  const testsupport::ScratchHome home;
  home.writeConfig(u"[Browser]\n"_s + browserSection);
  QCOMPARE(Config::load().warmUp(), warmUp);
}

void tst_Config::passwordComparisonIsExact_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("exact") << u"pässword ﾛｸﾞｵﾝ"_s << true;
  QTest::newRow("case differs") << u"Pässword ﾛｸﾞｵﾝ"_s << false;
  QTest::newRow("trailing blank") << u"pässword ﾛｸﾞｵﾝ "_s << false;
  QTest::newRow("empty") << QString() << false;
}

void tst_Config::passwordComparisonIsExact() {
  QFETCH(QString, typed);
  QFETCH(bool, accepted);
  const testsupport::ScratchHome home;
  home.writeConfig(u"[SignIn]\nPasswordHash=%1\n"_s.arg(testsupport::hashOf(u"pässword ﾛｸﾞｵﾝ"_s)));
  QCOMPARE(Config::load().passwordMatches(typed), accepted);
}

namespace {
int runPasswordTool(const QByteArray &input, QByteArray *output = nullptr) {
  QProcess tool;
  tool.setProgram(QCoreApplication::applicationDirPath() + u"/brenlowtool-passwd"_s);
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start();
  tool.write(input);
  tool.closeWriteChannel();
  if (!tool.waitForFinished(30000)) return -1;
  if (output) *output = tool.readAll();
  return tool.exitCode();
}
}  // namespace

void tst_Config::passwordToolWritesOnlyAHash() {
  const testsupport::ScratchHome home;
  home.writeConfig(u"; keep this comment\n[Launcher]\nHomePage=http://127.0.0.1:9/\n"_s);
  QByteArray output;
  QCOMPARE(runPasswordTool("n3w secret\n", &output), 0);
  QFile file(Config::userFilePath());
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  QVERIFY(!text.contains("n3w secret"));
  QVERIFY(!output.contains("n3w secret"));
  QVERIFY(text.contains("; keep this comment"));
  const Config config = Config::load();
  QVERIFY(config.passwordMatches(u"n3w secret"_s));
  QVERIFY(!config.passwordMatches(u"opensesame"_s));
  QCOMPARE(config.homePage(), u"http://127.0.0.1:9/"_s);
}

void tst_Config::passwordToolRefusesAnEmptyPassword() {
  const testsupport::ScratchHome home;
  QVERIFY(runPasswordTool("\n") != 0);
  QVERIFY(runPasswordTool("") != 0);
  QVERIFY(!QFile::exists(Config::userFilePath()));
}

QTEST_GUILESS_MAIN(tst_Config)
#include "tst_config.moc"
