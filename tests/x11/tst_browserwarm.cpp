// Warming the real web engine while the launcher is idle: a browser window opened while the
// plugin still loads, or once the engine runs, shows its page; the setting turns warming
// off; quitting in the middle of it ends cleanly. The engine starts once per process, so
// each case runs in a process of its own (tests/CMakeLists.txt names them); run by hand,
// give one case's name.

#include "app/Module1.h"
#include "config/Config.h"
#include "forms/frmBrowser.h"
#include "forms/frmMain.h"
#include "tests/support/BrowserDriver.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/web/WebEngineLoader.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/Window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using testsupport::BrowserDriver;
using toolkit::WebEngineLoader;
using Stage = toolkit::WebEngineLoader::Stage;

namespace {

constexpr int LoadTimeout = 20000;

// Whether the web-engine plugin is mapped into this process.
bool pluginMapped() { return testsupport::readFile(u"/proc/self/maps"_s).contains("brenlowtool-webengine"); }

QPushButton *button(frmMain &launcher, const QString &name) {
  return launcher.frame()->findChild<QPushButton *>(name);
}

// The browser button, then the window it opened.
frmBrowser *pressBrowser(frmMain &launcher) {
  const qsizetype before = toolkit::Forms().size();
  button(launcher, u"Command3"_s)->click();
  if (toolkit::Forms().size() != before + 1) return nullptr;
  return dynamic_cast<frmBrowser *>(toolkit::Forms().last());
}

}  // namespace

class tst_BrowserWarm : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void windowOpenedWhileThePluginLoads();
  void windowOpenedOnceWarm();
  void settingOffLeavesThePluginUnloadedAtIdle();
  void exitButtonWhileThePluginLoads();
  void exitButtonOnceWarm();

 private:
  // Shows the launcher as Main does after signing in, warming as configured.
  frmMain &signedIn(const QString &config = {});
  // The window shows the shipped home page, and its address list holds it.
  void verifyHomePage(frmBrowser *window);

  std::unique_ptr<testsupport::ScratchHome> home_;
  std::optional<testsupport::ScopedConfig> config_;
  std::optional<testsupport::ProgramRun> run_;
};

void tst_BrowserWarm::init() {
  home_ = std::make_unique<testsupport::ScratchHome>();
  if (WebEngineLoader::stage() != Stage::Cold) QSKIP("the web engine was already loaded here: one case per process");
}

void tst_BrowserWarm::cleanup() {
  testsupport::unloadAllWindows();
  Module1::Shutdown();
  run_.reset();
  config_.reset();
  home_.reset();
}

frmMain &tst_BrowserWarm::signedIn(const QString &config) {
  if (!config.isEmpty()) home_->writeConfig(config);
  config_.emplace();
  run_.emplace();
  Module1::MainFormInstance = std::make_unique<frmMain>();
  Module1::MainFormInstance->show();
  Module1::WarmUpWebEngine();
  return *Module1::MainFormInstance;
}

void tst_BrowserWarm::verifyHomePage(frmBrowser *window) {
  QVERIFY(window);
  const BrowserDriver browser(*window);
  QTRY_COMPARE_WITH_TIMEOUT(browser.caption(), u"Brenlow トップページ"_s, LoadTimeout);
  QTRY_VERIFY_WITH_TIMEOUT(!browser->timTimer->enabled(), LoadTimeout);
  QCOMPARE(browser.list(), QStringList{texts::Config::current().homePage()});
}

void tst_BrowserWarm::windowOpenedWhileThePluginLoads() {
  frmMain &launcher = signedIn();
  QCOMPARE(WebEngineLoader::stage(), Stage::Loading);
  // The window waits for the load under way, and starts the engine itself.
  verifyHomePage(pressBrowser(launcher));
  QVERIFY(WebEngineLoader::stage() >= Stage::Started);
  // Warming, when the launcher is idle at last, finds the engine running; windows go on opening.
  QTRY_COMPARE_WITH_TIMEOUT(WebEngineLoader::stage(), Stage::Warm, LoadTimeout);
  verifyHomePage(pressBrowser(launcher));
}

void tst_BrowserWarm::windowOpenedOnceWarm() {
  frmMain &launcher = signedIn();
  QTRY_COMPARE_WITH_TIMEOUT(WebEngineLoader::stage(), Stage::Warm, LoadTimeout);
  QCOMPARE(toolkit::Forms().size(), 1);
  QVERIFY(!QApplication::activeModalWidget());
  verifyHomePage(pressBrowser(launcher));
  verifyHomePage(pressBrowser(launcher));
}

void tst_BrowserWarm::settingOffLeavesThePluginUnloadedAtIdle() {
  frmMain &launcher = signedIn(u"[Browser]\nWarmUp=false\n"_s);
  // Three times the quiet time that would have started it: still nothing loaded.
  QTest::qWait(int(3 * WebEngineLoader::DefaultQuiet.count()));
  QCOMPARE(WebEngineLoader::stage(), Stage::Cold);
  QVERIFY(!pluginMapped());
  // The first window loads it, as without warming.
  verifyHomePage(pressBrowser(launcher));
  QVERIFY(pluginMapped());
}

// What follows the exit button is the process's end: ctest sees it if that crashes.
void tst_BrowserWarm::exitButtonWhileThePluginLoads() {
  frmMain &launcher = signedIn();
  QCOMPARE(WebEngineLoader::stage(), Stage::Loading);
  button(launcher, u"Command1"_s)->click();
  QVERIFY(toolkit::Program::hasEnded());
  QVERIFY(toolkit::Forms().isEmpty());
}

void tst_BrowserWarm::exitButtonOnceWarm() {
  frmMain &launcher = signedIn();
  QTRY_COMPARE_WITH_TIMEOUT(WebEngineLoader::stage(), Stage::Warm, LoadTimeout);
  button(launcher, u"Command1"_s)->click();
  QVERIFY(toolkit::Program::hasEnded());
  QVERIFY(toolkit::Forms().isEmpty());
}

QTEST_MAIN(tst_BrowserWarm)
#include "tst_browserwarm.moc"
