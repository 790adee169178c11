// The launcher: its placement round trip, its shutdown walk and its six commands.

#include "app/Module1.h"
#include "config/Config.h"
#include "forms/frmBrowser.h"
#include "forms/frmMain.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Failure.h"
#include "toolkit/files/SettingsStore.h"
#include "toolkit/running/ProgramStarter.h"
#include "toolkit/running/QuitRequests.h"
#include "toolkit/web/WebBrowserScripted.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/Window.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <functional>

using namespace Qt::StringLiterals;
using toolkit::GetSetting;

namespace {

const QString App = u"brenlowtool"_s;
// The order matches placementOf(), so that the two lists compare item by item and Keys.indexOf()
// finds a key's place in either.
const QStringList Keys = {u"MainLeft"_s, u"MainTop"_s, u"MainWidth"_s, u"MainHeight"_s};

// The default `absent` tells a key that was never written from one stored empty.
QStringList storedPlacement() {
  QStringList texts;
  for (const QString &key : Keys) texts << GetSetting(App, u"Settings"_s, key, u"absent"_s);
  return texts;
}

// Gives the placement in twips, in the text form the store uses, so that it can be compared with
// storedPlacement() directly.
QStringList placementOf(frmMain &window) {
  return {toolkit::singleToText(float(window.left())), toolkit::singleToText(float(window.top())),
          toolkit::singleToText(float(window.width())), toolkit::singleToText(float(window.height()))};
}

QPushButton *button(frmMain &window, const char *name) {
  return window.frame()->findChild<QPushButton *>(QLatin1String(name));
}

// Stands in for starting a real program. The log lies with the test, because setCurrent() takes
// the starter over and the test keeps no handle on it.
class RecordingStarter : public toolkit::ProgramStarter {
 public:
  explicit RecordingStarter(QList<QStringList> &calls, bool fail) : calls_(calls), fail_(fail) {}
  void start(const QString &program, const QStringList &arguments) override {
    // Thrown before the append, so a failed start leaves no entry in the log.
    if (fail_) throw toolkit::Failure(toolkit::err::FileNotFound, u"missing"_s);
    calls_.append(QStringList{program} + arguments);
  }

 private:
  QList<QStringList> &calls_;
  bool fail_;
};

// How the world outside asks the program to end.
using Request = std::function<void()>;

}  // namespace

Q_DECLARE_METATYPE(toolkit::WindowState)
Q_DECLARE_METATYPE(Request)

class tst_Launcher : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Browser windows get the scripted stand-in: these tests are about the launcher.
  void init();
  void cleanup();
  void firstRunOpensAtTheDefaults();
  void closeBoxStoresThePlacementForTheNextRun();
  void closingWritesThePlacementUnlessMinimisedOrEnded_data();
  void closingWritesThePlacementUnlessMinimisedOrEnded();
  void storedValuesAreAppliedOrFallBack_data();
  void storedValuesAreAppliedOrFallBack();
  void titleBarOutOfReachComesOntoTheScreen_data();
  void titleBarOutOfReachComesOntoTheScreen();
  void closingUnloadsOtherWindowsFirstThenWrites();
  void browserButtonOpensTheMakersHomePage();
  void unwritableStoreIsToldAndNothingCrashes();
  void fullDiskKeepsTheOldStoreAndSaysSo_data();
  void fullDiskKeepsTheOldStoreAndSaysSo();
  void realFullDiskWritesAllFourOrSaysSo_data();
  void realFullDiskWritesAllFourOrSaysSo();
  void unparseableStoreGetsAllFourQuietly_data();
  void unparseableStoreGetsAllFourQuietly();
  void requestsFromOutsideEndAsTheCloseBoxDoes_data();
  void requestsFromOutsideEndAsTheCloseBoxDoes();
  void calculatorStartsThroughTheStarter_data();
  void calculatorStartsThroughTheStarter();
  void focusedButtonIsPressedByTheKeyboard_data();
  void focusedButtonIsPressedByTheKeyboard();
  void modalWindowsBlockTheLauncher_data();
  void modalWindowsBlockTheLauncher();
  void statusBarShowsStatusDateAndTime();
  void resizingMovesOnlyTheStatusBar();

 private:
  // Puts bytes where the store is kept; its path.
  static QString writeStore(const QByteArray &bytes);
  // Moves and resizes the launcher, then closes it by its close box with `seen` watching for
  // a message; the placement it had.
  QStringList closeMoved(testsupport::BoxSeen &seen);

  toolkit::ScriptedWebEngine engine_;
  const testsupport::ScopedWebEngine engineInPlace_{&engine_};
  std::optional<testsupport::ProgramRun> run_;
  std::unique_ptr<testsupport::ScratchHome> home_;
  std::optional<testsupport::ScopedConfig> config_;
  std::unique_ptr<frmMain> launcher_;
};

