// The browser window over the scripted web engine, driven as a user would: typing, Enter,
// picks from the address list, toolbar clicks, resizing. The engine stands in for the page
// loads: the test says when a navigation ends and what the page reports.

#include "config/Config.h"
#include "forms/frmBrowser.h"
#include "forms/frmMain.h"
#include "tests/support/BrowserDriver.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/web/WebBrowser.h"
#include "toolkit/web/WebBrowserScripted.h"
#include "toolkit/web/WebEngineLoader.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/Window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QClipboard>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;
using testsupport::BrowserDriver;
using toolkit::ScriptedWebView;

namespace {

// Runs the browser window against a scripted engine and checks its address list, caption, timer,
// toolbar, layout and focus order. One engine serves the whole class, and viewOf finds the view
// that belongs to a given window. A load stays under way until the test ends it with
// finishNavigation, so the busy state can be examined at leisure. The history rows are lists of
// Step functions, built in the data function and run in order on a Session. Each run gets a fresh
// scratch home and configuration, and its windows are unloaded before that home goes.
QString at(const char *path) { return u"http://127.0.0.1"_s + QLatin1String(path); }

// A user's session with one window: each step does what the user does, or checks what
// they see at that moment.
struct Session {
  // Both members are references, so a Session must not outlive the driver and the view it was made
  // from.
  const BrowserDriver &browser;
  ScriptedWebView &view;
};
using Step = std::function<void(Session &)>;
using Steps = QList<Step>;

// The text is captured by copy, as in the steps below, because a step is built in history_data and
// runs only after that function has returned.
Step type(const QString &text) {
  return [text](Session &s) { s.browser.typeAddress(text); };
}
Step enter() {
  return [](Session &s) { s.browser.pressEnter(); };
}
// The number pad's Enter, as X delivers it.
Step keypadEnter() {
  return [](Session &s) { QTest::keyClick(s.browser.addressBox(), Qt::Key_Enter, Qt::KeypadModifier); };
}
// Replaces the box's text with a pasted one.
Step paste(const QString &text) {
  return [text](Session &s) {
    QApplication::clipboard()->setText(text);
    s.browser.addressBox()->setFocus();
    // Selects the old text first; without this the paste would be inserted at the cursor instead
    // of replacing it.
    QTest::keyClick(s.browser.addressBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(s.browser.addressBox(), Qt::Key_V, Qt::ControlModifier);
  };
}
// Types at the cursor without clearing the box, so the keys add to what is there: /b followed by x
// and 1 shows /bx1.
Step key(const QString &keys) {
  return [keys](Session &s) { QTest::keyClicks(s.browser.addressBox(), keys); };
}
// The focus leaves the box for the page.
Step leave() {
  return [](Session &s) {
    // Focus can move only inside an active window. The box must then really have the focus before
    // the page takes it, or there would be no leaving to test.
    QVERIFY(QTest::qWaitForWindowActive(s.browser->frame()));
    s.browser.addressBox()->setFocus();
    QTRY_VERIFY(s.browser.addressBox()->hasFocus());
    s.view.widget()->setFocus();
    QTRY_VERIFY(s.view.widget()->hasFocus());
  };
}
// The index counts from 0 at the top of the list: with c, b, a listed, pick(2) takes a.
Step pick(int index) {
  return [index](Session &s) { s.browser.pickEntry(index); };
}
// The navigation under way ends, at address if given.
Step finish(const QString &address = {}) {
  // With no address the load ends where it was headed; an address stands for a redirect or a
  // landing elsewhere.
  return [address](Session &s) { s.view.finishNavigation(address); };
}
// Ends the load of a frame inside the page, not of the page itself, so the address list must not
// change.
Step frame(const QString &address) {
  return [address](Session &s) { s.view.finishFrame(address); };
}
Step back() {
  return [](Session &s) { s.browser.clickButton(BrowserDriver::Back); };
}
Step forward() {
  return [](Session &s) { s.browser.clickButton(BrowserDriver::Forward); };
}
// The box shows text now.
Step shows(const QString &text) {
  // Reads the box at once, without waiting. A failed QCOMPARE returns from this lambda alone,
  // which is why history asks currentTestFailed after each step.
  return [text](Session &s) { QCOMPARE(s.browser.addressBox()->currentText(), text); };
}

}  // namespace

// Declaring Step is enough for the Steps column too, because Qt derives the metatype of a QList
// from that of its element.
Q_DECLARE_METATYPE(Step)

class tst_BrowserWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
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
  void refusedAddressEndsWithThePageNameInTheCaption_data();
  void refusedAddressEndsWithThePageNameInTheCaption();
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
  ScriptedWebView &viewOf(const BrowserDriver &browser);
  // Opens a window on page A, loaded: "Page A" in the caption, the timer off.
  BrowserDriver openLoaded();

