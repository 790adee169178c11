// The browser window over the scripted web engine, driven as a user would: typing, Enter,
// picks from the address list, toolbar clicks, resizing. The engine stands in for the page
// loads: the test says when a navigation ends and what the page reports.

#include "texts/Config.h"
#include "forms/frmBrowser.h"
#include "forms/frmMain.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Program.h"
#include "toolkit/WebBrowser.h"
#include "toolkit/WebBrowserScripted.h"
#include "toolkit/Window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using toolkit::ScriptedWebView;

namespace {

const QString LayoutCaption = u"トップページは「Brenlow」でｍ（．＿．）ｍ　ゴメン"_s;
const QStringList ToolTips = {u"戻る"_s, u"進む"_s, u"中止"_s, u"再表示"_s, u"ﾎｰﾑ"_s, u"検索"_s};
const QString Back = ToolTips[0], Forward = ToolTips[1], Stop = ToolTips[2], Refresh = ToolTips[3],
              Home = ToolTips[4], Search = ToolTips[5];

QString at(const char *path) { return u"http://127.0.0.1"_s + QLatin1String(path); }

QComboBox *addressBox(frmBrowser &window) { return window.frame()->findChild<QComboBox *>(u"cboAddress"_s); }

QStringList listOf(frmBrowser &window) {
  QStringList entries;
  QComboBox *box = addressBox(window);
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  return entries;
}

QString caption(frmBrowser &window) { return window.frame()->windowTitle(); }

QList<QToolButton *> toolbarButtons(frmBrowser &window) {
  QList<QToolButton *> buttons;
  const auto *bar = window.frame()->findChild<QToolBar *>(u"tbToolBar"_s);
  for (QToolButton *button : bar->findChildren<QToolButton *>())
    if (ToolTips.contains(button->toolTip())) buttons << button;
  return buttons;
}

void clickButton(frmBrowser &window, const QString &toolTip) {
  for (QToolButton *button : toolbarButtons(window))
    if (button->toolTip() == toolTip) return QTest::mouseClick(button, Qt::LeftButton);
  QFAIL(qPrintable(u"no toolbar button %1"_s.arg(toolTip)));
}

void typeAddress(frmBrowser &window, const QString &text) {
  QComboBox *box = addressBox(window);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) return QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

// Opens the list with the mouse and clicks an entry.
void pickEntry(frmBrowser &window, int index) {
  QComboBox *box = addressBox(window);
  box->showPopup();
  QAbstractItemView *list = box->view();
  QTRY_VERIFY(list->isVisible());
  const QRect entry = list->visualRect(box->model()->index(index, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
  QTRY_VERIFY(!list->isVisible());
}

}  // namespace

class tst_BrowserWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void layoutAsDrawn();
  void focusStartsInThePageAndAltAReachesTheAddressBox();
  void opening_data();
  void opening();
  void history_data();
  void history();
  void captionShowsBusyTextWhileItsOwnLoadRuns();
  void linkFollowedInsideThePageShowsNoBusyText();
  void stop_data();
  void stop();
  void refusedBackOrForwardOnlyEndsTheTimer_data();
  void refusedBackOrForwardOnlyEndsTheTimer();
  void toolbarButtonsDoWhatTheirKeysSay_data();
  void toolbarButtonsDoWhatTheirKeysSay();
  void resizeFollowsTheClientAreaExceptBelowTheMinimums_data();
  void resizeFollowsTheClientAreaExceptBelowTheMinimums();
  void newWindowRequestOpensAnotherBrowserWindow();
  void missingOrBrokenPluginIsReportedAndTheLauncherGoesOn_data();
  void missingOrBrokenPluginIsReportedAndTheLauncherGoesOn();

 private:
  // Opens a browser window as the launcher does; returns it with its scripted page view.
  frmBrowser &open(const QString &start);
  ScriptedWebView &viewOf(frmBrowser &window);
  // Opens a window on page A, loaded: "Page A" in the caption, the timer off.
  frmBrowser &openLoaded();

  toolkit::ScriptedWebEngine engine_;
  std::unique_ptr<testsupport::ScratchHome> home_;
  QList<QPointer<frmBrowser>> windows_;
};

void tst_BrowserWindow::initTestCase() { toolkit::WebBrowser::setEngine(&engine_); }

void tst_BrowserWindow::init() {
  home_ = std::make_unique<testsupport::ScratchHome>();
  texts::Config::setCurrent(texts::Config::load());
}

void tst_BrowserWindow::cleanup() {
  const QList<toolkit::Window *> loaded = toolkit::Forms();
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) (*it)->unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  windows_.clear();
  home_.reset();
}