void tst_Launcher::init() {
  run_.emplace();
  home_ = std::make_unique<testsupport::ScratchHome>();
  config_.emplace();
  launcher_ = std::make_unique<frmMain>();
}

void tst_Launcher::cleanup() {
  run_.reset();
  launcher_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  config_.reset();
  home_.reset();
}

void tst_Launcher::firstRunOpensAtTheDefaults() {
  launcher_->show();
  QCOMPARE(placementOf(*launcher_), (QStringList{"1000", "1000", "6500", "6500"}));
  QVERIFY(launcher_->frame()->isVisible());
  QCOMPARE(launcher_->caption(), App);
}

void tst_Launcher::closeBoxStoresThePlacementForTheNextRun() {
  launcher_->show();
  // As the user would through the window manager: move and resize the frame.
  launcher_->frame()->move(123, 45);
  launcher_->frame()->resize(301, 222);
  const QStringList expected = placementOf(*launcher_);
  // 123 pixels at 15 twips each are 1845.
  QCOMPARE(expected.at(0), u"1845"_s);  // whole twips as plain digits
  launcher_->frame()->close();
  QVERIFY(!launcher_->isLoaded());
  QCOMPARE(storedPlacement(), expected);

  // A second launcher stands for the next run, reading what the first one stored.
  frmMain next;
  next.show();
  QCOMPARE(placementOf(next), expected);
  QCOMPARE(next.frame()->pos(), QPoint(123, 45));
  QCOMPARE(next.frame()->size(), QSize(301, 222));
  next.frame()->close();
  // Storing an unmoved window again gives the same four texts: the placement does not creep from
  // run to run.
  QCOMPARE(storedPlacement(), expected);
}

void tst_Launcher::closingWritesThePlacementUnlessMinimisedOrEnded_data() {
  QTest::addColumn<toolkit::WindowState>("state");
  QTest::addColumn<bool>("exitButton");
  QTest::addColumn<bool>("writes");
  QTest::newRow("normal close box writes") << toolkit::WindowState::Normal << false << true;
  QTest::newRow("maximised close box writes the maximised placement") << toolkit::WindowState::Maximized << false
                                                                      << true;
  QTest::newRow("minimised close box writes nothing") << toolkit::WindowState::Minimized << false << false;
  QTest::newRow("exit button writes nothing") << toolkit::WindowState::Normal << true << false;
}

void tst_Launcher::closingWritesThePlacementUnlessMinimisedOrEnded() {
  QFETCH(toolkit::WindowState, state);
  QFETCH(bool, exitButton);
  QFETCH(bool, writes);
  // Only one of the four keys is filled beforehand. A close that writes replaces it and adds the
  // rest; one that does not leaves exactly 30, absent, absent, absent.
  toolkit::SaveSetting(App, u"Settings"_s, u"MainLeft"_s, u"30"_s);
  launcher_->show();
  launcher_->frame()->move(300, 300);
  launcher_->setWindowState(state);
  // The window manager may take a moment to change the state, and the placement must be read after
  // it has.
  QTRY_COMPARE(launcher_->windowState(), state);
  const QStringList placement = placementOf(*launcher_);
  if (exitButton) {
    button(*launcher_, "Command1")->click();
    QVERIFY(toolkit::Program::hasEnded());
  } else {
    launcher_->frame()->close();
  }
  QVERIFY(!launcher_->isLoaded());
  QCOMPARE(storedPlacement(), writes ? placement : (QStringList{"30", "absent", "absent", "absent"}));
}