  toolkit::ScriptedWebEngine engine_;
  const testsupport::ScopedWebEngine engineInPlace_{&engine_};
  std::unique_ptr<testsupport::ScratchHome> home_;
  std::optional<testsupport::ScopedConfig> config_;
};

void tst_BrowserWindow::init() {
  home_ = std::make_unique<testsupport::ScratchHome>();
  config_.emplace();
}

void tst_BrowserWindow::cleanup() {
  testsupport::unloadAllWindows();
  config_.reset();
  home_.reset();
}

// The engine lists the views of all windows, so the right one is found by its widget lying inside
// this window's frame. With no match there is nothing to return a reference to, and qFatal ends
// the run.
ScriptedWebView &tst_BrowserWindow::viewOf(const BrowserDriver &browser) {
  for (ScriptedWebView *view : engine_.views())
    if (browser->frame()->isAncestorOf(view->widget())) return *view;
  qFatal("no scripted view in the window");
}

BrowserDriver tst_BrowserWindow::openLoaded() {
  const BrowserDriver browser = BrowserDriver::open(at("/a"));
  viewOf(browser).finishNavigation({}, u"Page A"_s);
  // QTRY_VERIFY cannot be used here because it returns without a value. The wait matters: a tick
  // still to come could change the caption after the caller has begun its checks.
  if (!QTest::qWaitFor([&] { return !browser->timTimer->enabled(); })) qFatal("the timer does not stop");
  return browser;
}

void tst_BrowserWindow::layoutAsDrawn() {
  const BrowserDriver browser = BrowserDriver::open({});
  QWidget *frame = browser->frame();
  QCOMPARE(browser.caption(), BrowserDriver::LayoutCaption);
  // A normal window with its minimize and maximize boxes; a window-manager hint keeps it
  // out of the task bar.
  QCOMPARE(frame->windowType(), Qt::Window);
  QVERIFY(frame->windowFlags().testFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                         Qt::WindowSystemMenuHint));
  // At 15 twips to the pixel, 6540 / 15 = 436 and 5130 / 15 = 342; the position below follows as
  // 2730 / 15 = 182 and 495 / 15 = 33.
  QCOMPARE(browser->client()->size(), QSize(436, 342));                 // 6540 x 5130 twips
  QCOMPARE(browser->client()->mapToGlobal(QPoint(0, 0)), QPoint(182, 33));  // 2730, 495

  const QList<QToolButton *> buttons = browser.toolbarButtons();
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
  QCOMPARE(tips, BrowserDriver::ToolTips);  // loaded from the string table, left to right

  auto *label = frame->findChild<QLabel *>(u"lblAddress"_s);
  QCOMPARE(label->text(), u"ｱﾄﾞﾚｽ(&A):"_s);
  // The buddy link lets the label's Alt+A move the focus to the box, which the focus test relies
  // on.
  QCOMPARE(label->buddy(), browser.addressBox());
  QCOMPARE(frame->findChild<QWidget *>(u"picAddress"_s)->geometry(), QRect(0, 36, 436, 45));
  QCOMPARE(label->geometry(), QRect(3, 4, 205, 17));
  // Load moved the box to 50, 60 + 255 + 15 twips; Resize gave it the client width - 100.
  QCOMPARE(browser.addressBox()->geometry(), QRect(3, 22, 429, 20));
  // The page starts where the strip ends, 36 + 45 = 81. Its width is (6540 - 100) / 15 and its
  // height (5130 - 1215 - 100) / 15, which give 429 and 254 with the fraction dropped.
  QCOMPARE(frame->findChild<QWidget *>(u"brwWebBrowser"_s)->geometry(), QRect(3, 81, 429, 254));
  QCOMPARE(browser->timTimer->interval(), 5);
  QVERIFY(!browser->timTimer->enabled());
}