frmBrowser &tst_BrowserWindow::open(const QString &start) {
  auto *window = new frmBrowser;
  window->setDeleteWhenUnloaded(true);
  window->StartingAddress = start;
  window->show();
  windows_ << window;
  return *window;
}

ScriptedWebView &tst_BrowserWindow::viewOf(frmBrowser &window) {
  for (ScriptedWebView *view : engine_.views())
    if (window.frame()->isAncestorOf(view->widget())) return *view;
  qFatal("no scripted view in the window");
}

frmBrowser &tst_BrowserWindow::openLoaded() {
  frmBrowser &window = open(at("/a"));
  viewOf(window).finishNavigation({}, u"Page A"_s);
  if (!QTest::qWaitFor([&] { return !window.timTimer->enabled(); })) qFatal("the timer does not stop");
  return window;
}

void tst_BrowserWindow::layoutAsDrawn() {
  frmBrowser &window = open({});
  QWidget *frame = window.frame();
  QCOMPARE(caption(window), LayoutCaption);
  // A normal window with its minimize and maximize boxes; a window-manager hint keeps it
  // out of the task bar.
  QCOMPARE(frame->windowType(), Qt::Window);
  QVERIFY(frame->windowFlags().testFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                         Qt::WindowSystemMenuHint));
  QCOMPARE(window.client()->size(), QSize(436, 342));                 // 6540 x 5130 twips
  QCOMPARE(window.client()->mapToGlobal(QPoint(0, 0)), QPoint(182, 33));  // 2730, 495

  const QList<QToolButton *> buttons = toolbarButtons(window);
  QStringList tips;
  for (QToolButton *button : buttons) {
    tips << button->toolTip();
    QVERIFY(button->text().isEmpty());  // image only
    QCOMPARE(button->size(), QSize(31, 30));
    const QImage image = button->icon().pixmap(24, 24).toImage();
    QCOMPARE(image.size(), QSize(24, 24));
    // The light grey background is transparent; the picture itself is not.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QVERIFY(image.pixelColor(12, 12).alpha() > 0);
  }
  QCOMPARE(tips, ToolTips);  // loaded from the string table, left to right

  auto *label = frame->findChild<QLabel *>(u"lblAddress"_s);
  QCOMPARE(label->text(), u"ｱﾄﾞﾚｽ(&A):"_s);
  QCOMPARE(label->buddy(), addressBox(window));
  QCOMPARE(frame->findChild<QWidget *>(u"picAddress"_s)->geometry(), QRect(0, 36, 436, 45));
  QCOMPARE(label->geometry(), QRect(3, 4, 205, 17));
  // Load moved the box to 50, 60 + 255 + 15 twips; Resize gave it the client width - 100.
  QCOMPARE(addressBox(window)->geometry(), QRect(3, 22, 429, 20));
  QCOMPARE(frame->findChild<QWidget *>(u"brwWebBrowser"_s)->geometry(), QRect(3, 81, 429, 254));
  QCOMPARE(window.timTimer->interval(), 5);
  QVERIFY(!window.timTimer->enabled());
}

void tst_BrowserWindow::focusStartsInThePageAndAltAReachesTheAddressBox() {
  frmBrowser &window = open(at("/a"));
  QWidget *page = viewOf(window).widget();
  QVERIFY(QTest::qWaitForWindowActive(window.frame()));
  QTRY_COMPARE(QApplication::focusWidget(), page);
  QTest::keyClick(window.frame(), Qt::Key_A, Qt::AltModifier);
  QTRY_VERIFY(addressBox(window)->hasFocus());
  // The toolbar's buttons and the strip take no focus: Tab goes round page and box.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTRY_COMPARE(QApplication::focusWidget(), page);
  QTest::keyClick(page, Qt::Key_Tab);
  QTRY_VERIFY(addressBox(window)->hasFocus());
}

