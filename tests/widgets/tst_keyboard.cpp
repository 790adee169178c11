// Every command without a mouse, with the keys desktop users expect: Shift+F10 opens a
// control's context menu, F10 the menu bar, the browser's toolbar buttons are reached by Tab
// and pressed by Space; a click still leaves the focus where it was.

#include "config/Config.h"
#include "forms/Form2.h"
#include "forms/Form3.h"
#include "forms/frmBrowser.h"
#include "forms/frmLogin.h"
#include "tests/support/BrowserDriver.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/controls/Controls.h"
#include "toolkit/web/WebBrowserScripted.h"
#include "toolkit/window/Program.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;
using testsupport::BrowserDriver;

namespace {

// A shown window and the control in it that has the focus for the test.
struct Focused {
  toolkit::Window *window;
  QWidget *control;
};
using Open = std::function<Focused()>;

// Finds the bar by its type among the frame's descendants, so the viewer must have built it before
// a test asks.
QMenuBar *menuBarOf(Form3 &viewer) { return viewer.frame()->findChild<QMenuBar *>(); }

}  // namespace

Q_DECLARE_METATYPE(Open)

class tst_Keyboard : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { home_ = std::make_unique<testsupport::ScratchHome>(); }
  void cleanup();
  void shiftF10OpensTheFocusedControlsMenu_data();
  void shiftF10OpensTheFocusedControlsMenu();
  void viewerOpensWithThePictureFocusedAndF10ReachesItsMenuBar();
  void f10TwiceGivesTheFocusBack();
  void menuBarShowsItsCurrentEntry();
  void toolbarButtonsArePressedBySpaceAndAClickLeavesTheFocus();

 private:
  toolkit::ScriptedWebEngine engine_;
  const testsupport::ScopedWebEngine engineInPlace_{&engine_};
  std::unique_ptr<testsupport::ScratchHome> home_;
};

// Runs after a failed test too, so a menu may still be open. Windows are unloaded before the
// shared instances go, and the scratch home is dropped last, so that whatever a window stores on
// its way out still lands in it.
void tst_Keyboard::cleanup() {
  if (QWidget *popup = QApplication::activePopupWidget()) popup->close();
  testsupport::unloadAllWindows();
  toolkit::Program::destroySharedInstances();
  // deleteLater() waits for an event loop; this delivers the pending deletions now, before the
  // next test opens its windows.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  home_.reset();
}

void tst_Keyboard::shiftF10OpensTheFocusedControlsMenu_data() {
  QTest::addColumn<Open>("open");
  QTest::addColumn<QString>("action");  // an entry the menu must hold, by its text
  // Rows hold functions rather than windows: the table is built once before its rows run, and
  // cleanup() after each row would take such windows away.
  QTest::newRow("the memo's text") << Open([] {
    Form2 &memo = toolkit::SharedInstance<Form2>();
    memo.show();
    return Focused{&memo, memo.Text1->widget()};
  }) << u"Select All"_s;
  QTest::newRow("the user-name box") << Open([] {
    auto *login = new frmLogin;
    // No pointer is kept here for a later delete: the flag leaves that to the unloading in
    // cleanup().
    login->setDeleteWhenUnloaded(true);
    login->show();
    return Focused{login, login->txtUserName->widget()};
  }) << u"Select All"_s;
  QTest::newRow("the browser's address box") << Open([] {
    // The driver is a local, so the pointers handed out here must belong to a window that outlives
    // it.
    const BrowserDriver browser = BrowserDriver::open({});
    return Focused{browser.operator->(), browser.addressBox()};
  }) << u"Select All"_s;
}

void tst_Keyboard::shiftF10OpensTheFocusedControlsMenu() {
  QFETCH(Open, open);
  QFETCH(QString, action);
  const Focused focused = open();
  QVERIFY(QTest::qWaitForWindowActive(focused.window->frame()));
  // A widget becomes the application's focus widget only while its window is active, hence the
  // wait before this.
  focused.control->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), focused.control);
  QTest::keyClick(focused.control, Qt::Key_F10, Qt::ShiftModifier);
  QMenu *menu = nullptr;
  // The assignment is repeated until a popup is open; a popup that is no QMenu gives null and
  // keeps the wait going.
  QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
  QStringList actions;
  // Strips the shortcut and the mnemonic mark: an entry `Select &All`, a tab and `Ctrl+A` becomes
  // `Select All`.
  for (QAction *entry : menu->actions()) actions << entry->text().section(u'\t', 0, 0).remove(u'&');
  // The texts are copied by now; closing before the check leaves no popup behind when it fails.
  menu->close();
  QVERIFY2(actions.contains(action), qPrintable(actions.join(u' ')));
}