void tst_Launcher::storedValuesAreAppliedOrFallBack_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("expected");
  QTest::newRow("left off the screen, title bar in reach, is applied") << "MainLeft" << "-3000" << "-3000";
  QTest::newRow("top low on the screen, title bar in reach, is applied") << "MainTop" << "6000" << "6000";
  QTest::newRow("fraction is applied") << "MainLeft" << "1234.5" << "1234.5";
  QTest::newRow("left not a number") << "MainLeft" << "left" << "1000";
  QTest::newRow("top empty") << "MainTop" << "" << "1000";
  QTest::newRow("width negative") << "MainWidth" << "-100" << "6500";
  QTest::newRow("width beyond any screen") << "MainWidth" << "1e30" << "6500";
  QTest::newRow("height with units") << "MainHeight" << "6500twips" << "6500";
}

void tst_Launcher::storedValuesAreAppliedOrFallBack() {
  QFETCH(QString, key);
  QFETCH(QString, stored);
  QFETCH(QString, expected);
  // Before show(), which is when the launcher applies the store; the other three keys stay
  // missing.
  toolkit::SaveSetting(App, u"Settings"_s, key, stored);
  launcher_->show();
  QCOMPARE(placementOf(*launcher_).at(Keys.indexOf(key)), expected);
}

void tst_Launcher::titleBarOutOfReachComesOntoTheScreen_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("stored");
  QTest::newRow("far left") << "MainLeft" << "-30000";
  QTest::newRow("far below") << "MainTop" << "90000";
  QTest::newRow("above the top") << "MainTop" << "-3000";
}

void tst_Launcher::titleBarOutOfReachComesOntoTheScreen() {
  QFETCH(QString, key);
  QFETCH(QString, stored);
  toolkit::SaveSetting(App, u"Settings"_s, key, stored);
  launcher_->show();
  const QRect outer(int(launcher_->left() / 15), int(launcher_->top() / 15), int(launcher_->width() / 15),
                    int(launcher_->height() / 15));
  QCOMPARE(outer.size(), QSize(6500 / 15, 6500 / 15));
  QVERIFY2(QGuiApplication::primaryScreen()->availableGeometry().contains(outer),
           qPrintable(u"stands at %1, %2"_s.arg(outer.x()).arg(outer.y())));
}

void tst_Launcher::closingUnloadsOtherWindowsFirstThenWrites() {
  launcher_->show();
  // Which browser went (1 the first opened), and whether the placement was written by then.
  QList<std::pair<int, bool>> unloads;
  for (int opened = 1; opened <= 3; ++opened) {
    button(*launcher_, "Command3")->click();
    toolkit::Window *browser = toolkit::Forms().last();
    QVERIFY(dynamic_cast<frmBrowser *>(browser));
    // `opened` is captured by value, since each connection needs the number its own window had.
    connect(browser, &toolkit::Window::hiddenOrUnloaded, this, [&unloads, opened] {
      // The scratch home starts without a store, so the file's existence means that the placement
      // has been written.
      unloads.append({opened, QFile::exists(toolkit::settingsFilePath(App))});
    });
  }
  QCOMPARE(toolkit::Forms().count(), 4);
  launcher_->frame()->close();
  QVERIFY(toolkit::Forms().isEmpty());
  // The newest first, all before anything was written; then the placement was.
  QCOMPARE(unloads, (QList<std::pair<int, bool>>{{3, false}, {2, false}, {1, false}}));
  QCOMPARE(storedPlacement(), (QStringList{"1000", "1000", "6500", "6500"}));
}