void tst_BrowserWindow::opening_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QStringList>("list");
  QTest::addColumn<QStringList>("calls");
  QTest::addColumn<QString>("captionAfter");
  QTest::newRow("an address is shown, listed and loaded")
      << at("/start") << QStringList{at("/start")} << QStringList{u"load "_s + at("/start")} << LayoutCaption;
  QTest::newRow("empty opens nothing") << QString() << QStringList{} << QStringList{} << LayoutCaption;
  // Blanks are no empty address: listed and handed on; the control refuses them, and the
  // next tick puts the (empty) page name into the caption.
  QTest::newRow("blanks only are listed and refused") << u"   "_s << QStringList{u"   "_s} << QStringList{} << QString();
}

void tst_BrowserWindow::opening() {
  QFETCH(QString, start);
  QFETCH(QStringList, list);
  QFETCH(QStringList, calls);
  QFETCH(QString, captionAfter);
  frmBrowser &window = open(start);
  QCOMPARE(addressBox(window)->currentText(), start);
  QCOMPARE(listOf(window), list);
  QCOMPARE(window.cboAddress->listIndex(), -1);  // listed, not selected
  QCOMPARE(viewOf(window).calls(), calls);
  QTRY_COMPARE(caption(window), captionAfter);
  if (calls.isEmpty()) QTRY_VERIFY(!window.timTimer->enabled());
  else QVERIFY(window.timTimer->enabled());
}

// Steps: "type TEXT", "enter", "key CHAR", "leave" (focus to the page), "pick N",
// "finish" / "finish ADDRESS" (the navigation under way ends, at ADDRESS if given),
// "frame ADDRESS", "back", "forward", "text TEXT" (the box shows TEXT now).
void tst_BrowserWindow::history_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<QStringList>("loads");

  const QString a = at("/a"), b = at("/b"), c = at("/c");
  QTest::newRow("Enter loads the typed address; it is listed when it completes")
      << a << QStringList{"finish", "type " + b, "enter", "text " + b, "finish", "text " + b}
      << QStringList{b, a} << QStringList{a, b};
  QTest::newRow("a start address that lands elsewhere stays below the reported one")
      << a << QStringList{"finish " + at("/landed")} << QStringList{at("/landed"), a} << QStringList{a};
  QTest::newRow("a redirected typed address: the reported one is listed")
      << a << QStringList{"finish", "type " + b, "enter", "finish " + c} << QStringList{c, a} << QStringList{a, b};
  QTest::newRow("a pick loads at once and moves up; the others keep their order")
      << a << QStringList{"finish", "type " + b, "enter", "finish", "type " + c, "enter", "finish", "pick 2",
                          "text " + a, "finish"}
      << QStringList{a, c, b} << QStringList{a, b, c, a};
  QTest::newRow("addresses that differ only in case are two entries")
      << a << QStringList{"finish", "type " + at("/A"), "enter", "finish"} << QStringList{at("/A"), a}
      << QStringList{a, at("/A")};
  QTest::newRow("frames' completions keep the list and replace the typed text")
      << at("/frames") << QStringList{"finish", "type " + b, "frame " + at("/left"), "text " + at("/frames"),
                                      "frame " + at("/right")}
      << QStringList{at("/frames")} << QStringList{at("/frames")};
  QTest::newRow("Back moves the reached address to the front")
      << a << QStringList{"finish", "type " + b, "enter", "finish", "back", "finish"} << QStringList{a, b}
      << QStringList{a, b};
  QTest::newRow("Forward after Back moves it again")
      << a << QStringList{"finish", "type " + b, "enter", "finish", "back", "finish", "forward", "finish"}
      << QStringList{b, a} << QStringList{a, b};
  QTest::newRow("Enter on an empty box is refused by the control")
      << a << QStringList{"finish", "type ", "enter"} << QStringList{a} << QStringList{a};
  QTest::newRow("keys other than Enter start nothing")
      << a << QStringList{"finish", "type " + b, "key x", "key 1", "text " + b + "x1"} << QStringList{a}
      << QStringList{a};
  QTest::newRow("Enter on a listed address loads it once")
      << a << QStringList{"finish", "type " + b, "enter", "finish", "type " + a, "enter", "finish"}
      << QStringList{a, b} << QStringList{a, b, a};
  QTest::newRow("leaving the box on a listed address starts nothing")
      << a << QStringList{"finish", "type " + b, "enter", "finish", "type " + a, "leave"} << QStringList{b, a}
      << QStringList{a, b};
  QTest::newRow("an address without scheme is completed by the control")
      << a << QStringList{"finish", "type 127.0.0.1/x", "enter", "text 127.0.0.1/x", "finish"}
      << QStringList{at("/x"), a} << QStringList{a, at("/x")};
}