void tst_Keyboard::viewerOpensWithThePictureFocusedAndF10ReachesItsMenuBar() {
  Form3 &viewer = toolkit::SharedInstance<Form3>();
  viewer.show();
  QVERIFY(QTest::qWaitForWindowActive(viewer.frame()));
  QTRY_COMPARE(QApplication::focusWidget(), viewer.picImage->widget());
  QMenuBar *bar = menuBarOf(viewer);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  QTRY_VERIFY(bar->hasFocus());
  QCOMPARE(bar->activeAction(), viewer.mnuFileExit->action());
  QTest::keyClick(bar, Qt::Key_Right);
  QCOMPARE(bar->activeAction(), viewer.mnuFileSaveAs->action());
  // Back to the first entry, so that Return runs mnuFileExit and not mnuFileSaveAs.
  QTest::keyClick(bar, Qt::Key_Left);
  // Return runs the highlighted entry: 終了 closes the viewer.
  QTest::keyClick(bar, Qt::Key_Return);
  QTRY_VERIFY(!viewer.isLoaded());
}

void tst_Keyboard::f10TwiceGivesTheFocusBack() {
  Form3 &viewer = toolkit::SharedInstance<Form3>();
  viewer.show();
  QVERIFY(QTest::qWaitForWindowActive(viewer.frame()));
  QWidget *picture = viewer.picImage->widget();
  QTRY_COMPARE(QApplication::focusWidget(), picture);
  QTest::keyClick(picture, Qt::Key_F10);
  QTRY_VERIFY(menuBarOf(viewer)->hasFocus());
  // The second F10 goes to the bar, which has held the focus since the first.
  QTest::keyClick(menuBarOf(viewer), Qt::Key_F10);
  QTRY_COMPARE(QApplication::focusWidget(), picture);
  QCOMPARE(menuBarOf(viewer)->activeAction(), nullptr);
  QVERIFY(viewer.isLoaded());
}

// Qt's own style draws a bar entry highlighted only while its menu is open, and these entries
// have none: in the bar's keyboard mode nothing showed which entry was current.
void tst_Keyboard::menuBarShowsItsCurrentEntry() {
  Form3 &viewer = toolkit::SharedInstance<Form3>();
  viewer.show();
  QVERIFY(QTest::qWaitForWindowActive(viewer.frame()));
  QMenuBar *bar = menuBarOf(viewer);
  const QImage idle = bar->grab().toImage();
  const QColor highlight = bar->palette().color(QPalette::Highlight);
  // How many of an entry's pixels are the highlight colour, in the bar as it is drawn now.
  const auto highlighted = [&](const QImage &image, QAction *entry) {
    const QRect area = bar->actionGeometry(entry);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) count += image.pixelColor(x, y) == highlight;
    return count * 4 > area.width() * area.height();
  };
  const QList<QAction *> entries = {viewer.mnuFileExit->action(), viewer.mnuFileSaveAs->action(), viewer.mnuFile->action()};
  for (QAction *entry : entries) QVERIFY(!highlighted(idle, entry));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  QTRY_VERIFY(bar->hasFocus());
  for (int current = 0; current < int(entries.size()); ++current) {
    QCOMPARE(bar->activeAction(), entries[current]);
    const QImage shown = bar->grab().toImage();
    for (int i = 0; i < int(entries.size()); ++i)
      QVERIFY2(highlighted(shown, entries[i]) == (i == current), qPrintable(entries[i]->text()));
    QTest::keyClick(bar, Qt::Key_Right);
  }
  // Out of keyboard mode the bar looks as it did.
  QTest::keyClick(bar, Qt::Key_Escape);
  QTRY_VERIFY(!bar->hasFocus());
  QCOMPARE(bar->grab().toImage(), idle);
}

void tst_Keyboard::toolbarButtonsArePressedBySpaceAndAClickLeavesTheFocus() {
  home_->writeConfig(u"[Browser]\nUserHomePage=http://127.0.0.1/home\n"_s);
  const testsupport::ScopedConfig asWritten;
  const BrowserDriver browser = BrowserDriver::open({});
  QVERIFY(QTest::qWaitForWindowActive(browser->frame()));
  toolkit::ScriptedWebView *view = engine_.views().constLast();
  QToolButton *home = browser.toolbarButtons().at(4);
  QCOMPARE(home->toolTip(), BrowserDriver::Home);
  browser.addressBox()->setFocus();
  QTRY_VERIFY(browser.addressBox()->hasFocus());
  // A click presses the button and leaves the focus in the box.
  QTest::mouseClick(home, Qt::LeftButton);
  QCOMPARE(view->calls(), QStringList{u"load http://127.0.0.1/home"_s});
  QVERIFY(browser.addressBox()->hasFocus());
  home->setFocus(Qt::TabFocusReason);
  QTRY_COMPARE(QApplication::focusWidget(), home);
  QTest::keyClick(home, Qt::Key_Space);
  QCOMPARE(view->calls(), (QStringList{u"load http://127.0.0.1/home"_s, u"load http://127.0.0.1/home"_s}));
}

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