void tst_BrowserWindow::focusStartsInThePageAndAltAReachesTheAddressBox() {
  const BrowserDriver browser = BrowserDriver::open(at("/a"));
  QWidget *page = viewOf(browser).widget();
  QVERIFY(QTest::qWaitForWindowActive(browser->frame()));
  // The focus arrives through the event loop, so it is waited for. The same holds after each key
  // below, since the next Tab is sent to whichever widget has the focus by then.
  QTRY_COMPARE(QApplication::focusWidget(), page);
  QTest::keyClick(browser->frame(), Qt::Key_A, Qt::AltModifier);
  QTRY_VERIFY(browser.addressBox()->hasFocus());
  // Tab goes on through the toolbar's buttons, left to right, then round to the page; the
  // strip takes no focus.
  for (QToolButton *button : browser.toolbarButtons()) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), button);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTRY_COMPARE(QApplication::focusWidget(), page);
  QTest::keyClick(page, Qt::Key_Tab);
  QTRY_VERIFY(browser.addressBox()->hasFocus());
}

// The list column is the address list from top to bottom, and calls is what reached the view. An
// address that is listed but has no call was refused on the way.
void tst_BrowserWindow::opening_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QStringList>("list");
  QTest::addColumn<QStringList>("calls");
  QTest::addColumn<QString>("captionAfter");
  QTest::newRow("an address is shown, listed and loaded")
      << at("/start") << QStringList{at("/start")} << QStringList{u"load "_s + at("/start")}
      << BrowserDriver::LayoutCaption;
  QTest::newRow("empty opens nothing") << QString() << QStringList{} << QStringList{} << BrowserDriver::LayoutCaption;
  // Blanks are no empty address: listed and handed on; the control refuses them, and the
  // next tick puts the (empty) page name into the caption.
  QTest::newRow("blanks only are listed and refused") << u"   "_s << QStringList{u"   "_s} << QStringList{} << QString();
}

void tst_BrowserWindow::opening() {
  QFETCH(QString, start);
  QFETCH(QStringList, list);
  QFETCH(QStringList, calls);
  QFETCH(QString, captionAfter);
  const BrowserDriver browser = BrowserDriver::open(start);
  QCOMPARE(browser.addressBox()->currentText(), start);
  QCOMPARE(browser.list(), list);
  QCOMPARE(browser->cboAddress->listIndex(), -1);  // listed, not selected
  QCOMPARE(viewOf(browser).calls(), calls);
  // Waited for because the caption of the blanks row changes only at the next tick; in the other
  // rows it already matches.
  QTRY_COMPARE(browser.caption(), captionAfter);
  // An accepted load keeps the timer on, since the test never ends it. With no load, the timer was
  // either never started or stops at the next tick.
  if (calls.isEmpty()) QTRY_VERIFY(!browser->timTimer->enabled());
  else QVERIFY(browser->timTimer->enabled());
}