void tst_BrowserWindow::history() {
  QFETCH(QString, start);
  QFETCH(QStringList, steps);
  QFETCH(QStringList, expected);
  QFETCH(QStringList, loads);
  frmBrowser &window = open(start);
  ScriptedWebView &view = viewOf(window);
  for (const QString &step : steps) {
    const QString verb = step.section(u' ', 0, 0);
    const QString argument = step.section(u' ', 1);
    if (verb == u"type"_s) typeAddress(window, argument);
    else if (verb == u"enter"_s) QTest::keyClick(addressBox(window), Qt::Key_Return);
    else if (verb == u"key"_s) QTest::keyClicks(addressBox(window), argument);
    else if (verb == u"leave"_s) {
      QVERIFY(QTest::qWaitForWindowActive(window.frame()));
      addressBox(window)->setFocus();
      QTRY_VERIFY(addressBox(window)->hasFocus());
      view.widget()->setFocus();
      QTRY_VERIFY(view.widget()->hasFocus());
    }
    else if (verb == u"pick"_s) pickEntry(window, argument.toInt());
    else if (verb == u"finish"_s) view.finishNavigation(argument);
    else if (verb == u"frame"_s) view.finishFrame(argument);
    else if (verb == u"back"_s) clickButton(window, Back);
    else if (verb == u"forward"_s) clickButton(window, Forward);
    else if (verb == u"text"_s) QCOMPARE(addressBox(window)->currentText(), argument);
    else QFAIL(qPrintable(u"unknown step "_s + step));
  }
  QCOMPARE(listOf(window), expected);
  QStringList loaded;
  for (const QString &call : view.calls())
    if (call.startsWith(u"load "_s)) loaded << call.mid(5);
  QCOMPARE(loaded, loads);
}

void tst_BrowserWindow::captionShowsBusyTextWhileItsOwnLoadRuns() {
  frmBrowser &window = openLoaded();
  ScriptedWebView &view = viewOf(window);
  QCOMPARE(caption(window), u"Page A"_s);
  typeAddress(window, at("/b"));
  QTest::keyClick(addressBox(window), Qt::Key_Return);
  QVERIFY(window.timTimer->enabled());
  QTRY_COMPARE(caption(window), LayoutCaption);
  // A download's end shows the page name; the next tick puts the busy text back.
  view.finishDownload();
  QCOMPARE(caption(window), u"Page A"_s);
  QTRY_COMPARE(caption(window), LayoutCaption);
  view.finishNavigation({}, u"Page B"_s);
  QCOMPARE(caption(window), u"Page B"_s);
  QTRY_VERIFY(!window.timTimer->enabled());
  QCOMPARE(caption(window), u"Page B"_s);
}