void tst_Launcher::browserButtonOpensTheMakersHomePage() {
  // The toolbar's home page differs, so that the one handed over shows.
  home_->writeConfig(u"[Launcher]\nHomePage=http://127.0.0.1/maker\n[Browser]\nUserHomePage=http://127.0.0.1/user\n"_s);
  const testsupport::ScopedConfig asWritten;
  launcher_->show();
  for (int press = 1; press <= 3; ++press) button(*launcher_, "Command3")->click();
  const QList<toolkit::ScriptedWebView *> views = engine_.views();
  QCOMPARE(views.size(), 3);
  for (toolkit::ScriptedWebView *view : views)
    QCOMPARE(view->calls(), QStringList{u"load http://127.0.0.1/maker"_s});
  // Three windows of their own: closing one leaves the others and the launcher.
  QCOMPARE(toolkit::Forms().count(), 4);
  toolkit::Forms().at(2)->frame()->close();
  QCOMPARE(toolkit::Forms().count(), 3);
  QVERIFY(launcher_->isLoaded());
}

void tst_Launcher::unwritableStoreIsToldAndNothingCrashes() {
  // A folder where the store's file should be: every write fails, even as root.
  QVERIFY(QDir().mkpath(toolkit::settingsFilePath(App)));
  launcher_->show();
  testsupport::BoxSeen seen;
  // Armed before close(): the message box is modal, and close() does not return until it is
  // answered.
  testsupport::answerNextMessageBox(seen);
  launcher_->frame()->close();
  QVERIFY(seen.shown);
  QVERIFY(seen.text.contains(toolkit::settingsFilePath(App)));
  QVERIFY(!launcher_->isLoaded());
  QVERIFY(QFileInfo(toolkit::settingsFilePath(App)).isDir());
}

// In the layout of the old store below, the header takes 11 bytes and `MainLeft=1845` with its
// line end 14 more, 25 in all, so 30 breaks off within the MainTop line. `MainTop=675` brings it
// to 37 and a four-digit width to 52; a four-digit height would end at 68, so 60 breaks off within
// the last line.
void tst_Launcher::fullDiskKeepsTheOldStoreAndSaysSo_data() {
  QTest::addColumn<quint64>("room");  // bytes a file may grow to
  QTest::newRow("no room at all") << quint64(0);
  QTest::newRow("room for a line or two") << quint64(30);
  QTest::newRow("room for all but the last line") << quint64(60);
}

void tst_Launcher::fullDiskKeepsTheOldStoreAndSaysSo() {
  QFETCH(quint64, room);
  const QByteArray before = "[Settings]\nMainLeft=1\nMainTop=2\nMainWidth=3000\nMainHeight=4000\n";
  const QString store = writeStore(before);
  testsupport::BoxSeen seen;
  {
    // Lives in a block of its own, so the limit holds while the launcher closes and is gone for
    // the checks.
    const testsupport::FileSizeLimit limit(room);
    closeMoved(seen);
  }
  QVERIFY(seen.shown);
  QVERIFY2(seen.text.contains(store), qPrintable(seen.text));
  // Byte for byte the old text: a store cut short in the middle would show here.
  QCOMPARE(testsupport::readFile(store), before);
  // No half-written or temporary file, hidden ones included, may stay beside the store.
  QCOMPARE(QDir(QFileInfo(store).path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"brenlowtool.ini"_s});
}

// The folder is made first, as a fresh scratch home may not have it. The path is asked for at each
// call, so a test that changes XDG_CONFIG_HOME must do so before.
QString tst_Launcher::writeStore(const QByteArray &bytes) {
  const QString store = toolkit::settingsFilePath(App);
  QDir().mkpath(QFileInfo(store).path());
  testsupport::writeFile(store, bytes);
  return store;
}

QStringList tst_Launcher::closeMoved(testsupport::BoxSeen &seen) {
  launcher_->show();
  launcher_->frame()->move(123, 45);
  launcher_->frame()->resize(301, 222);
  // Taken while the window is still loaded; this is what a successful write must store.
  const QStringList placement = placementOf(*launcher_);
  testsupport::answerNextMessageBox(seen);
  launcher_->frame()->close();
  // QVERIFY cannot be used in a function that returns a value, as it expands to a bare return;
  // hence the hard stop.
  if (launcher_->isLoaded()) qFatal("the launcher stays loaded after its close box");
  return placement;
}

void tst_Launcher::realFullDiskWritesAllFourOrSaysSo_data() {
  QTest::addColumn<quint64>("room");
  QTest::addColumn<bool>("written");
  QTest::newRow("0 KB free: the old store stays, and the message says why") << quint64(0) << false;
  QTest::newRow("4 KB free: all four are written") << quint64(4096) << true;
}