// The expected column is the list from the top at the end of the row. The loads column holds
// addresses sent to the view as loads, so Back and Forward add nothing to it.
void tst_BrowserWindow::history_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<Steps>("steps");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<QStringList>("loads");

  const QString a = at("/a"), b = at("/b"), c = at("/c");
  // With a listed at the start, Enter sends b to the view, but the list stays {a} until b
  // completes and becomes {b, a}.
  QTest::newRow("Enter loads the typed address; it is listed when it completes")
      << a << Steps{finish(), type(b), enter(), shows(b), finish(), shows(b)} << QStringList{b, a}
      << QStringList{a, b};
  QTest::newRow("a start address that lands elsewhere stays below the reported one")
      << a << Steps{finish(at("/landed"))} << QStringList{at("/landed"), a} << QStringList{a};
  QTest::newRow("keypad Enter loads the typed address as Enter does")
      << a << Steps{finish(), type(b), keypadEnter(), shows(b), finish()} << QStringList{b, a} << QStringList{a, b};
  // The typed b never enters the list, because listing waits for the completed address, and that
  // is c.
  QTest::newRow("a redirected typed address: the reported one is listed")
      << a << Steps{finish(), type(b), enter(), finish(c)} << QStringList{c, a} << QStringList{a, b};
  // After three loads the list is c, b, a. Picking index 2 loads a again and moves it to the
  // front, giving a, c, b, with a as the fourth load.
  QTest::newRow("a pick loads at once and moves up; the others keep their order")
      << a << Steps{finish(), type(b), enter(), finish(), type(c), enter(), finish(), pick(2), shows(a), finish()}
      << QStringList{a, c, b} << QStringList{a, b, c, a};
  QTest::newRow("addresses that differ only in case are two entries")
      << a << Steps{finish(), type(at("/A")), enter(), finish()} << QStringList{at("/A"), a}
      << QStringList{a, at("/A")};
  // A frame's completion puts the page's own address back into the box, so the typed b is lost,
  // while neither /left nor /right is listed.
  QTest::newRow("frames' completions keep the list and replace the typed text")
      << at("/frames") << Steps{finish(), type(b), frame(at("/left")), shows(at("/frames")), frame(at("/right"))}
      << QStringList{at("/frames")} << QStringList{at("/frames")};
  QTest::newRow("Back moves the reached address to the front")
      << a << Steps{finish(), type(b), enter(), finish(), back(), finish()} << QStringList{a, b} << QStringList{a, b};
  QTest::newRow("Forward after Back moves it again")
      << a << Steps{finish(), type(b), enter(), finish(), back(), finish(), forward(), finish()} << QStringList{b, a}
      << QStringList{a, b};
  QTest::newRow("Enter on an empty box is refused by the control")
      << a << Steps{finish(), type({}), enter()} << QStringList{a} << QStringList{a};
  QTest::newRow("keys other than Enter start nothing")
      << a << Steps{finish(), type(b), key(u"x"_s), key(u"1"_s), shows(b + u"x1"_s)} << QStringList{a}
      << QStringList{a};
  // The typed text equals an entry of the list, so it could count as a pick and as Enter; a second
  // a at the end of the loads would show that both had fired.
  QTest::newRow("Enter on a listed address loads it once")
      << a << Steps{finish(), type(b), enter(), finish(), type(a), enter(), finish()} << QStringList{a, b}
      << QStringList{a, b, a};
  QTest::newRow("leaving the box on a listed address starts nothing")
      << a << Steps{finish(), type(b), enter(), finish(), type(a), leave()} << QStringList{b, a} << QStringList{a, b};
  // Well over 32767 characters, so a 16-bit length on the way would show as a cut or lost address.
  // It is pasted to arrive in one change.
  const QString longAddress = at("/search?q=") + QString(40000, u'x');
  QTest::newRow("a long address is loaded and listed whole")
      << a << Steps{finish(), paste(longAddress), shows(longAddress), enter(), finish(), shows(longAddress)}
      << QStringList{longAddress, a} << QStringList{a, longAddress};
  QTest::newRow("an address without scheme is completed by the control")
      << a << Steps{finish(), type(u"127.0.0.1/x"_s), enter(), shows(u"127.0.0.1/x"_s), finish()}
      << QStringList{at("/x"), a} << QStringList{a, at("/x")};
}

void tst_BrowserWindow::history() {
  QFETCH(QString, start);
  QFETCH(Steps, steps);
  QFETCH(QStringList, expected);
  QFETCH(QStringList, loads);
  const BrowserDriver browser = BrowserDriver::open(start);
  Session session{browser, viewOf(browser)};
  for (const Step &step : steps) {
    step(session);
    if (QTest::currentTestFailed()) return;  // a failed step ends the row, as a failed check does
  }
  QCOMPARE(browser.list(), expected);
  QStringList loaded;
  for (const QString &call : session.view.calls())
    if (call.startsWith(u"load "_s)) loaded << call.mid(5);
  QCOMPARE(loaded, loads);
}