void tst_BrowserWindow::linkFollowedInsideThePageShowsNoBusyText() {
  frmBrowser &window = openLoaded();
  QStringList captions;
  connect(window.frame(), &QWidget::windowTitleChanged, this, [&captions](const QString &title) { captions << title; });
  viewOf(window).finishNavigation(at("/linked"), u"Linked"_s);
  QCOMPARE(caption(window), u"Linked"_s);
  QVERIFY(!window.timTimer->enabled());
  QCOMPARE(captions, QStringList{u"Linked"_s});
  QCOMPARE(listOf(window), (QStringList{at("/linked"), at("/a")}));
}

void tst_BrowserWindow::stop_data() {
  QTest::addColumn<bool>("loading");
  QTest::newRow("while a load runs") << true;
  QTest::newRow("while nothing loads") << false;
}

void tst_BrowserWindow::stop() {
  QFETCH(bool, loading);
  frmBrowser &window = openLoaded();
  ScriptedWebView &view = viewOf(window);
  if (loading) {
    typeAddress(window, at("/b"));
    QTest::keyClick(addressBox(window), Qt::Key_Return);
    QTRY_COMPARE(caption(window), LayoutCaption);
  }
  clickButton(window, Stop);
  QVERIFY(!window.timTimer->enabled());
  QCOMPARE(caption(window), u"Page A"_s);
  QCOMPARE(view.calls().last(), u"stop"_s);
  QVERIFY(!view.isBusy());
}

void tst_BrowserWindow::refusedBackOrForwardOnlyEndsTheTimer_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("withPage");
  QTest::newRow("Back before any page") << Back << false;
  QTest::newRow("Forward before any page") << Forward << false;
  QTest::newRow("Back with no earlier page") << Back << true;
  QTest::newRow("Forward with no later page") << Forward << true;
}

void tst_BrowserWindow::refusedBackOrForwardOnlyEndsTheTimer() {
  QFETCH(QString, button);
  QFETCH(bool, withPage);
  frmBrowser &window = withPage ? openLoaded() : open({});
  const QStringList callsBefore = viewOf(window).calls();
  clickButton(window, button);
  // The tick that finds nothing loading shows the page name: empty before any page.
  QTRY_VERIFY(!window.timTimer->enabled());
  QCOMPARE(caption(window), withPage ? u"Page A"_s : QString());
  QCOMPARE(viewOf(window).calls(), callsBefore);
}

void tst_BrowserWindow::toolbarButtonsDoWhatTheirKeysSay_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("config");
  QTest::addColumn<QString>("call");
  QTest::newRow("Refresh loads the page again") << Refresh << QString() << u"reload"_s;
  QTest::newRow("Home loads the configured home page")
      << Home << u"[Browser]\nUserHomePage=http://127.0.0.1/home\n"_s << "load " + at("/home");
  QTest::newRow("Search loads the configured search page")
      << Search << u"[Browser]\nSearchPage=http://127.0.0.1/search\n"_s << "load " + at("/search");
  QTest::newRow("Search without a search page does nothing") << Search << u"[Browser]\nSearchPage=\n"_s << QString();
}

void tst_BrowserWindow::toolbarButtonsDoWhatTheirKeysSay() {
  QFETCH(QString, button);
  QFETCH(QString, config);
  QFETCH(QString, call);
  home_->writeConfig(config);
  texts::Config::setCurrent(texts::Config::load());
  frmBrowser &window = openLoaded();
  const qsizetype callsBefore = viewOf(window).calls().size();
  clickButton(window, button);
  QVERIFY(window.timTimer->enabled() || call.isEmpty());
  QCOMPARE(viewOf(window).calls().mid(callsBefore), call.isEmpty() ? QStringList{} : QStringList{call});
  if (!call.isEmpty()) QTRY_COMPARE(caption(window), LayoutCaption);
}

void tst_BrowserWindow::resizeFollowsTheClientAreaExceptBelowTheMinimums_data() {
  QTest::addColumn<QSize>("client");
  QTest::addColumn<int>("boxWidth");
  QTest::addColumn<QSize>("pageSize");
  QTest::newRow("larger") << QSize(600, 500) << 593 << QSize(593, 412);
  QTest::newRow("narrower than 100 twips keeps both widths") << QSize(6, 342) << 429 << QSize(429, 254);
  QTest::newRow("lower than the strip's bottom + 100 keeps the page's height")
      << QSize(300, 80) << 293 << QSize(293, 254);
}

