// The memo pad and the About window, opened from the launcher's buttons and driven by keys,
// mouse and input-method text as a user would.

#include "forms/Form1.h"
#include "forms/Form2.h"
#include "forms/frmMain.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Font.h"
#include "toolkit/Program.h"
#include "toolkit/Twips.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

const QString MemoCaption = u"簡単なメモ・控えなどにどうぞ・・・"_s;
const QString AboutCaption = u"バージョン情報"_s;

QPlainTextEdit *memoBox() { return qobject_cast<QPlainTextEdit *>(SharedInstance<Form2>().Text1->widget()); }

// Types committed text the way an input method hands it over after conversion.
void commitFromInputMethod(QWidget *target, const QString &text) {
  QInputMethodEvent composing(u"にほんご"_s, {});
  QApplication::sendEvent(target, &composing);
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(target, &commit);
}

// A launcher button and the window it opens.
struct Opening {
  Window &(*window)();
  QPointer<CommandButton> frmMain::*button;
  QString caption;
};

template <typename W>
Window &shared() {
  return SharedInstance<W>();
}

}  // namespace

Q_DECLARE_METATYPE(Opening)

class tst_AccessoryWindows : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();

  void opensModallyAboveTheLauncher_data();
  void opensModallyAboveTheLauncher();

  void memoOpensEmptyEveryTime();
  void memoKeysNeverClose_data();
  void memoKeysNeverClose();
  void memoScrollsInsteadOfWrapping();
  void memoCannotBeResized();
  void memoHintsFitTheirLabels();
  void memoRightClickShowsTheEditingMenu();

  void aboutKeys_data();
  void aboutKeys();
  void aboutResizingMovesNothing();
  void aboutShowsEmblemAndFonts();

 private:
  // Clicks a launcher button and runs `inside` while the window it opened is shown modally;
  // whatever `inside` does, the window is unloaded before the click returns.
  bool whileOpenedBy(CommandButton *button, Window &opened, const QString &caption,
                     const std::function<void(QWidget *)> &inside);

  std::unique_ptr<testsupport::ScratchHome> home_;
  std::unique_ptr<frmMain> launcher_;
};

void tst_AccessoryWindows::init() {
  home_ = std::make_unique<testsupport::ScratchHome>();
  launcher_ = std::make_unique<frmMain>();
  launcher_->show();
  QVERIFY(QTest::qWaitForWindowExposed(launcher_->frame()));
}

void tst_AccessoryWindows::cleanup() {
  SharedInstance<Form1>().unload();
  SharedInstance<Form2>().unload();
  launcher_.reset();
  home_.reset();
}

bool tst_AccessoryWindows::whileOpenedBy(CommandButton *button, Window &opened, const QString &caption,
                                         const std::function<void(QWidget *)> &inside) {
  bool ran = false;
  QTimer::singleShot(0, this, [&] {
    const auto unloadAtEnd = qScopeGuard([&] { opened.unload(); });
    QWidget *window = testsupport::waitForWindow(caption);
    if (!window) return;
    ran = true;
    inside(window);
  });
  QTest::mouseClick(button->widget(), Qt::LeftButton);
  return ran;
}

void tst_AccessoryWindows::opensModallyAboveTheLauncher_data() {
  QTest::addColumn<Opening>("opening");
  QTest::newRow("memo from 簡易メモ") << Opening{shared<Form2>, &frmMain::Command4, MemoCaption};
  QTest::newRow("About from 情　　報") << Opening{shared<Form1>, &frmMain::Command6, AboutCaption};
}