void tst_BrowserWindow::captionShowsBusyTextWhileItsOwnLoadRuns() {
  const BrowserDriver browser = openLoaded();
  ScriptedWebView &view = viewOf(browser);
  QCOMPARE(browser.caption(), u"Page A"_s);
  browser.typeAddress(at("/b"));
  browser.pressEnter();
  QVERIFY(browser->timTimer->enabled());
  QTRY_COMPARE(browser.caption(), BrowserDriver::LayoutCaption);
  // A download's end shows the page name; the next tick puts the busy text back.
  view.finishDownload();
  QCOMPARE(browser.caption(), u"Page A"_s);
  QTRY_COMPARE(browser.caption(), BrowserDriver::LayoutCaption);
  view.finishNavigation({}, u"Page B"_s);
  // Compared at once and again after the timer has stopped, so that a last tick putting the busy
  // text back over the page name would be noticed.
  QCOMPARE(browser.caption(), u"Page B"_s);
  QTRY_VERIFY(!browser->timTimer->enabled());
  QCOMPARE(browser.caption(), u"Page B"_s);
}

void tst_BrowserWindow::linkFollowedInsideThePageShowsNoBusyText() {
  const BrowserDriver browser = openLoaded();
  QStringList captions;
  // Records each title as it is set. A busy text shown for a moment would be missed by a check of
  // the final caption, but would leave a second entry here.
  connect(browser->frame(), &QWidget::windowTitleChanged, this,
          [&captions](const QString &title) { captions << title; });
  viewOf(browser).finishNavigation(at("/linked"), u"Linked"_s);
  QCOMPARE(browser.caption(), u"Linked"_s);
  QVERIFY(!browser->timTimer->enabled());
  QCOMPARE(captions, QStringList{u"Linked"_s});
  QCOMPARE(browser.list(), (QStringList{at("/linked"), at("/a")}));
}

void tst_BrowserWindow::refusedAddressEndsWithThePageNameInTheCaption_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("said");  // a message says the address is not opened
  const Qt::KeyboardModifiers none, keypad(Qt::KeypadModifier);
  QTest::newRow("Enter on an empty box") << QString() << Qt::Key_Return << none << false;
  QTest::newRow("keypad Enter on an empty box") << QString() << Qt::Key_Enter << keypad << false;
  QTest::newRow("Enter on blanks") << u"   "_s << Qt::Key_Return << none << false;
  QTest::newRow("Enter on a scheme the control does not load")
      << u"ftp://127.0.0.1/x"_s << Qt::Key_Return << none << true;
  QTest::newRow("Enter on a script") << u"javascript:alert(1)"_s << Qt::Key_Return << none << true;
}

// The timer is on before Navigate refuses the text, so its next tick still puts the page's
// (here empty) name over the layout's caption.
void tst_BrowserWindow::refusedAddressEndsWithThePageNameInTheCaption() {
  QFETCH(QString, typed);
  QFETCH(Qt::Key, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, said);
  const BrowserDriver browser = BrowserDriver::open({});
  QCOMPARE(browser.caption(), BrowserDriver::LayoutCaption);
  browser.typeAddress(typed);
  testsupport::BoxSeen seen;
  testsupport::answerNextMessageBox(seen);
  QTest::keyClick(browser.addressBox(), key, modifiers);
  QTRY_COMPARE(browser.caption(), QString());
  if (said) QTRY_VERIFY(seen.shown);
  QCOMPARE(seen.shown, said);
  if (said) QCOMPARE(seen.text.section(u'\n', 0, 2), u"このアドレスは開きません。\n\nアドレス: "_s + typed);
  QVERIFY(!browser->timTimer->enabled());
  QCOMPARE(viewOf(browser).calls(), QStringList{});
  QCOMPARE(browser.addressBox()->currentText(), typed);
}

void tst_BrowserWindow::stop_data() {
  QTest::addColumn<bool>("loading");
  QTest::newRow("while a load runs") << true;
  QTest::newRow("while nothing loads") << false;
}