void tst_Launcher::realFullDiskWritesAllFourOrSaysSo() {
  QFETCH(quint64, room);
  QFETCH(bool, written);
  const testsupport::FullDisk disk;
  // A real disk to fill cannot be had on every machine; where it is missing, the row is skipped
  // with the reason.
  if (!disk.isThere()) QSKIP(qPrintable(disk.why()));
  // From here the store's path lies on that disk. This must precede writeStore(), which asks for
  // the path.
  qputenv("XDG_CONFIG_HOME", disk.path().toLocal8Bit());
  const QByteArray before = "[Settings]\nMainLeft=1\nMainTop=2\nMainWidth=3000\nMainHeight=4000\n";
  const QString store = writeStore(before);
  // Filled only after the old store is there, so that `room` is what is left for the new one.
  disk.fill(room);
  testsupport::BoxSeen seen;
  const QStringList placement = closeMoved(seen);
  // A message exactly when nothing was written: neither a silent loss nor a needless warning.
  QCOMPARE(seen.shown, !written);
  if (written) {
    QCOMPARE(storedPlacement(), placement);
  } else {
    QVERIFY2(seen.text.contains(store) && seen.text.contains(u"空き容量がありません"_s), qPrintable(seen.text));
    QCOMPARE(testsupport::readFile(store), before);
  }
}

void tst_Launcher::unparseableStoreGetsAllFourQuietly_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Settings]\nMainLeft=1\nMainTop=2\n");
  QTest::newRow("a line without =") << QByteArray("[Settings]\nMainLeft=1\njust words\nMainTop=2\n");
  QTest::newRow("binary garbage") << QByteArray::fromHex("00ff13fe5b5d3d0a0d0a9c22f0e1");
}

void tst_Launcher::unparseableStoreGetsAllFourQuietly() {
  QFETCH(QByteArray, before);
  writeStore(before);
  testsupport::BoxSeen seen;
  const QStringList placement = closeMoved(seen);
  QVERIFY(!seen.shown);
  // The message stays away only because the write worked: all four values must be readable
  // afterwards, whatever the file held before.
  QCOMPARE(storedPlacement(), placement);
}

void tst_Launcher::requestsFromOutsideEndAsTheCloseBoxDoes_data() {
  QTest::addColumn<Request>("request");
  QTest::newRow("SIGTERM") << Request([] { std::raise(SIGTERM); });
  QTest::newRow("SIGINT") << Request([] { std::raise(SIGINT); });
  // What Qt does when the session manager ends the session.
  QTest::newRow("the session's quit") << Request([] {
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
  });
}

void tst_Launcher::requestsFromOutsideEndAsTheCloseBoxDoes() {
  QFETCH(Request, request);
  // As a program started from a terminal has them (a script's background job ignores SIGINT).
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  // Must exist before request() runs: under the default action just set, a signal would end the
  // test process. It is built after the two calls above, which would otherwise undo its handlers.
  toolkit::QuitRequests requests;
  connect(&requests, &toolkit::QuitRequests::requested, this, &Module1::CloseProgram);
  launcher_->show();
  launcher_->frame()->move(123, 45);
  launcher_->frame()->resize(301, 222);
  const QStringList expected = placementOf(*launcher_);
  // With a second window open, the request has to unload more than the launcher, as the close box
  // does.
  button(*launcher_, "Command3")->click();
  QCOMPARE(toolkit::Forms().count(), 2);
  request();
  // A signal's request comes through the event loop, so the unloading is waited for.
  QTRY_VERIFY(!launcher_->isLoaded());
  QVERIFY(toolkit::Forms().isEmpty());
  QVERIFY(!toolkit::Program::hasEnded());  // unloaded as by the close box, not ended at once
  QCOMPARE(storedPlacement(), expected);
}

