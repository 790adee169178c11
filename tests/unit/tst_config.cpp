// The configuration files and the tool that sets the password.

#include "config/Config.h"
#include "tests/support/TestSupport.h"
#include "toolkit/files/BaseDirectories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <tuple>
#include <vector>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <csignal>
#include <poll.h>
#include <pwd.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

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
  void passwordToolTakesOnlyWhatTheWindowCanType_data();
  void passwordToolTakesOnlyWhatTheWindowCanType();
  void passwordToolKeepsEveryOtherByte_data();
  void passwordToolKeepsEveryOtherByte();
  void baseFoldersFollowTheRules_data();
  void baseFoldersFollowTheRules();
  void passwordToolIgnoresARelativeConfigHome();
  void passwordPromptGivesTheEchoBack_data();
  void passwordPromptGivesTheEchoBack();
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
  if (before >= 0 && !(before & S_IWUSR) && ::geteuid() != 0) {
    // Only root writes a file its owner may only read: a user is told why, and it stays.
    QByteArray said;
    QCOMPARE(runPasswordTool("n3w secret\n", &said), 1);
    QVERIFY2(QString::fromUtf8(said).contains(u"許可されていません"_s), said.constData());
    QCOMPARE(modeOf(path), before);
    QVERIFY(!Config::load().passwordMatches(u"n3w secret"_s));
    return;
  }
  QCOMPARE(runPasswordTool("n3w secret\n"), 0);
  QCOMPARE(modeOf(path), after);
  QVERIFY(Config::load().passwordMatches(u"n3w secret"_s));
}

void tst_Config::passwordToolTakesOnlyWhatTheWindowCanType_data() {
  QTest::addColumn<QByteArray>("password");
  QTest::addColumn<QString>("reason");  // empty: set
  QTest::newRow("32767 characters, what the box takes") << QByteArray(32767, 'a') << QString();
  QTest::newRow("32766 and one of two UTF-16 units") << QByteArray(32765, 'a') + "\xF0\x9F\x94\x91" << QString();
  QTest::newRow("Japanese and accents") << u"パスワード pässword ﾛｸﾞｵﾝ"_s.toUtf8() << QString();
  QTest::newRow("32768 characters") << QByteArray(32768, 'a') << u"長すぎます（32768 文字"_s;
  QTest::newRow("32766 and one of two UTF-16 units too many")
      << QByteArray(32766, 'a') + "\xF0\x9F\x94\x91" << u"長すぎます（32768 文字"_s;
  QTest::newRow("Latin-1 bytes") << QByteArray("caf\xE9") << u"UTF-8 の文字として読めない"_s;
  QTest::newRow("a lone UTF-8 continuation byte") << QByteArray("ab\x80") << u"UTF-8 の文字として読めない"_s;
  QTest::newRow("an overlong UTF-8 form") << QByteArray("a\xC0\xAF") << u"UTF-8 の文字として読めない"_s;
  QTest::newRow("a NUL byte") << QByteArray("open\0sesame", 11) << u"制御文字（U+0000）"_s;
  QTest::newRow("an escape byte") << QByteArray("open\x1B[Asesame") << u"制御文字（U+001B）"_s;
  QTest::newRow("a carriage return inside") << QByteArray("open\rsesame") << u"制御文字（U+000D）"_s;
  QTest::newRow("DEL") << QByteArray("open\x7F") << u"制御文字（U+007F）"_s;
  QTest::newRow("a C1 control in UTF-8") << QByteArray("open\xC2\x85") << u"制御文字（U+0085）"_s;
}

void tst_Config::passwordToolTakesOnlyWhatTheWindowCanType() {
  QFETCH(QByteArray, password);
  QFETCH(QString, reason);
  const testsupport::ScratchHome home;
  const QByteArray before = "; mine\n[SignIn]\nPasswordHash=\"" + testsupport::hashOf(u"old"_s).toLatin1() + "\"\n";
  home.writeConfig(QString::fromUtf8(before));
  QByteArray output;
  const int code = runPasswordTool(password + "\n", &output);
  if (reason.isEmpty()) {
    QCOMPARE(code, 0);
    QVERIFY(Config::load().passwordMatches(QString::fromUtf8(password)));
    return;
  }
  QCOMPARE(code, 1);
  QVERIFY2(output.contains(u"ログオン画面で入力できないため、設定できません。パスワードは変更されていません。"_s.toUtf8()),
           output.constData());
  QVERIFY2(output.contains((u"理由: "_s + reason).toUtf8()), output.constData());
  QCOMPARE(testsupport::readFile(Config::userFilePath()), before);
}