void tst_BrowserWindow::stop() {
  QFETCH(bool, loading);
  const BrowserDriver browser = openLoaded();
  ScriptedWebView &view = viewOf(browser);
  if (loading) {
    browser.typeAddress(at("/b"));
    browser.pressEnter();
    // Waits until the busy text is really in the caption, so that the check after Stop proves the
    // page name was put back.
    QTRY_COMPARE(browser.caption(), BrowserDriver::LayoutCaption);
  }
  browser.clickButton(BrowserDriver::Stop);
  // No waiting here or below: Stop has to end the timer and restore the caption within the click
  // itself. The call to the view is expected even when nothing was loading.
  QVERIFY(!browser->timTimer->enabled());
  QCOMPARE(browser.caption(), u"Page A"_s);
  QCOMPARE(view.calls().last(), u"stop"_s);
  QVERIFY(!view.isBusy());
}

void tst_BrowserWindow::refusedBackOrForwardOnlyEndsTheTimer_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("withPage");
  QTest::newRow("Back before any page") << BrowserDriver::Back << false;
  QTest::newRow("Forward before any page") << BrowserDriver::Forward << false;
  QTest::newRow("Back with no earlier page") << BrowserDriver::Back << true;
  QTest::newRow("Forward with no later page") << BrowserDriver::Forward << true;
}

void tst_BrowserWindow::refusedBackOrForwardOnlyEndsTheTimer() {
  QFETCH(QString, button);
  QFETCH(bool, withPage);
  const BrowserDriver browser = withPage ? openLoaded() : BrowserDriver::open({});
  // openLoaded has already caused a load, so the calls are compared with this copy rather than
  // with an empty list.
  const QStringList callsBefore = viewOf(browser).calls();
  browser.clickButton(button);
  // The tick that finds nothing loading shows the page name: empty before any page.
  QTRY_VERIFY(!browser->timTimer->enabled());
  QCOMPARE(browser.caption(), withPage ? u"Page A"_s : QString());
  QCOMPARE(viewOf(browser).calls(), callsBefore);
}

// The config column is the whole text of the configuration file, and an empty call means that the
// click must reach nothing in the view.
void tst_BrowserWindow::toolbarButtonsDoWhatTheirKeysSay_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("config");
  QTest::addColumn<QString>("call");
  QTest::newRow("Refresh loads the page again") << BrowserDriver::Refresh << QString() << u"reload"_s;
  QTest::newRow("Home loads the configured home page")
      << BrowserDriver::Home << u"[Browser]\nUserHomePage=http://127.0.0.1/home\n"_s << "load " + at("/home");
  QTest::newRow("Search loads the configured search page")
      << BrowserDriver::Search << u"[Browser]\nSearchPage=http://127.0.0.1/search\n"_s << "load " + at("/search");
  QTest::newRow("Search without a search page does nothing")
      << BrowserDriver::Search << u"[Browser]\nSearchPage=\n"_s << QString();
}

void tst_BrowserWindow::toolbarButtonsDoWhatTheirKeysSay() {
  QFETCH(QString, button);
  QFETCH(QString, config);
  QFETCH(QString, call);
  home_->writeConfig(config);
  const testsupport::ScopedConfig asWritten;
  const BrowserDriver browser = openLoaded();
  const qsizetype callsBefore = viewOf(browser).calls().size();
  browser.clickButton(button);
  QVERIFY(browser->timTimer->enabled() || call.isEmpty());
  QCOMPARE(viewOf(browser).calls().mid(callsBefore), call.isEmpty() ? QStringList{} : QStringList{call});
  if (!call.isEmpty()) QTRY_COMPARE(browser.caption(), BrowserDriver::LayoutCaption);
}

