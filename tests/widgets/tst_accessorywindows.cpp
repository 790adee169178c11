// The memo pad and the About window, opened from the launcher's buttons and driven by keys,
// mouse and input-method text as a user would.

#include "forms/Form1.h"
#include "forms/Form2.h"
#include "forms/frmMain.h"
#include "tests/support/TestSupport.h"
#include "toolkit/controls/Colors.h"
#include "toolkit/controls/Font.h"
#include "toolkit/Twips.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/Window.h"

#include <QAbstractButton>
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
#include <QClipboard>
#include <QTextDocument>
#include <QTextCursor>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

// Drives the memo pad (Form2) and the About window (Form1), which are shared instances. Before a
// test, init makes a scratch home and a visible launcher; cleanup unloads both forms and takes the
// launcher and home down again. Tests of modal behaviour go through whileOpenedBy, which clicks a
// launcher button and runs a callback while the window is open. The others show the form directly.
// Layout tests describe a window in twips and let differences list what deviates.
const QString MemoCaption = u"簡単なメモ・控えなどにどうぞ・・・"_s;
const QString AboutCaption = u"バージョン情報"_s;

// Reaches the box through the shared Form2, the same instance that the launcher's button opens.
// The cast gives null if the widget is of another type.
QPlainTextEdit *memoBox() { return qobject_cast<QPlainTextEdit *>(SharedInstance<Form2>().Text1->widget()); }

// Types committed text the way an input method hands it over after conversion.
void commitFromInputMethod(QWidget *target, const QString &text) {
  // The first event leaves unconverted text in the composing state; the commit then has to replace
  // it. If it stayed behind, the box would hold にほんご as well as the committed text.
  QInputMethodEvent composing(u"にほんご"_s, {});
  QApplication::sendEvent(target, &composing);
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(target, &commit);
}

// A launcher button and the window it opens.
struct Opening {
  // A function and not a reference, so the shared window is fetched when the row runs and not
  // while the table is being built.
  Window &(*window)();
  // A pointer to member, because the table is filled before init has made a launcher, and a new
  // launcher is made for each row. The test applies it to the launcher of its own run.
  QPointer<CommandButton> frmMain::*button;
  QString caption;
};

// Returns the form as its base class, which gives the functions for different forms one common
// type that fits Opening::window.
template <typename W>
Window &shared() {
  return SharedInstance<W>();
}

// What a GIF file's blocks say of its colours: Qt's reader hands out true-colour pixels, so
// the palette is read from the file itself.
struct GifColours {
  // Becomes true when the walk over the blocks arrives at the trailer. The other two fields may
  // already be filled when a broken file leaves this false.
  bool valid = false;
  int globalEntries = 0;     // 0 without a global colour table
  bool transparent = false;  // a graphic control extension names a transparent colour
};

// Walks the file block by block without decoding pixels. The position has to land exactly on the
// next block's first byte each time, since a wrong step would take image data for a block type.
GifColours gifColours(const QByteArray &gif) {
  GifColours colours;
  // Reads past the end give 0, so a cut-off file needs no check at each access. The cast to quint8
  // keeps bytes from 0x80 up positive where char is signed.
  const auto byte = [&gif](qsizetype at) { return at < gif.size() ? quint8(gif[at]) : 0; };
  if (!gif.startsWith("GIF87a") && !gif.startsWith("GIF89a")) return colours;
  // The 6-byte signature and the 7-byte screen descriptor come first. Byte 10, inside the
  // descriptor, holds the flags of the global table.
  qsizetype at = 13;
  if (byte(10) & 0x80) {
    // The low three bits hold the size as a power of two: 6 gives 2 << 6 = 128 entries. At 3 bytes
    // an entry that is 384 bytes to skip, so the first block starts at 13 + 384 = 397.
    colours.globalEntries = 2 << (byte(10) & 7);
    at += 3 * colours.globalEntries;
  }
  // A sub-block is a length byte followed by that many bytes, and a length of 0 ends the chain.
  // The last step moves past that zero.
  const auto skipSubBlocks = [&] {
    while (at < gif.size() && byte(at) != 0) at += byte(at) + 1;
    ++at;
  };
  while (at < gif.size()) {
    switch (byte(at)) {
      case 0x21:  // extension: label, then sub-blocks
        // In a graphic control extension the flags follow the introducer, the label and the block
        // size, hence offset 3. Bit 0 says that a transparent colour is given.
        if (byte(at + 1) == 0xF9 && (byte(at + 3) & 1)) colours.transparent = true;
        at += 2;
        skipSubBlocks();
        break;
      case 0x2C:  // image: descriptor, local table, code size, sub-blocks
        // The flags are read at offset 9 before the position moves. The 11 bytes added next are
        // the 10-byte descriptor and the code size; the table lies between those two, but for
        // skipping the order makes no difference.
        if (byte(at + 9) & 0x80) at += 3 * (2 << (byte(at + 9) & 7));
        at += 11;
        skipSubBlocks();
        break;
      case 0x3B: colours.valid = true; return colours;
      // With an unknown block type the length cannot be told, so the walk stops and valid stays
      // false.
      default: return colours;
    }
  }
  // The data ran out before a trailer, so valid is still false.
  return colours;
}

