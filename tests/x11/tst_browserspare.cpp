// The view kept ready for the next browser window, with the real web engine: warming makes
// it (a page process on an empty document, nothing asked of any site), the first window
// takes it and shows its page without an earlier history entry, the next is made beside it
// for a later window, one whose process ended is never taken, and one stays ready once the
// windows close. It is never on screen. The engine starts once per process, so the cases
// run in order in one process.

#include "app/Module1.h"
#include "config/Config.h"
#include "forms/frmBrowser.h"
#include "forms/frmMain.h"
#include "tests/support/BrowserDriver.h"
#include "tests/support/HttpServer.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Failure.h"
#include "toolkit/web/WebEngineLoader.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/Window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <csignal>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testsupport::BrowserDriver;
using toolkit::WebEngineLoader;

namespace {

constexpr int LoadTimeout = 20000;
const QString PageTitle = u"Green page"_s;
constexpr QRgb PageColour = qRgb(0, 200, 0);

// One page, and every path asked for.
class PageServer : public QObject {
 public:
  QString url() const { return u"http://127.0.0.1:%1/green"_s.arg(server_.port()); }
  QStringList requests;

 private:
  void answer(QTcpSocket *socket, const QString &path) {
    if (path != u"/favicon.ico"_s) requests << path;
    testsupport::HttpServer::reply(socket, "<title>Green page</title><body style=\"margin:0;background:#00c800\"></body>");
  }
  testsupport::HttpServer server_{[this](QTcpSocket *socket, const QString &path) { answer(socket, path); }};
};

// The engine's page processes among this process's descendants: those under its zygotes that
// run threads. Under the sandbox (not as root) a zygote stands inside another, and a zygote
// never runs a second thread (it could not fork); the page processes keep the zygote's command
// line until their first page.
QList<qint64> pageProcesses() {
  QHash<qint64, qint64> parents;
  QList<qint64> zygotes, threaded;
  for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    if (!number) continue;
    const QByteArray stat = testsupport::readFile(u"/proc/%1/stat"_s.arg(pid));
    if (stat.isEmpty()) continue;
    // After the name: state, parent, ... and the number of threads, the 18th.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    parents[pid] = fields.value(1).toLongLong();
    if (fields.value(17).toInt() > 1) threaded << pid;
    if (testsupport::readFile(u"/proc/%1/cmdline"_s.arg(pid)).contains("--type=zygote")) zygotes << pid;
  }
  const auto underOurZygotes = [&](qint64 pid) {
    qint64 up = parents.value(pid);
    if (!zygotes.contains(up)) return false;
    while (zygotes.contains(up)) up = parents.value(up);
    return up == getpid();
  };
  QList<qint64> pages;
  for (const qint64 pid : std::as_const(threaded))
    if (underOurZygotes(pid)) pages << pid;
  return pages;
}

// The page process of a window's page.
qint64 pageProcessOf(frmBrowser *window) {
  auto *view = window->brwWebBrowser->widget()->findChild<QWebEngineView *>();
  return view ? view->page()->renderProcessPid() : 0;
}

// The page processes of the browser windows open.
QList<qint64> windowProcesses() {
  QList<qint64> pages;
  for (toolkit::Window *window : toolkit::Forms())
    if (auto *browser = dynamic_cast<frmBrowser *>(window)) pages << pageProcessOf(browser);
  return pages;
}

// The one page process beside those known: the spare's, once it is there.
qint64 spareBeside(const QList<qint64> &known) {
  qint64 spare = 0;
  for (qint64 pid : pageProcesses())
    if (!known.contains(pid)) {
      if (spare) return 0;
      spare = pid;
    }
  return spare;
}

// Whether the page's colour fills the middle of the window's web view on screen.
bool showsPage(frmBrowser &window) {
  QWidget *view = window.brwWebBrowser->widget();
  const QPoint middle = view->mapTo(window.frame(), view->rect().center());
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window.frame()->winId()).toImage();
  return !shot.isNull() && shot.pixel(middle) == PageColour;
}

}  // namespace

class tst_BrowserSpare : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void cleanupTestCase();
  void warmingReadiesAProcessAndAsksNothingOfAnySite();
  void firstWindowTakesItAndShowsOnlyItsPage();
  void laterWindowTakesTheNextOne();
  void aSpareWhoseProcessEndedIsNotTaken();
  void closingTheWindowsLeavesOneReady();

 private:
  frmBrowser *pressBrowser();
  void verifyShowsPage(frmBrowser *window);
  void closeBrowserWindows();

  std::unique_ptr<testsupport::ScratchHome> home_;
  std::optional<testsupport::ScopedConfig> config_;
  PageServer server_;
  qint64 spareProcess_ = 0;
};

void tst_BrowserSpare::initTestCase() {
  home_ = std::make_unique<testsupport::ScratchHome>();
  home_->writeConfig(u"[Launcher]\nHomePage=%1\n"_s.arg(server_.url()));
  config_.emplace();
  toolkit::Program::begin();
  Module1::MainFormInstance = std::make_unique<frmMain>();
  Module1::MainFormInstance->show();
  Module1::WarmUpWebEngine();
}