void tst_Config::passwordToolKeepsEveryOtherByte_data() {
  QTest::addColumn<QByteArray>("before");  // its hash line is "PasswordHash=old"
  QTest::addColumn<bool>("throughALink");
  const QByteArray shiftJis = "; \x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x52\x83\x81\x83\x93\x83\x67\n";
  const QByteArray crlf = "[Launcher]\r\nHomePage=http://127.0.0.1:9/\r\n[SignIn]\r\nPasswordHash=old\r\n";
  QTest::newRow("a comment in Shift_JIS") << shiftJis + "[SignIn]\nPasswordHash=old\n" << false;
  QTest::newRow("a byte-order mark") << QByteArray("\xEF\xBB\xBF[SignIn]\nPasswordHash=old\n") << false;
  QTest::newRow("CR LF lines") << crlf << false;
  QTest::newRow("CR LF lines and Shift_JIS, through a link") << shiftJis + crlf << true;
}

void tst_Config::passwordToolKeepsEveryOtherByte() {
  QFETCH(QByteArray, before);
  QFETCH(bool, throughALink);
  const testsupport::ScratchHome home;
  const QString path = Config::userFilePath(), target = home.configHome() + u"/elsewhere/mine.ini"_s;
  QDir().mkpath(QFileInfo(path).path());
  QDir().mkpath(QFileInfo(target).path());
  testsupport::writeFile(throughALink ? target : path, before);
  if (throughALink) QVERIFY(QFile::link(target, path));
  QCOMPARE(runPasswordTool("n3w secret\n"), 0);
  QCOMPARE(QFileInfo(path).isSymLink(), throughALink);
  const QByteArray after = testsupport::readFile(throughALink ? target : path);
  // The hash line is the one changed, its line end kept.
  const qsizetype at = after.indexOf("PasswordHash=\"$argon2id$");
  QVERIFY2(at >= 0, after.constData());
  const qsizetype end = after.indexOf('"', at + 15) + 1;
  QCOMPARE(QByteArray(after).replace(at, end - at, "PasswordHash=old"), before);
  QVERIFY(Config::load().passwordMatches(u"n3w secret"_s));
}

namespace {
// Puts the variables back as they were when it goes.
class SavedEnvironment {
 public:
  explicit SavedEnvironment(std::initializer_list<const char *> names) {
    for (const char *name : names) saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
  }
  ~SavedEnvironment() {
    for (const auto &[name, set, value] : saved_)
      if (set) qputenv(name, value);
      else qunsetenv(name);
  }

 private:
  std::vector<std::tuple<const char *, bool, QByteArray>> saved_;
};
}  // namespace

void tst_Config::baseFoldersFollowTheRules_data() {
  QTest::addColumn<std::optional<QByteArray>>("configHome");  // nothing: unset
  QTest::addColumn<std::optional<QByteArray>>("home");
  QTest::addColumn<QString>("folder");  // of brenlowtool/config.ini; "~": the password database's home
  using V = std::optional<QByteArray>;
  QTest::newRow("an absolute config home") << V("/srv/conf") << V("/srv/home") << u"/srv/conf"_s;
  QTest::newRow("a relative config home is ignored") << V("conf") << V("/srv/home") << u"/srv/home/.config"_s;
  QTest::newRow("a dot-relative config home is ignored") << V("./conf") << V("/srv/home") << u"/srv/home/.config"_s;
  QTest::newRow("an empty config home is ignored") << V("") << V("/srv/home") << u"/srv/home/.config"_s;
  QTest::newRow("no HOME: the password database's") << V() << V() << u"~/.config"_s;
  QTest::newRow("an empty HOME: the password database's") << V() << V("") << u"~/.config"_s;
  QTest::newRow("a relative HOME: the password database's") << V("conf") << V("home") << u"~/.config"_s;
}