void tst_BrowserWindow::resizeFollowsTheClientAreaExceptBelowTheMinimums() {
  QFETCH(QSize, client);
  QFETCH(int, boxWidth);
  QFETCH(QSize, pageSize);
  frmBrowser &window = open(at("/a"));
  window.frame()->resize(client);
  QTRY_COMPARE(window.client()->size(), client);
  QCOMPARE(addressBox(window)->width(), boxWidth);
  QWidget *page = window.frame()->findChild<QWidget *>(u"brwWebBrowser"_s);
  QCOMPARE(page->size(), pageSize);
  QCOMPARE(page->pos(), QPoint(3, 81));
  QCOMPARE(addressBox(window)->pos(), QPoint(3, 22));
}

void tst_BrowserWindow::newWindowRequestOpensAnotherBrowserWindow() {
  frmBrowser &opener = openLoaded();
  const qsizetype before = toolkit::Forms().size();
  ScriptedWebView *target = viewOf(opener).requestNewWindow();
  QVERIFY(target);
  QCOMPARE(toolkit::Forms().size(), before + 1);
  auto *popup = dynamic_cast<frmBrowser *>(toolkit::Forms().last());
  QVERIFY(popup);
  QVERIFY(popup->frame()->isVisible());
  QCOMPARE(caption(*popup), LayoutCaption);
  QCOMPARE(listOf(*popup), QStringList{});
  QVERIFY(!popup->timTimer->enabled());
  target->finishNavigation(at("/popup"), u"Popup"_s);
  QCOMPARE(caption(*popup), u"Popup"_s);
  QCOMPARE(listOf(*popup), QStringList{at("/popup")});
  QCOMPARE(listOf(opener), QStringList{at("/a")});
}

void tst_BrowserWindow::missingOrBrokenPluginIsReportedAndTheLauncherGoesOn_data() {
  QTest::addColumn<QByteArray>("content");  // empty: no file at all
  QTest::newRow("no plugin file") << QByteArray();
  QTest::newRow("a file that is no plugin") << QByteArray("not a shared library\n");
}

void tst_BrowserWindow::missingOrBrokenPluginIsReportedAndTheLauncherGoesOn() {
  QFETCH(QByteArray, content);
  QTemporaryDir dir;
  const QString file = dir.filePath(u"brenlowtool-webengine.so"_s);
  if (!content.isEmpty()) {
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
  }
  toolkit::WebBrowser::setEngine(nullptr);
  toolkit::WebBrowser::setPluginFile(file);
  auto restore = qScopeGuard([this] {
    toolkit::WebBrowser::setPluginFile({});
    toolkit::WebBrowser::setEngine(&engine_);
  });

  frmMain launcher;
  launcher.show();
  for (int press = 1; press <= 2; ++press) {
    testsupport::BoxSeen seen;
    testsupport::answerNextMessageBox(seen);
    launcher.frame()->findChild<QPushButton *>(u"Command3"_s)->click();
    QTRY_VERIFY(seen.shown);
    QVERIFY2(seen.text.contains(u"Webページを表示する部品を読み込めなかった"_s), qPrintable(seen.text));
    QVERIFY2(seen.text.contains(file), qPrintable(seen.text));
    QVERIFY(launcher.isLoaded());
    QCOMPARE(toolkit::Forms().size(), 1 + press);
  }
  // The window without a page still takes its buttons and keys without harm.
  auto *browser = dynamic_cast<frmBrowser *>(toolkit::Forms().last());
  QVERIFY(browser);
  clickButton(*browser, Home);
  QTest::keyClick(addressBox(*browser), Qt::Key_Return);
  QTRY_VERIFY(!browser->timTimer->enabled());
  QCOMPARE(caption(*browser), QString());
  launcher.unload();
  QVERIFY(toolkit::Forms().isEmpty());
}

QTEST_MAIN(tst_BrowserWindow)
#include "tst_browserwindow.moc"
