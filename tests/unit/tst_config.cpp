// The configuration files and the tool that sets the password.

#include "texts/Config.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <functional>
#include <sys/stat.h>

using texts::Config;
using namespace Qt::StringLiterals;

namespace {
int modeOf(const QString &path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
}  // namespace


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
  void unreadableUserFileLetsNobodyIn_data();
  void unreadableUserFileLetsNobodyIn();
  void passwordToolWritesOnlyAHash();
  void passwordToolRefusesAnEmptyPassword();
  void passwordToolOnAFullDiskKeepsTheOldFile_data();
  void passwordToolOnAFullDiskKeepsTheOldFile();
  void passwordToolKeepsTheHashToTheUser_data();
  void passwordToolKeepsTheHashToTheUser();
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

void tst_Config::unreadableUserFileLetsNobodyIn_data() { testsupport::addUnreadableRows(); }

void tst_Config::unreadableUserFileLetsNobodyIn() {
  QFETCH(testsupport::Unreadable, entry);
  const testsupport::ScratchHome home;
  const QString folder = QFileInfo(Config::userFilePath()).path();
  QDir().mkpath(folder);
  testsupport::letOthersIn({home.configHome(), folder});
  entry.put(Config::userFilePath());
  const Config config = [] {
    const testsupport::AsOrdinaryUser user;
    return Config::load();
  }();
  QVERIFY(config.unreadableUserFile());
  QCOMPARE(config.unreadableUserFile()->file, Config::userFilePath());
  QVERIFY2(config.unreadableUserFile()->reason.contains(entry.reason), qPrintable(config.unreadableUserFile()->reason));
  // The shipped file's password does not stand in for the user's.
  QVERIFY(!config.hasPasswordHash());
  QVERIFY(!config.passwordMatches(u"opensesame"_s));
}

namespace {
// Runs the tool on `input`; with a size limit, no file it writes may grow beyond it.
int runPasswordTool(const QByteArray &input, QByteArray *output = nullptr, std::optional<quint64> sizeLimit = {}) {
  QProcess tool;
  tool.setProgram(QCoreApplication::applicationDirPath() + u"/brenlowtool-passwd"_s);
  if (sizeLimit) tool.setChildProcessModifier([limit = *sizeLimit] { testsupport::FileSizeLimit::applyInChild(limit); });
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

void tst_Config::passwordToolOnAFullDiskKeepsTheOldFile_data() {
  QTest::addColumn<QByteArray>("before");  // empty: no file yet
  QTest::addColumn<quint64>("room");       // bytes a file may grow to
  const QByteArray old = "; mine\n[SignIn]\nPasswordHash=\"" + testsupport::hashOf(u"old"_s).toLatin1() + "\"\n";
  QTest::newRow("no room at all, no file yet") << QByteArray() << quint64(0);
  QTest::newRow("no room at all, a file before") << old << quint64(0);
  QTest::newRow("room for part of it, a file before") << old << quint64(60);
}

void tst_Config::passwordToolOnAFullDiskKeepsTheOldFile() {
  QFETCH(QByteArray, before);
  QFETCH(quint64, room);
  const testsupport::ScratchHome home;
  const QString path = Config::userFilePath();
  if (!before.isEmpty()) home.writeConfig(QString::fromUtf8(before));
  QByteArray output;
  QCOMPARE(runPasswordTool("n3w secret\n", &output, room), 1);
  QVERIFY2(output.contains(u"に書き込めません。パスワードは変更されていません。"_s.toUtf8()), output.constData());
  QVERIFY2(output.contains(u"理由: ファイルが大きすぎます"_s.toUtf8()), output.constData());
  QCOMPARE(QFile::exists(path), !before.isEmpty());
  QCOMPARE(testsupport::readFile(path), before);
  // No half-written file beside it either.
  QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
           before.isEmpty() ? QStringList{} : QStringList{u"config.ini"_s});
  QCOMPARE(Config::load().passwordMatches(u"old"_s), !before.isEmpty());
}

void tst_Config::passwordToolKeepsTheHashToTheUser_data() {
  QTest::addColumn<int>("before");  // the file's mode before; -1: no file
  QTest::addColumn<int>("after");
  QTest::newRow("a new file is the user's alone") << -1 << 0600;
  QTest::newRow("a file others may read becomes the user's alone") << 0644 << 0600;
  QTest::newRow("a file the group may read becomes the user's alone") << 0640 << 0600;
  QTest::newRow("a stricter file keeps its mode") << 0400 << 0400;
}

void tst_Config::passwordToolKeepsTheHashToTheUser() {
  QFETCH(int, before);
  QFETCH(int, after);
  const testsupport::ScratchHome home;
  const QString path = Config::userFilePath();
  if (before >= 0) {
    home.writeConfig(u"[Launcher]\nHomePage=http://127.0.0.1:9/\n"_s);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(before)), 0);
  }
  QCOMPARE(runPasswordTool("n3w secret\n"), 0);
  QCOMPARE(modeOf(path), after);
  QVERIFY(Config::load().passwordMatches(u"n3w secret"_s));
}

QTEST_GUILESS_MAIN(tst_Config)
#include "tst_config.moc"