// Widths are the client's less 100 twips: 600 pixels are 9000 twips, and 8900 / 15 gives 593. The
// page's height also loses the 1215 twips above it: (7500 - 1215 - 100) / 15 gives 412. A width of
// 6 pixels is 90 twips, under 100, and a height of 80 is 1200, under 1315, so those sizes stay as
// they were.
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
  const BrowserDriver browser = BrowserDriver::open(at("/a"));
  browser->frame()->resize(client);
  // The new size may arrive only after some events, and the controls are moved in answer to it, so
  // the checks must not run earlier.
  QTRY_COMPARE(browser->client()->size(), client);
  QCOMPARE(browser.addressBox()->width(), boxWidth);
  QWidget *page = browser->frame()->findChild<QWidget *>(u"brwWebBrowser"_s);
  QCOMPARE(page->size(), pageSize);
  QCOMPARE(page->pos(), QPoint(3, 81));
  QCOMPARE(browser.addressBox()->pos(), QPoint(3, 22));
}

void tst_BrowserWindow::newWindowRequestOpensAnotherBrowserWindow() {
  const BrowserDriver opener = openLoaded();
  const qsizetype before = toolkit::Forms().size();
  // Returns the view in which the requested page will load. It belongs to the new window, so
  // finishing a navigation on it changes that window's caption and list and leaves the opener's
  // alone.
  ScriptedWebView *target = viewOf(opener).requestNewWindow();
  QVERIFY(target);
  QCOMPARE(toolkit::Forms().size(), before + 1);
  auto *opened = dynamic_cast<frmBrowser *>(toolkit::Forms().last());
  QVERIFY(opened);
  // Wraps the window that the request has already opened; BrowserDriver::open would create a
  // further one.
  const BrowserDriver popup(*opened);
  QVERIFY(popup->frame()->isVisible());
  QCOMPARE(popup.caption(), BrowserDriver::LayoutCaption);
  QCOMPARE(popup.list(), QStringList{});
  // The load was started by the opening page and not by this window, so its timer stays off and no
  // busy text is shown.
  QVERIFY(!popup->timTimer->enabled());
  target->finishNavigation(at("/popup"), u"Popup"_s);
  QCOMPARE(popup.caption(), u"Popup"_s);
  QCOMPARE(popup.list(), QStringList{at("/popup")});
  QCOMPARE(opener.list(), QStringList{at("/a")});
}

void tst_BrowserWindow::missingOrBrokenPluginIsReportedAndTheLauncherGoesOn_data() {
  QTest::addColumn<QByteArray>("content");  // empty: no file at all
  QTest::addColumn<bool>("warmed");         // the launcher tried the plugin while idle first
  QTest::newRow("no plugin file") << QByteArray() << false;
  QTest::newRow("a file that is no plugin") << QByteArray("not a shared library\n") << false;
  QTest::newRow("no plugin file, tried while idle") << QByteArray() << true;
  QTest::newRow("a file that is no plugin, tried while idle") << QByteArray("not a shared library\n") << true;
}

void tst_BrowserWindow::missingOrBrokenPluginIsReportedAndTheLauncherGoesOn() {
  QFETCH(QByteArray, content);
  QFETCH(bool, warmed);
  QTemporaryDir dir;
  const QString file = dir.filePath(u"brenlowtool-webengine.so"_s);
  if (!content.isEmpty()) testsupport::writeFile(file, content);
  const testsupport::ScopedWebEngine thePlugin(nullptr);
  const testsupport::ScopedPluginFile pluginFile(file);

  frmMain launcher;
  launcher.show();
  if (warmed) {
    // The failure is only noted at idle: the window that needs the engine tells it.
    toolkit::WebEngineLoader::warmUpWhenIdle(std::chrono::milliseconds(20));
    QTRY_COMPARE(toolkit::WebEngineLoader::stage(), toolkit::WebEngineLoader::Stage::Started);
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(toolkit::Forms().size(), 1);
  }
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
  auto *opened = dynamic_cast<frmBrowser *>(toolkit::Forms().last());
  QVERIFY(opened);
  const BrowserDriver browser(*opened);
  browser.clickButton(BrowserDriver::Home);
  browser.pressEnter();
  QTRY_VERIFY(!browser->timTimer->enabled());
  QCOMPARE(browser.caption(), QString());
  launcher.unload();
  QVERIFY(toolkit::Forms().isEmpty());
}

QTEST_MAIN(tst_BrowserWindow)
#include "tst_browserwindow.moc"