void tst_BrowserSpare::cleanupTestCase() {
  testsupport::unloadAllWindows();
  Module1::Shutdown();
  config_.reset();
  home_.reset();
}

frmBrowser *tst_BrowserSpare::pressBrowser() {
  const qsizetype before = toolkit::Forms().size();
  Module1::MainFormInstance->frame()->findChild<QPushButton *>(u"Command3"_s)->click();
  if (toolkit::Forms().size() != before + 1) return nullptr;
  return dynamic_cast<frmBrowser *>(toolkit::Forms().last());
}

void tst_BrowserSpare::verifyShowsPage(frmBrowser *window) {
  QVERIFY(window);
  const BrowserDriver browser(*window);
  QTRY_COMPARE_WITH_TIMEOUT(browser.caption(), PageTitle, LoadTimeout);
  QTRY_VERIFY_WITH_TIMEOUT(!browser->timTimer->enabled(), LoadTimeout);
  QTRY_VERIFY_WITH_TIMEOUT(showsPage(*window), LoadTimeout);
  QCOMPARE(browser.list(), QStringList{server_.url()});
  // The empty document the process started on is no page of the window's history.
  QVERIFY_THROWS_EXCEPTION(toolkit::Failure, window->brwWebBrowser->GoBack());
}

void tst_BrowserSpare::closeBrowserWindows() {
  QList<QPointer<toolkit::Window>> windows;
  for (toolkit::Window *window : toolkit::Forms())
    if (dynamic_cast<frmBrowser *>(window)) windows << window;
  for (const QPointer<toolkit::Window> &window : std::as_const(windows)) window->unload();
  QTRY_VERIFY(std::all_of(windows.begin(), windows.end(), [](const auto &window) { return window.isNull(); }));
}

void tst_BrowserSpare::warmingReadiesAProcessAndAsksNothingOfAnySite() {
  QTRY_COMPARE_WITH_TIMEOUT(WebEngineLoader::stage(), WebEngineLoader::Stage::Warm, LoadTimeout);
  QTRY_COMPARE_WITH_TIMEOUT(pageProcesses().size(), 1, LoadTimeout);
  spareProcess_ = pageProcesses().constFirst();
  QVERIFY(server_.requests.isEmpty());
  // Nothing on screen or for a screen reader: no window of the system's, none shown.
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (widget != Module1::MainFormInstance->frame()) {
      QVERIFY2(!widget->isVisible(), widget->metaObject()->className());
      QVERIFY2(!widget->windowHandle() || !widget->windowHandle()->isVisible(), widget->metaObject()->className());
    }
  for (QWindow *window : QGuiApplication::topLevelWindows())
    if (window != Module1::MainFormInstance->frame()->windowHandle()) QVERIFY(!window->isVisible());
}

void tst_BrowserSpare::firstWindowTakesItAndShowsOnlyItsPage() {
  frmBrowser *window = pressBrowser();
  verifyShowsPage(window);
  QCOMPARE(server_.requests, QStringList{u"/green"_s});
  // Its page runs in the process made ahead; the next is made beside it.
  QCOMPARE(pageProcessOf(window), spareProcess_);
  QTRY_VERIFY_WITH_TIMEOUT(spareBeside({spareProcess_}), LoadTimeout);
}

void tst_BrowserSpare::laterWindowTakesTheNextOne() {
  const QList<qint64> before = pageProcesses();
  const qint64 next = spareBeside({spareProcess_});
  frmBrowser *window = pressBrowser();
  verifyShowsPage(window);
  QCOMPARE(pageProcessOf(window), next);
  QVERIFY(before.contains(next));
  spareProcess_ = next;
}

void tst_BrowserSpare::aSpareWhoseProcessEndedIsNotTaken() {
  const QList<qint64> windows = windowProcesses();
  QTRY_VERIFY_WITH_TIMEOUT(spareBeside(windows), LoadTimeout);
  const qint64 spare = spareBeside(windows);
  QCOMPARE(::kill(pid_t(spare), SIGKILL), 0);
  // Gone, not only ended: its parent has collected it.
  QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(u"/proc/%1"_s.arg(spare)), LoadTimeout);
  frmBrowser *window = pressBrowser();
  // No notice of the ended process before the page, in its history or on screen.
  verifyShowsPage(window);
  QVERIFY(pageProcessOf(window) != spare);
}

void tst_BrowserSpare::closingTheWindowsLeavesOneReady() {
  const QList<qint64> windows = windowProcesses();
  QTRY_VERIFY_WITH_TIMEOUT(spareBeside(windows), LoadTimeout);
  closeBrowserWindows();
  // The windows' processes end and one made ahead stands ready: not always the one that stood
  // before, which the engine sometimes ends with the windows' (a new one is then made).
  QTRY_VERIFY_WITH_TIMEOUT(spareBeside(windows) && pageProcesses().size() == 1, LoadTimeout);
  spareProcess_ = spareBeside(windows);
  const qsizetype asked = server_.requests.size();
  frmBrowser *window = pressBrowser();
  verifyShowsPage(window);
  QCOMPARE(server_.requests.size(), asked + 1);
  QCOMPARE(pageProcessOf(window), spareProcess_);
}

QTEST_MAIN(tst_BrowserSpare)
#include "tst_browserspare.moc"