// `configured` is split into a program and its arguments: quotes join `two words` into one item,
// and `;` is handed on like other words because no shell reads the line.
void tst_Launcher::calculatorStartsThroughTheStarter_data() {
  QTest::addColumn<QString>("configured");
  QTest::addColumn<bool>("fails");
  QTest::addColumn<QStringList>("started");
  QTest::newRow("configured with arguments")
      << "my-calc --mode \"two words\"" << false << QStringList{"my-calc", "--mode", "two words"};
  QTest::newRow("a shell line stays one program's arguments")
      << "calc ; rm -rf /tmp/x" << false << QStringList{"calc", ";", "rm", "-rf", "/tmp/x"};
  QTest::newRow("missing calculator") << "no-such-calculator" << true << QStringList{};
}

void tst_Launcher::calculatorStartsThroughTheStarter() {
  QFETCH(QString, configured);
  QFETCH(bool, fails);
  QFETCH(QStringList, started);
  home_->writeConfig(u"[Launcher]\nCalculator=%1\n"_s.arg(configured));
  const testsupport::ScopedConfig asWritten;
  QList<QStringList> calls;
  const testsupport::ScopedProgramStarter starter(std::make_unique<RecordingStarter>(calls, fails));
  launcher_->show();
  testsupport::BoxSeen seen[2];
  for (testsupport::BoxSeen &box : seen) {
    if (fails) testsupport::answerNextMessageBox(box);
    button(*launcher_, "Command2")->click();
  }
  if (fails) {
    for (const testsupport::BoxSeen &box : seen) {
      QVERIFY(box.shown);
      QVERIFY(box.text.contains(u"電卓"_s));
    }
    QVERIFY(calls.isEmpty());
  } else {
    QCOMPARE(calls, (QList<QStringList>{started, started}));
  }
  QVERIFY(launcher_->isLoaded());
  QVERIFY(launcher_->frame()->isVisible());
}

void tst_Launcher::focusedButtonIsPressedByTheKeyboard_data() {
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
  QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers();
  QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void tst_Launcher::focusedButtonIsPressedByTheKeyboard() {
  QFETCH(Qt::Key, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  home_->writeConfig(u"[Launcher]\nCalculator=my-calc\n"_s);
  const testsupport::ScopedConfig asWritten;
  QList<QStringList> calls;
  const testsupport::ScopedProgramStarter starter(std::make_unique<RecordingStarter>(calls, false));
  launcher_->show();
  QVERIFY(QTest::qWaitForWindowActive(launcher_->frame()));
  // Tab from 終　　了, the first button, to 電　　卓; the keys go through the window.
  QTRY_COMPARE(QApplication::focusWidget(), button(*launcher_, "Command1"));
  QTest::keyClick(launcher_->frame()->windowHandle(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), button(*launcher_, "Command2"));
  QTest::keyClick(launcher_->frame()->windowHandle(), key, modifiers);
  QCOMPARE(calls, QList<QStringList>{QStringList{u"my-calc"_s}});
  QVERIFY(!toolkit::Program::hasEnded());
}

void tst_Launcher::modalWindowsBlockTheLauncher_data() {
  QTest::addColumn<QString>("buttonName");
  QTest::newRow("memo") << "Command4";
  QTest::newRow("picture viewer") << "Command5";
  QTest::newRow("about") << "Command6";
}

void tst_Launcher::modalWindowsBlockTheLauncher() {
  QFETCH(QString, buttonName);
  launcher_->show();
  for (int press = 0; press < 2; ++press) {
    QWidget *modal = nullptr;
    bool ownerIsLauncher = false;
    int loadedWhileOpen = 0;
    // Set before the click, which blocks in the modal window's own event loop. The timer fires
    // inside that loop, notes what it finds and closes the window, which lets click() return.
    QTimer::singleShot(0, this, [&] {
      (void)QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; });
      if (!modal) return;
      ownerIsLauncher = modal->windowHandle()->transientParent() == launcher_->frame()->windowHandle();
      loadedWhileOpen = int(toolkit::Forms().count());
      modal->close();
    });
    button(*launcher_, buttonName.toLatin1().constData())->click();  // returns once it is closed
    QVERIFY(modal);
    QCOMPARE(modal->windowModality(), Qt::ApplicationModal);
    QVERIFY(ownerIsLauncher);
    QCOMPARE(loadedWhileOpen, 2);
    QCOMPARE(toolkit::Forms().count(), 1);  // closed means unloaded; the next press loads it afresh
  }
}