void tst_Config::baseFoldersFollowTheRules() {
  QFETCH(std::optional<QByteArray>, configHome);
  QFETCH(std::optional<QByteArray>, home);
  QFETCH(QString, folder);
  const SavedEnvironment saved{"XDG_CONFIG_HOME", "HOME"};
  for (const auto &[name, value] : {std::pair{"XDG_CONFIG_HOME", configHome}, std::pair{"HOME", home}})
    if (value) qputenv(name, *value);
    else qunsetenv(name);
  toolkit::settleBaseDirectories();
  if (folder.startsWith(u'~')) folder.replace(0, 1, QFile::decodeName(::getpwuid(::getuid())->pw_dir));
  QCOMPARE(Config::userFilePath(), folder + u"/brenlowtool/config.ini"_s);
}

void tst_Config::passwordToolIgnoresARelativeConfigHome() {
  const QTemporaryDir home, current;
  const SavedEnvironment saved{"XDG_CONFIG_HOME", "HOME"};
  qputenv("XDG_CONFIG_HOME", "conf");
  qputenv("HOME", QFile::encodeName(home.path()));
  QProcess tool;
  tool.setProgram(QCoreApplication::applicationDirPath() + u"/brenlowtool-passwd"_s);
  tool.setWorkingDirectory(current.path());
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start();
  tool.write("n3w secret\n");
  tool.closeWriteChannel();
  QVERIFY(tool.waitForFinished(30000));
  QCOMPARE(tool.exitCode(), 0);
  QVERIFY(QFileInfo(home.path() + u"/.config/brenlowtool/config.ini"_s).isFile());
  QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

namespace {
// Reads what the terminal shows until `wanted` appears (or 20 s pass).
bool waitForText(int terminal, QByteArray &seen, const QByteArray &wanted) {
  QDeadlineTimer deadline(20000);
  while (!seen.contains(wanted)) {
    pollfd ready{terminal, POLLIN, 0};
    if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0) return false;
    char bytes[256];
    const ssize_t got = ::read(terminal, bytes, sizeof bytes);
    if (got <= 0) return false;
    seen.append(bytes, got);
  }
  return true;
}
}  // namespace

void tst_Config::passwordPromptGivesTheEchoBack_data() {
  QTest::addColumn<QByteArray>("typedFirst");  // before the second prompt; empty: at the first
  QTest::addColumn<int>("signal");             // 0: Ctrl+C typed
  QTest::newRow("Ctrl+C at the first prompt") << QByteArray() << 0;
  QTest::newRow("Ctrl+C at the second prompt") << QByteArray("n3w secret\r") << 0;
  QTest::newRow("SIGTERM at the first prompt") << QByteArray() << int(SIGTERM);
  QTest::newRow("the terminal hung up at the first prompt") << QByteArray() << int(SIGHUP);
}

void tst_Config::passwordPromptGivesTheEchoBack() {
  QFETCH(QByteArray, typedFirst);
  QFETCH(int, signal);
  const testsupport::ScratchHome home;
  const QByteArray program = QFile::encodeName(QCoreApplication::applicationDirPath() + u"/brenlowtool-passwd"_s);
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  QVERIFY(child >= 0);
  if (child == 0) {
    ::execl(program.constData(), program.constData(), static_cast<char *>(nullptr));
    ::_exit(127);
  }
  const auto closed = qScopeGuard([terminal] { ::close(terminal); });
  QByteArray seen;
  QVERIFY2(waitForText(terminal, seen, u"新しいパスワード: "_s.toUtf8()), seen.constData());
  if (!typedFirst.isEmpty()) {
    QCOMPARE(::write(terminal, typedFirst.constData(), std::size_t(typedFirst.size())), ssize_t(typedFirst.size()));
    QVERIFY2(waitForText(terminal, seen, u"もう一度入力してください: "_s.toUtf8()), seen.constData());
  }
  termios during{};
  QCOMPARE(::tcgetattr(terminal, &during), 0);
  QVERIFY(!(during.c_lflag & ECHO));
  if (signal) ::kill(child, signal);
  else QCOMPARE(::write(terminal, "\x03", 1), ssize_t(1));
  int status = 0;
  QCOMPARE(::waitpid(child, &status, 0), child);
  // Ended by the signal, as without the prompt, and with the echo back.
  QVERIFY(WIFSIGNALED(status));
  QCOMPARE(WTERMSIG(status), signal ? signal : SIGINT);
  termios after{};
  QCOMPARE(::tcgetattr(terminal, &after), 0);
  QVERIFY(after.c_lflag & ECHO);
  QVERIFY(!QFile::exists(Config::userFilePath()));
}

QTEST_GUILESS_MAIN(tst_Config)
#include "tst_config.moc"