// A font as a layout names it.
struct FontSpec {
  QString face;
  double points;
  bool italic;
  int weight;  // 400 regular, 700 bold
};

// A window as its layout gives it: the client area's corner on the screen and its size in
// twips, the back colour as stored (&H8000000n& or red lowest), the default font.
struct WindowRow {
  QString caption;
  double left, top, clientWidth, clientHeight;
  std::uint32_t backColor;
  FontSpec font;
};

// One control as its window's layout table gives it; twips in the client area.
struct ControlRow {
  QString name;
  double left, top, width, height;
  std::optional<QString> text;  // caption or text; none for the image
  // An unset colour or font is not compared, which leaves that property of the control open.
  std::optional<std::uint32_t> backColor;
  std::optional<FontSpec> font;
  bool takesFocus;
};

// Position and size are converted separately. The About window's picture shows the scale the tests
// expect: 480 twips must be 32 pixels, which is 15 twips to the pixel.
QRect pixels(double left, double top, double width, double height) {
  return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// For other widget types a marker text comes back, so a row that does expect a text shows up as a
// difference.
QString shownText(QWidget *widget) {
  if (auto *label = qobject_cast<QLabel *>(widget)) return label->text();
  if (auto *button = qobject_cast<QAbstractButton *>(widget)) return button->text();
  if (auto *box = qobject_cast<QPlainTextEdit *>(widget)) return box->toPlainText();
  return u"(no text)"_s;
}

// QFont::family gives the face that was asked for, not the one found in its place, so this
// comparison holds on machines without the named fonts. A mismatch in one property reports all of
// them in one line.
void compareFont(QStringList &differences, const QString &what, const QFont &font, const FontSpec &expected) {
  if (font.family() != expected.face || font.pointSizeF() != expected.points || font.italic() != expected.italic ||
      font.weight() != expected.weight)
    differences << u"%1: font %2 %3pt italic %4 weight %5"_s.arg(what, font.family())
                       .arg(font.pointSizeF())
                       .arg(font.italic())
                       .arg(font.weight());
}

// Every way the shown window differs from its layout table, one line each.
QStringList differences(Window &window, const WindowRow &expected, const QList<ControlRow> &rows) {
  // Deviations are collected rather than stopping at the first, so one run shows everything that
  // is off in a layout.
  QStringList found;
  QWidget *client = window.client();
  if (window.frame()->windowTitle() != expected.caption) found << u"caption "_s + window.frame()->windowTitle();
  // Measured on the client widget in screen coordinates, so title bar and borders do not enter
  // into it.
  const QRect area(client->mapToGlobal(QPoint(0, 0)), client->size());
  if (area != pixels(expected.left, expected.top, expected.clientWidth, expected.clientHeight))
    found << u"client area %1,%2 %3x%4"_s.arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
  // A palette colour alone proves nothing on the screen; the widget must also be set to fill its
  // background with it.
  if (!client->autoFillBackground() || client->palette().color(QPalette::Window) != toQColor(expected.backColor))
    found << u"window back colour "_s + client->palette().color(QPalette::Window).name();
  compareFont(found, u"window"_s, window.font()->toQFont(), expected.font);

  QStringList names;
  for (Control *control : window.controls()) names << control->name();
  for (const ControlRow &row : rows) {
    // Found names are crossed off the list. What is left after the loop are controls the table
    // does not know, and a missing one is skipped because it has no widget to examine.
    if (!names.removeOne(row.name)) {
      found << row.name + u": missing"_s;
      continue;
    }
    // Relies on the widget's object name being the same as the control's name.
    QWidget *widget = window.client()->findChild<QWidget *>(row.name);
    if (widget->geometry() != pixels(row.left, row.top, row.width, row.height))
      found << u"%1: at %2,%3 %4x%5"_s.arg(row.name)
                   .arg(widget->x())
                   .arg(widget->y())
                   .arg(widget->width())
                   .arg(widget->height());
    if (row.text && shownText(widget) != *row.text) found << row.name + u": text "_s + shownText(widget);
    if (row.backColor) {
      const QColor shown = widget->palette().color(widget->backgroundRole());
      // Buttons draw their own face, so they pass without the automatic background fill that other
      // widgets need here.
      const bool painted = widget->autoFillBackground() || qobject_cast<QAbstractButton *>(widget);
      if (!painted || shown != toQColor(*row.backColor)) found << row.name + u": back colour "_s + shown.name();
    }
    if (row.font) compareFont(found, row.name, widget->font(), *row.font);
    if ((widget->focusPolicy() != Qt::NoFocus) != row.takesFocus) found << row.name + u": focus"_s;
  }
  for (const QString &extra : names) found << extra + u": not in the layout"_s;
  return found;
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
  void memoTakesALargePasteWhole_data();
  void memoTakesALargePasteWhole();
  void memoCannotBeResized();
  void memoHintsFitTheirLabels();
  void memoRightClickShowsTheEditingMenu();
  void memoMatchesItsLayoutTable();

  void aboutKeys_data();
  void aboutKeys();
  void aboutResizingMovesNothing();
  void aboutShowsEmblemAndFonts();
  void aboutMatchesItsLayoutTable();

 private:
  // Clicks a launcher button and runs `inside` while the window it opened is shown modally;
  // whatever `inside` does, the window is unloaded before the click returns.
  bool whileOpenedBy(CommandButton *button, Window &opened, const QString &caption,
                     const std::function<void(QWidget *)> &inside);

  // Declared before launcher_, so that member destruction also takes the launcher down first, in
  // the order cleanup uses.
  std::unique_ptr<testsupport::ScratchHome> home_;
  std::unique_ptr<frmMain> launcher_;
};

// Runs before each test and each data row, so every run starts with a new home and a launcher
// already on the screen.
void tst_AccessoryWindows::init() {
  home_ = std::make_unique<testsupport::ScratchHome>();
  launcher_ = std::make_unique<frmMain>();
  launcher_->show();
  QVERIFY(QTest::qWaitForWindowExposed(launcher_->frame()));
}

// The shared forms live on from one test to the next, so both are unloaded even if a test has
// shown neither or has stopped halfway. The launcher goes before the scratch home it was started
// in.
void tst_AccessoryWindows::cleanup() {
  SharedInstance<Form1>().unload();
  SharedInstance<Form2>().unload();
  launcher_.reset();
  home_.reset();
}

// The click does not return while the modal window is open, so the callback has to run from that
// window's own event loop. Unloading the window ends the loop, the click returns, and the result
// tells whether the window appeared.
bool tst_AccessoryWindows::whileOpenedBy(CommandButton *button, Window &opened, const QString &caption,
                                         const std::function<void(QWidget *)> &inside) {
  bool ran = false;
  // Queued before the click, as nothing after the click would run in time. The lambda holds the
  // locals by reference and so depends on running while this function is still waiting in the
  // click.
  QTimer::singleShot(0, this, [&] {
    // A failed check inside the callback returns from the callback alone. Without the guard the
    // window would then stay open and the click below would never come back.
    const auto unloadAtEnd = qScopeGuard([&] { opened.unload(); });
    QWidget *window = testsupport::waitForWindow(caption);
    if (!window) return;
    // Set before the callback runs, so true does not mean that the callback got to its end. Tests
    // that wait inside it therefore keep flags of their own.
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
  // Results are stored and verified after the click, because a failing QVERIFY inside the lambda
  // would leave the lambda and not the test.
  bool modal = false, aboveLauncher = false, launcherBlocked = false;
  const bool ran = whileOpenedBy(button, opened, opening.caption, [&](QWidget *window) {
    // The modal flag alone could be set on a window that does not hold the input, so the
    // application's active modal widget must be this one too.
    modal = window->isModal() && QApplication::activeModalWidget() == window;
    // The transient parent is what tells the window system to keep this window above the launcher.
    aboveLauncher = window->windowHandle()->transientParent() == launcher_->frame()->windowHandle();
    // A real click on the launcher's exit button, through its window: it must not get there.
    QWidget *exit = launcher_->Command1->widget();
    QTest::mouseClick(launcher_->frame()->windowHandle(), Qt::LeftButton, {},
                      exit->mapTo(launcher_->frame(), exit->rect().center()));
    // Had the click got through, the program would have ended or the opened window would be gone.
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
    // The attribute lets input-method events reach the widget at all; the query tells whether the
    // box accepts them at present.
    imeOn = box->testAttribute(Qt::WA_InputMethodEnabled) && box->inputMethodQuery(Qt::ImEnabled).toBool();
    commitFromInputMethod(box, u"買い物：牛乳"_s);
    QTest::keyClicks(box, u" and eggs"_s);
    // Taken while the window is open, since the click on the next line closes it.
    typed = box->toPlainText();
    // Searched inside the memo's own window, because the launcher has a Command1 as well, its exit
    // button.
    QTest::mouseClick(window->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
  }));
  QVERIFY(focusedFirstTime);
  QVERIFY(imeOn);
  QCOMPARE(typed, u"買い物：牛乳 and eggs"_s);
  QVERIFY(!memo.isLoaded());

  // Starts with a text that differs from the expected one, so the comparison fails if the callback
  // never gets to read the box.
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
  // The test types a, the key of the row, then b. A line break between the letters shows that the
  // key reached the box, and ab shows that it left the text alone.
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
    // Lets a close that was merely queued take effect before the window's state is read.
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

  // The Japanese part is 9 characters repeated 20 times, so exactly the first 180 go in through
  // the input method. The rest is plain ASCII, which keyClicks can type.
  const QString longLine = u"とても長い行です。"_s.repeated(20) + u" and it goes on and on"_s.repeated(10);
  commitFromInputMethod(box, longLine.first(180));
  QTest::keyClicks(box, longLine.sliced(180));
  QCOMPARE(box->blockCount(), 1);
  // The block count stays at 1 even for wrapped text; the number of lines in its layout is what
  // would rise with wrapping.
  QCOMPARE(box->document()->firstBlock().layout()->lineCount(), 1);
  QVERIFY(box->horizontalScrollBar()->maximum() > 0);
  QVERIFY(box->horizontalScrollBar()->value() > 0);  // the cursor at the end is in view
  QCOMPARE(box->toPlainText(), longLine);

  QVERIFY(box->verticalScrollBar()->maximum() == 0);
  // 60 Returns make 61 lines, more than the box has room for, so the vertical range must grow from
  // 0 and the view must follow the cursor.
  for (int i = 0; i < 60; ++i) QTest::keyClick(box, Qt::Key_Return);
  QVERIFY(box->verticalScrollBar()->maximum() > 0);
  QVERIFY(box->verticalScrollBar()->value() > 0);
}

void tst_AccessoryWindows::memoTakesALargePasteWhole_data() {
  QTest::addColumn<QString>("pasted");
  // One line is 12 UTF-16 units, as the emoji takes two, so the whole comes to 960000 units plus
  // the 11 of the last line.
  const QString lines = u"一行 😀 line\r\n"_s.repeated(80000) + u"no line end"_s;
  QTest::newRow("lines with Windows line ends, characters beyond 16 bits") << lines;
  // The leading a shifts the pairs to odd positions, so a cut after any even number of units, up
  // to the last pair, would fall in the middle of a character.
  QTest::newRow("one line longer than a piece, a character across its end") << u"a"_s + u"😀"_s.repeated(300000);
  QTest::newRow("a small paste") << u"short\ntext"_s;
}

void tst_AccessoryWindows::memoTakesALargePasteWhole() {
  QFETCH(QString, pasted);
  Form2 &memo = SharedInstance<Form2>();
  memo.show();
  QPlainTextEdit *box = memoBox();
  box->setPlainText(u"before\nafter"_s);
  QTextCursor cursor = box->textCursor();
  // Position 7 is just after the line break of "before", and 9 leaves "ter" standing behind the
  // selection.
  cursor.setPosition(7);
  cursor.setPosition(9, QTextCursor::KeepAnchor);  // "af" is replaced
  box->setTextCursor(cursor);
  // What the document makes of the text inserted in one go.
  QTextDocument expected;
  // Building the reference with Qt itself covers the treatment of line ends, so the test need not
  // spell it out.
  QTextCursor(&expected).insertText(u"before\n"_s + pasted + u"ter"_s);
  QApplication::clipboard()->setText(pasted);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(box->toPlainText(), expected.toPlainText());
  // characterCount includes the closing paragraph mark, hence -1, and the 3 is the "ter" behind
  // the cursor. For the small paste that is 21 - 1 - 3 = 17, the end of "text".
  QCOMPARE(box->textCursor().position(), expected.characterCount() - 1 - 3);
  // A busy cursor set during a long paste must have been taken back by now.
  QVERIFY(!QApplication::overrideCursor());
  // One step to undo, however it went in.
  box->undo();
  // The single undo must also bring back the replaced "af".
  QCOMPARE(box->toPlainText(), u"before\nafter"_s);
}

void tst_AccessoryWindows::memoCannotBeResized() {
  Form2 &memo = SharedInstance<Form2>();
  memo.show();
  QWidget *frame = memo.frame();
  QVERIFY(QTest::qWaitForWindowExposed(frame));
  const QSize client(twipsToPixels(4680), twipsToPixels(4680));
  QCOMPARE(memo.client()->size(), client);
  // Equal limits are what fix the size; the resize below then asks for twice the client size and
  // must change nothing.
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
    // QFontInfo names the face really in use, where the font itself would just repeat the
    // requested name.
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
  // The menu may come up a little later, so the assignment is inside the retried condition and
  // runs again until a popup is there.
  QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
  QStringList actions;
  // Object names are compared rather than captions, which depend on the language.
  for (QAction *action : menu->actions()) actions << action->objectName();
  // Closed before the checks, so that a failure does not leave the popup open for the next test.
  menu->close();
  QVERIFY(actions.contains(u"edit-copy"_s));
  QVERIFY(actions.contains(u"edit-paste"_s));
  QVERIFY(actions.contains(u"select-all"_s));
}

void tst_AccessoryWindows::memoMatchesItsLayoutTable() {
  Form2 &memo = SharedInstance<Form2>();
  memo.show();
  QVERIFY(QTest::qWaitForWindowExposed(memo.frame()));
  const std::uint32_t paper = rgb(255, 224, 192);  // &H00C0E0FF&
  const FontSpec uiFont{u"ＭＳ Ｐゴシック"_s, 9, false, 400};
  //                                 left  top  width  height  text
  const QList<ControlRow> rows = {
      {u"Text1"_s,    120,  840, 4455, 3615, u""_s,                                      {},    uiFont, true},
      {u"Command1"_s, 3360, 240, 1215, 375,  u"終　　了"_s,                               {},    uiFont, true},
      {u"Label1"_s,   120,  120, 3015, 255,  u"IME対応です。マウスの「右クリック」を"_s, paper, uiFont, false},
      {u"Label2"_s,   120,  360, 1935, 255,  u"上手く使って下さい(^^;;;"_s,              paper, uiFont, false},
  };
  const QStringList found =
      differences(memo, {u"簡単なメモ・控えなどにどうぞ・・・"_s, 7155, 480, 4680, 4680, paper, uiFont}, rows);
  QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
}

void tst_AccessoryWindows::aboutMatchesItsLayoutTable() {
  Form1 &about = SharedInstance<Form1>();
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(about.frame()));
  const std::uint32_t windowInterior = SystemColor::WindowBackground;  // &H80000005&
  const std::uint32_t titleText = SystemColor::ActiveTitleBarText;     // &H80000009&
  const FontSpec uiFont{u"ＭＳ Ｐゴシック"_s, 9, false, 400};
  //                                 left  top  width  height  text
  const QList<ControlRow> rows = {
      {u"Image1"_s,   120,  120, 480,  480, std::nullopt, {}, {}, false},
      {u"Label1"_s,   1320, 120, 2895, 255, u"BrenlowTool   バージョン-0.1β版"_s, titleText,
       FontSpec{u"ＭＳ Ｐゴシック"_s, 9.75, true, 400}, false},
      {u"Label2"_s,   1080, 480, 3615, 255, u"Copyright (C) 2026 Brenlow"_s, titleText,
       FontSpec{u"Abadi MT Condensed Light"_s, 9.75, true, 300}, false},
      {u"Label3"_s,   1320, 840, 3015, 375, u"Windows95/98  マルチツールテスト版"_s, titleText, uiFont, false},
      {u"Command1"_s, 4800, 720, 855,  375, u"閉じる"_s, rgb(255, 224, 192),
       FontSpec{u"ＭＳ Ｐゴシック"_s, 9, false, 700}, true},
  };
  const QStringList found = differences(about, {u"バージョン情報"_s, 1680, 1575, 5730, 1170, windowInterior, uiFont}, rows);
  QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
}

void tst_AccessoryWindows::aboutKeys_data() {
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<bool>("closes");
  QTest::newRow("Space presses the focused 閉じる") << Qt::Key_Space << true;
  QTest::newRow("Escape does not close") << Qt::Key_Escape << false;
  // The button is the one control that takes the focus, so Tab has nowhere else to go.
  QTest::newRow("Tab keeps the focus on 閉じる") << Qt::Key_Tab << false;
}

void tst_AccessoryWindows::aboutKeys() {
  QFETCH(Qt::Key, key);
  QFETCH(bool, closes);
  Form1 &about = SharedInstance<Form1>();
  // focusedAfter starts as false and loadedAfter as true, so a callback that stops early fails the
  // closing row on the one and the other rows on the other.
  bool focusedOnOpen = false, loadedAfter = true, focusedAfter = false;
  QVERIFY(whileOpenedBy(launcher_->Command6, about, AboutCaption, [&](QWidget *window) {
    QWidget *button = about.Command1->widget();
    QTRY_VERIFY(button->hasFocus());
    focusedOnOpen = true;
    QTest::keyClick(window->windowHandle(), key);
    QCoreApplication::processEvents();
    loadedAfter = about.isLoaded();
    // Focus is asked for only while the window is still loaded; after Space has closed it the
    // button is not touched.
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
  // Makes sure there is something to compare, as two empty lists would be equal too.
  QCOMPARE(before.size(), 5);
  // One size is larger and one smaller than the client area of 5730 by 1170 twips, which is 382 by
  // 78 pixels at 15 twips each.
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
  // A picture with a palette of 128 colours and none of them transparent.
  const GifColours colours = gifColours(testsupport::readFile(u":/brenlowtool/art/emblem.gif"_s));
  QVERIFY(colours.valid);
  QCOMPARE(colours.globalEntries, 128);
  QVERIFY(!colours.transparent);
  // The file's own blocks and the loaded pixmap are both checked, since transparency could also
  // come in when the picture is loaded.
  QVERIFY(!emblem->pixmap().hasAlphaChannel());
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
  // Font files differ in where they state the narrow cut: some in the family name, some in the
  // style name, so either will do.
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
  // Taken halfway across and 4 pixels down, close to the top edge, to keep away from the strokes
  // of the caption.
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