void tst_Launcher::statusBarShowsStatusDateAndTime() {
  launcher_->show();
  toolkit::StatusBar &bar = *launcher_->sbStatusBar;
  const QLocale locale = QLocale::system();
  QCOMPARE(bar.panelText(1), u"ｽﾃｰﾀｽ"_s);
  // Both sides are worked out again at each try, so a date or minute turning over between panel
  // and check does no harm.
  QTRY_COMPARE(bar.panelText(2), locale.toString(QDate::currentDate(), QLocale::ShortFormat));
  QTRY_COMPARE(bar.panelText(3), locale.toString(QTime::currentTime(), QLocale::ShortFormat));
  // 1440 twips at 15 to a pixel, 96 pixels, is the least width of a panel.
  for (QLabel *panel : bar.widget()->findChildren<QLabel *>()) QVERIFY(panel->width() >= 1440 / 15);

  // The clock keeps itself current: each tick shows the time and sleeps until just after the
  // shown text next changes. A tick of our own, so that no test waits up to a minute.
  auto *clock = bar.findChild<QTimer *>();
  QVERIFY(clock);
  QVERIFY(clock->isSingleShot());
  QVERIFY(clock->isActive());
  const bool seconds = locale.timeFormat(QLocale::ShortFormat).contains(u's');
  const QDateTime before = QDateTime::currentDateTime();
  // Emits the timer's signal through the meta-object, so the connected slot runs at once, without
  // the wait for the real tick.
  QVERIFY(QMetaObject::invokeMethod(clock, "timeout"));
  const qint64 span = before.msecsTo(QDateTime::currentDateTime());
  // What a moment during the tick would have given.
  const auto atSomeMoment = [&](const std::function<bool(const QDateTime &)> &gives) {
    // Both ends count: a tick that took 2 ms is tried at 0, 1 and 2 ms after `before`. Comparing
    // with a clock read afterwards would fail whenever a minute ended in between.
    for (qint64 ms = 0; ms <= span; ++ms)
      if (gives(before.addMSecs(ms))) return true;
    return false;
  };
  // Date and time must fit one and the same moment, or a change at midnight could pass half shown.
  QVERIFY2(atSomeMoment([&](const QDateTime &t) {
             return bar.panelText(2) == locale.toString(t.date(), QLocale::ShortFormat) &&
                    bar.panelText(3) == locale.toString(t.time(), QLocale::ShortFormat);
           }),
           qPrintable(bar.panelText(2) + u' ' + bar.panelText(3)));
  QVERIFY(clock->isActive());
  QVERIFY2(atSomeMoment([&](const QDateTime &t) {
             return clock->interval() == toolkit::msUntilNextChange(t.time(), seconds);
           }),
           qPrintable(QString::number(clock->interval())));
}

void tst_Launcher::resizingMovesOnlyTheStatusBar() {
  launcher_->show();
  QList<QRect> buttons;
  for (const char *name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6"})
    buttons << button(*launcher_, name)->geometry();
  QCOMPARE(buttons.at(0), QRect(8, 8, 73, 25));  // 120, 120, 1095, 375 twips
  QCOMPARE(buttons.at(5), QRect(160, 40, 65, 25));
  // 150 pixels is less than the sixth button's right edge at 160 + 65 = 225, so the buttons must
  // stay put even where the window no longer shows them.
  for (const QSize size : {QSize(500, 400), QSize(150, 120)}) {
    launcher_->frame()->resize(size);
    QWidget *bar = launcher_->sbStatusBar->widget();
    // The bar spans the client area's full width in its lowest 18 pixels. Its layout may follow
    // the resize through events, hence the retry.
    QTRY_COMPARE(bar->geometry(), QRect(0, launcher_->client()->height() - 18, launcher_->client()->width(), 18));
    QList<QRect> now;
    for (const char *name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6"})
      now << button(*launcher_, name)->geometry();
    QCOMPARE(now, buttons);
  }
}

QTEST_MAIN(tst_Launcher)
#include "tst_launcher.moc"