void tst_AccessoryWindows::opensModallyAboveTheLauncher() {
  QFETCH(Opening, opening);
  Window &opened = opening.window();
  CommandButton *button = (*launcher_).*opening.button;
  bool modal = false, aboveLauncher = false, launcherBlocked = false;
  const bool ran = whileOpenedBy(button, opened, opening.caption, [&](QWidget *window) {
    modal = window->isModal() && QApplication::activeModalWidget() == window;
    aboveLauncher = window->windowHandle()->transientParent() == launcher_->frame()->windowHandle();
    // A real click on the launcher's exit button, through its window: it must not get there.
    QWidget *exit = launcher_->Command1->widget();
    QTest::mouseClick(launcher_->frame()->windowHandle(), Qt::LeftButton, {},
                      exit->mapTo(launcher_->frame(), exit->rect().center()));
    launcherBlocked = !toolkit::Program::hasEnded() && opened.isLoaded() && window->isVisible();
  });
  QVERIFY(ran);
  QVERIFY(modal);
  QVERIFY(aboveLauncher);
  QVERIFY(launcherBlocked);
  // The modal show has returned, and the launcher takes input again.
  QVERIFY(!opened.isLoaded());
  QVERIFY(!QApplication::activeModalWidget());
}

void tst_AccessoryWindows::memoOpensEmptyEveryTime() {
  Form2 &memo = SharedInstance<Form2>();
  QString typed;
  bool focusedFirstTime = false, imeOn = false;
  QVERIFY(whileOpenedBy(launcher_->Command4, memo, MemoCaption, [&](QWidget *window) {
    QPlainTextEdit *box = memoBox();
    QTRY_VERIFY(box->hasFocus());
    focusedFirstTime = true;
    imeOn = box->testAttribute(Qt::WA_InputMethodEnabled) && box->inputMethodQuery(Qt::ImEnabled).toBool();
    commitFromInputMethod(box, u"買い物：牛乳"_s);
    QTest::keyClicks(box, u" and eggs"_s);
    typed = box->toPlainText();
    QTest::mouseClick(window->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
  }));
  QVERIFY(focusedFirstTime);
  QVERIFY(imeOn);
  QCOMPARE(typed, u"買い物：牛乳 and eggs"_s);
  QVERIFY(!memo.isLoaded());

  QString textOnReopen = u"not seen"_s;
  bool focusedAgain = false;
  QVERIFY(whileOpenedBy(launcher_->Command4, memo, MemoCaption, [&](QWidget *window) {
    textOnReopen = memoBox()->toPlainText();
    QTRY_VERIFY(memoBox()->hasFocus());
    focusedAgain = true;
    window->close();  // the close box
  }));
  QCOMPARE(textOnReopen, QString());
  QVERIFY(focusedAgain);
  QVERIFY(!memo.isLoaded());
}

void tst_AccessoryWindows::memoKeysNeverClose_data() {
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("expected");
  QTest::newRow("Enter starts a new line") << Qt::Key_Return << Qt::KeyboardModifiers() << u"a\nb"_s;
  QTest::newRow("keypad Enter starts a new line") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                                  << u"a\nb"_s;
  QTest::newRow("Escape does nothing") << Qt::Key_Escape << Qt::KeyboardModifiers() << u"ab"_s;
}

void tst_AccessoryWindows::memoKeysNeverClose() {
  QFETCH(Qt::Key, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(QString, expected);
  Form2 &memo = SharedInstance<Form2>();
  QString text;
  bool stillOpen = false;
  QVERIFY(whileOpenedBy(launcher_->Command4, memo, MemoCaption, [&](QWidget *window) {
    QTRY_VERIFY(memoBox()->hasFocus());
    // Through the window, as the keyboard delivers keys to the focused box.
    QTest::keyClick(window->windowHandle(), Qt::Key_A);
    QTest::keyClick(window->windowHandle(), key, modifiers);
    QTest::keyClick(window->windowHandle(), Qt::Key_B);
    QCoreApplication::processEvents();
    text = memoBox()->toPlainText();
    stillOpen = memo.isLoaded() && window->isVisible();
  }));
  QCOMPARE(text, expected);
  QVERIFY(stillOpen);
}

void tst_AccessoryWindows::memoScrollsInsteadOfWrapping() {
  Form2 &memo = SharedInstance<Form2>();
  memo.show();
  QPlainTextEdit *box = memoBox();
  QVERIFY(QTest::qWaitForWindowExposed(memo.frame()));
  QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  const QString longLine = u"とても長い行です。"_s.repeated(20) + u" and it goes on and on"_s.repeated(10);
  commitFromInputMethod(box, longLine.first(180));
  QTest::keyClicks(box, longLine.sliced(180));
  QCOMPARE(box->blockCount(), 1);
  QCOMPARE(box->document()->firstBlock().layout()->lineCount(), 1);
  QVERIFY(box->horizontalScrollBar()->maximum() > 0);
  QVERIFY(box->horizontalScrollBar()->value() > 0);  // the cursor at the end is in view
  QCOMPARE(box->toPlainText(), longLine);

  QVERIFY(box->verticalScrollBar()->maximum() == 0);
  for (int i = 0; i < 60; ++i) QTest::keyClick(box, Qt::Key_Return);
  QVERIFY(box->verticalScrollBar()->maximum() > 0);
  QVERIFY(box->verticalScrollBar()->value() > 0);
}

void tst_AccessoryWindows::memoCannotBeResized() {
  Form2 &memo = SharedInstance<Form2>();
  memo.show();
  QWidget *frame = memo.frame();
  QVERIFY(QTest::qWaitForWindowExposed(frame));
  const QSize client(twipsToPixels(4680), twipsToPixels(4680));
  QCOMPARE(memo.client()->size(), client);
  QCOMPARE(frame->minimumSize(), frame->maximumSize());
  frame->resize(client * 2);
  QCoreApplication::processEvents();
  QCOMPARE(memo.client()->size(), client);
  QVERIFY(!(frame->windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(frame->windowFlags() & Qt::WindowCloseButtonHint);
  // The client area's corner stands where the layout puts it.
  QCOMPARE(memo.client()->mapToGlobal(QPoint(0, 0)), QPoint(twipsToPixels(7155), twipsToPixels(480)));
}

void tst_AccessoryWindows::memoHintsFitTheirLabels() {
  Form2 &memo = SharedInstance<Form2>();
  memo.show();
  QVERIFY(QTest::qWaitForWindowExposed(memo.frame()));
  for (Label *label : {memo.Label1.data(), memo.Label2.data()}) {
    QWidget *widget = label->widget();
    const int needed = QFontMetrics(widget->font()).horizontalAdvance(label->caption());
    QVERIFY2(needed <= widget->width(),
             qPrintable(u"%1: %2 px for %3 px"_s.arg(label->name()).arg(needed).arg(widget->width())));
    QVERIFY(QFontDatabase::writingSystems(QFontInfo(widget->font()).family()).contains(QFontDatabase::Japanese));
  }
}

void tst_AccessoryWindows::memoRightClickShowsTheEditingMenu() {
  Form2 &memo = SharedInstance<Form2>();
  memo.show();
  QPlainTextEdit *box = memoBox();
  QVERIFY(QTest::qWaitForWindowExposed(memo.frame()));
  // A real right click through the window, which turns it into the context-menu request.
  QTest::mouseClick(memo.frame()->windowHandle(), Qt::RightButton, {},
                    box->viewport()->mapTo(memo.frame(), box->viewport()->rect().center()));
  QMenu *menu = nullptr;
  QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
  QStringList actions;
  for (QAction *action : menu->actions()) actions << action->objectName();
  menu->close();
  QVERIFY(actions.contains(u"edit-copy"_s));
  QVERIFY(actions.contains(u"edit-paste"_s));
  QVERIFY(actions.contains(u"select-all"_s));
}

void tst_AccessoryWindows::aboutKeys_data() {
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<bool>("closes");
  QTest::newRow("Space presses the focused 閉じる") << Qt::Key_Space << true;
  QTest::newRow("Escape does not close") << Qt::Key_Escape << false;
  QTest::newRow("Tab keeps the focus on 閉じる") << Qt::Key_Tab << false;
}

void tst_AccessoryWindows::aboutKeys() {
  QFETCH(Qt::Key, key);
  QFETCH(bool, closes);
  Form1 &about = SharedInstance<Form1>();
  bool focusedOnOpen = false, loadedAfter = true, focusedAfter = false;
  QVERIFY(whileOpenedBy(launcher_->Command6, about, AboutCaption, [&](QWidget *window) {
    QWidget *button = about.Command1->widget();
    QTRY_VERIFY(button->hasFocus());
    focusedOnOpen = true;
    QTest::keyClick(window->windowHandle(), key);
    QCoreApplication::processEvents();
    loadedAfter = about.isLoaded();
    focusedAfter = loadedAfter && button->hasFocus();
  }));
  QVERIFY(focusedOnOpen);
  QCOMPARE(loadedAfter, !closes);
  if (!closes) QVERIFY(focusedAfter);
}

void tst_AccessoryWindows::aboutResizingMovesNothing() {
  Form1 &about = SharedInstance<Form1>();
  about.show();
  QWidget *frame = about.frame();
  QVERIFY(QTest::qWaitForWindowExposed(frame));
  QCOMPARE(about.client()->size(), QSize(twipsToPixels(5730), twipsToPixels(1170)));
  QCOMPARE(about.client()->mapToGlobal(QPoint(0, 0)), QPoint(twipsToPixels(1680), twipsToPixels(1575)));
  QVERIFY(!(frame->windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));

  QList<QRect> before;
  for (Control *control : about.controls()) before << control->widget()->geometry();
  QCOMPARE(before.size(), 5);
  for (const QSize size : {QSize(700, 300), QSize(150, 40)}) {
    frame->resize(size);
    QTRY_COMPARE(frame->size(), size);  // sizable: the frame takes the new size
    QList<QRect> after;
    for (Control *control : about.controls()) after << control->widget()->geometry();
    QCOMPARE(after, before);
  }
}

void tst_AccessoryWindows::aboutShowsEmblemAndFonts() {
  Form1 &about = SharedInstance<Form1>();
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(about.frame()));

  auto *emblem = qobject_cast<QLabel *>(about.Image1->widget());
  QCOMPARE(emblem->pixmap().size(), QSize(32, 32));
  QCOMPARE(emblem->size(), QSize(32, 32));
  QVERIFY(!emblem->hasScaledContents());

  // The named faces are not installed here; what stands in must be a real Japanese face
  // (or a condensed Latin one), with the size, slant and weight asked for.
  const auto japanese = [](const QFontInfo &info) {
    return QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Japanese);
  };
  const QFontInfo title(about.Label1->widget()->font());
  QVERIFY2(japanese(title), qPrintable(title.family()));
  QVERIFY(title.italic());
  QCOMPARE(title.pointSizeF(), 9.75);
  QCOMPARE(title.weight(), 400);

  const QFontInfo rights(about.Label2->widget()->font());
  QVERIFY2(rights.family().contains(u"Condensed"_s) || rights.family().contains(u"Narrow"_s) ||
               rights.styleName().contains(u"Condensed"_s),
           qPrintable(rights.family() + u' ' + rights.styleName()));
  QVERIFY(rights.italic());
  QCOMPARE(rights.pointSizeF(), 9.75);
  QVERIFY(about.Label2->caption().contains(u"Brenlow"_s));

  const QFontInfo button(about.Command1->widget()->font());
  QVERIFY2(japanese(button), qPrintable(button.family()));
  QVERIFY(button.bold());
  QVERIFY(!button.italic());
  QCOMPARE(button.pointSizeF(), 9.0);

  // The graphical style shows the button's own colour on its face, not a faded one.
  QWidget *close = about.Command1->widget();
  QCOMPARE(close->grab().toImage().pixelColor(close->width() / 2, 4), QColor(255, 224, 192));

  // Each has a font object of its own; the edition line keeps the window's.
  QVERIFY(about.Label1->font() != about.Command1->font());
  const QFontInfo edition(about.Label3->widget()->font());
  QCOMPARE(about.Label3->widget()->font(), about.font()->toQFont());
  QVERIFY2(japanese(edition), qPrintable(edition.family()));

  // Only the button takes the focus.
  for (Control *control : about.controls())
    QCOMPARE(control->widget()->focusPolicy() != Qt::NoFocus, control == about.Command1.data());
}

QTEST_MAIN(tst_AccessoryWindows)
#include "tst_accessorywindows.moc"
