// The string-table text loader on a window with every kind of control.

#include "config/ApplyResourceTexts.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/controls/CommonControls.h"
#include "toolkit/controls/Controls.h"
#include "toolkit/controls/Font.h"
#include "toolkit/controls/Layout.h"
#include "toolkit/Failure.h"
#include "toolkit/files/StringTable.h"
#include "toolkit/window/Window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

// Checks how ApplyResourceTexts swaps a window's texts for entries of the current string table,
// and how such a table is read from a file. Each run starts with the twelve entries below as the
// current table, which some tests then replace. EveryKind supplies the window, whose tags,
// captions and tool-tips hold entry numbers or texts that lead to no entry. Where a window is used
// the order matters: table set, window loaded, loader called, and only then texts read, in
// controlTexts through the Read function of the data row.
QHash<int, QString> shippedEntries() {
  return {{1000, u"ﾛｸﾞｵﾝ"_s},   {1001, u"ﾕｰｻﾞｰ名(&U):"_s}, {1002, u"ﾊﾟｽﾜｰﾄﾞ(&P):"_s},
          {1003, u"OK"_s},        {1004, u"ｷｬﾝｾﾙ"_s},         {1005, u"戻る"_s},
          {1006, u"進む"_s},      {1007, u"中止"_s},          {1008, u"再表示"_s},
          {1009, u"ﾎｰﾑ"_s},       {1010, u"検索"_s},          {1011, u"ｱﾄﾞﾚｽ(&A):"_s}};
}

// A window that holds every kind the loader tells apart, with tags good and bad.
class EveryKind : public Window {
 public:
  explicit EveryKind(const QString &tag) : Window({.caption = u"layout caption"_s, .tag = tag}) {}

  // Null until createControls has run, so a Read must not be used on a window that is not loaded.
  // QPointer does not own the control.
  QPointer<Label> lblStrict, lblLetter;
  QPointer<CommandButton> cmdLetter, cmdZero, cmdNegative, cmdWords, cmdNoEntry, cmdHigh, cmdToolTip;
  QPointer<TextBox> txtTagged;
  QPointer<Timer> timTagged;
  QPointer<Menu> mnuNumbered, mnuPlain;
  QPointer<Toolbar> tbBar;
  QPointer<TabStrip> tabStrip;
  QPointer<ListView> lvwList;

 protected:
  // In each row the seventh value is the caption and the eighth the tag. The rows of
  // controlTexts_data rely on these exact texts, so a change here needs one there.
  void createControls(Layout &layout) override {
    layout.add(lblStrict, {u"lblStrict"_s, -1, 0, 0, 900, 240, u"label"_s, u"1002"_s, 0});
    // This label and the button below share the tag 1002a: the label must refuse it whole, while
    // the button takes the leading 1002.
    layout.add(lblLetter, {u"lblLetter"_s, -1, 0, 0, 900, 240, u"label"_s, u"1002a"_s, 1});
    layout.add(cmdLetter, {u"cmdLetter"_s, -1, 0, 0, 900, 240, u"button"_s, u"1002a"_s, 2});
    layout.add(cmdZero, {u"cmdZero"_s, -1, 0, 0, 900, 240, u"button"_s, u"0"_s, 3});
    layout.add(cmdNegative, {u"cmdNegative"_s, -1, 0, 0, 900, 240, u"button"_s, u"-1003"_s, 4});
    layout.add(cmdWords, {u"cmdWords"_s, -1, 0, 0, 900, 240, u"button"_s, u"plain words"_s, 5});
    layout.add(cmdNoEntry, {u"cmdNoEntry"_s, -1, 0, 0, 900, 240, u"button"_s, u"999"_s, 6});
    layout.add(cmdHigh, {u"cmdHigh"_s, -1, 0, 0, 900, 240, u"button"_s, u"40000"_s, 7});
    layout.add(cmdToolTip, {u"cmdToolTip"_s, -1, 0, 0, 900, 240, u"button"_s, {}, 8});
    cmdToolTip->setToolTipText(u"1010"_s);
    layout.add(txtTagged, {u"txtTagged"_s, -1, 0, 0, 900, 240, {}, u"1003"_s, 9});
    // Differs from entry 1003, which is OK, so the test can see that a text box's tag changes
    // nothing.
    txtTagged->setText(u"typed"_s);
    // A timer shows no text yet carries a number that has an entry, so the loader has to get past
    // it without stopping.
    layout.add(timTagged, {u"timTagged"_s, -1, 0, 0, 0, 0, {}, u"1001"_s, 10});
    layout.add(mnuNumbered, {u"mnuNumbered"_s, -1, 0, 0, 0, 0, u"1009"_s, {}, -1});
    layout.add(mnuPlain, {u"mnuPlain"_s, -1, 0, 0, 0, 0, u"開く"_s, {}, -1});
    layout.add(tbBar, {u"tbBar"_s, -1, 0, 0, 3000, 540, {}, {}, 11});
    for (const char16_t *tip : {u"1005", u"", u"back", u"40000"})
      tbBar->addButton(u"b"_s, QString::fromUtf16(tip), 0, QSize(31, 30));
    layout.add(tabStrip, {u"tabStrip"_s, -1, 0, 0, 3000, 300, {}, {}, 12});
    // For a tab the second value is the tag, which gives the caption, and the third the tool-tip:
    // 1006 becomes 進む and 1007 becomes 中止.
    tabStrip->addTab(u"first"_s, u"1006"_s, u"1007"_s);
    // The tag x fails, but the tool-tip 1008 must still load: one bad tag may not end the work on
    // its tab.
    tabStrip->addTab(u"second"_s, u"x"_s, u"1008"_s);
    layout.add(lvwList, {u"lvwList"_s, -1, 0, 0, 3000, 900, {}, {}, 13});
    lvwList->addColumnHeader(u"one"_s, u"1009"_s);
    lvwList->addColumnHeader(u"two"_s, u""_s);
  }
};

// Reads one text off the loaded window: a control's property or one of its items'.
using Read = std::function<QString(EveryKind &)>;

// Takes a pointer to member because the data rows are built before a window exists; the control is
// looked up when the Read runs. The lambda holds copies of both arguments.
template <typename C>
Read textOf(QPointer<C> EveryKind::*control, Prop prop) {
  return [control, prop](EveryKind &window) { return (window.*control)->get(prop); };
}
Read toolbarTip(int button) {
  return [button](EveryKind &window) { return window.tbBar->button(button).get(Prop::ToolTipText); };
}
// Tabs are numbered from 1 here and the collection from 0, so number 2 reads at(1), the second
// tab.
Read tab(int number, Prop prop) {
  return [number, prop](EveryKind &window) {
    return window.tabStrip->items(Collection::Tabs).at(number - 1)->get(prop);
  };
}
Read columnHeader(int number) {
  return [number](EveryKind &window) {
    return window.lvwList->items(Collection::ColumnHeaders).at(number - 1)->get(Prop::Text);
  };
}

}  // namespace

// QFETCH takes its values by metatype, so Read has to be declared as one; the macro must stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Read)

class tst_ApplyResourceTexts : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { table_.emplace(StringTable(shippedEntries())); }
  void cleanup() { table_.reset(); }
  void windowCaption_data();
  void windowCaption();
  void controlTexts_data();
  void controlTexts();
  void shippedTableHoldsExactlyItsTwelveEntries();
  void tableFileRefusesNumbersNoneCanReach_data();
  void tableFileRefusesNumbersNoneCanReach();
  void fontEntriesChangeTheSharedFont_data();
  void fontEntriesChangeTheSharedFont();

 private:
  std::optional<testsupport::ScopedStringTable> table_;
};

void tst_ApplyResourceTexts::windowCaption_data() {
  QTest::addColumn<QString>("tag");
  QTest::addColumn<QString>("caption");
  QTest::newRow("numbered tag") << "1000" << u"ﾛｸﾞｵﾝ"_s;
  QTest::newRow("empty tag keeps caption") << "" << "layout caption";
  QTest::newRow("word tag keeps caption") << "caption" << "layout caption";
  QTest::newRow("number without entry keeps caption") << "999" << "layout caption";
  QTest::newRow("number above 32767 keeps caption") << "33000" << "layout caption";
  // The table below holds entries under these numbers too; no number can reach them.
  QTest::newRow("tag 0 finds no entry") << "0" << "layout caption";
  QTest::newRow("tag -0.4 rounds to 0 and finds no entry") << "-0.4" << "layout caption";
  QTest::newRow("negative tag finds no entry") << "-1" << "layout caption";
  QTest::newRow("lowest 16-bit tag finds no entry") << "-32768" << "layout caption";
}

void tst_ApplyResourceTexts::windowCaption() {
  QFETCH(QString, tag);
  QFETCH(QString, caption);
  QHash<int, QString> entries = shippedEntries();
  for (int unreachable : {0, -1, -32768, 33000}) entries.insert(unreachable, u"unreachable"_s);
  const testsupport::ScopedStringTable withEntries{StringTable(entries)};
  EveryKind window(tag);
  window.load();
  Module1::ApplyResourceTexts(window);
  QCOMPARE(window.caption(), caption);
}

void tst_ApplyResourceTexts::controlTexts_data() {
  QTest::addColumn<Read>("read");
  QTest::addColumn<QString>("expected");
  using W = EveryKind;
  QTest::newRow("label with number tag") << textOf(&W::lblStrict, Prop::Caption) << u"ﾊﾟｽﾜｰﾄﾞ(&P):"_s;
  QTest::newRow("label tag 1002a keeps its caption") << textOf(&W::lblLetter, Prop::Caption) << "label";
  QTest::newRow("button tag 1002a reads 1002") << textOf(&W::cmdLetter, Prop::Caption) << u"ﾊﾟｽﾜｰﾄﾞ(&P):"_s;
  QTest::newRow("button tag 0 looks nothing up") << textOf(&W::cmdZero, Prop::Caption) << "button";
  QTest::newRow("button negative tag looks nothing up") << textOf(&W::cmdNegative, Prop::Caption) << "button";
  QTest::newRow("button word tag looks nothing up") << textOf(&W::cmdWords, Prop::Caption) << "button";
  QTest::newRow("button tag without entry keeps caption") << textOf(&W::cmdNoEntry, Prop::Caption) << "button";
  QTest::newRow("button tag above 32767 keeps caption") << textOf(&W::cmdHigh, Prop::Caption) << "button";
  QTest::newRow("button numeric tool-tip gets its text") << textOf(&W::cmdToolTip, Prop::ToolTipText) << u"検索"_s;
  QTest::newRow("text box with numeric tag keeps its text") << textOf(&W::txtTagged, Prop::Text) << "typed";
  QTest::newRow("menu with numbered caption") << textOf(&W::mnuNumbered, Prop::Caption) << u"ﾎｰﾑ"_s;
  QTest::newRow("menu with ordinary caption") << textOf(&W::mnuPlain, Prop::Caption) << u"開く"_s;
  QTest::newRow("toolbar numbered tool-tip") << toolbarTip(1) << u"戻る"_s;
  QTest::newRow("toolbar empty tool-tip stays") << toolbarTip(2) << "";
  QTest::newRow("toolbar word tool-tip stays") << toolbarTip(3) << "back";
  QTest::newRow("toolbar tool-tip above 32767 stays") << toolbarTip(4) << "40000";
  QTest::newRow("tab caption from tag") << tab(1, Prop::Caption) << u"進む"_s;
  QTest::newRow("tab tool-tip from tool-tip") << tab(1, Prop::ToolTipText) << u"中止"_s;
  QTest::newRow("tab bad tag keeps caption, tool-tip still loads") << tab(2, Prop::Caption) << "second";
  QTest::newRow("tab tool-tip after a failed tag") << tab(2, Prop::ToolTipText) << u"再表示"_s;
  QTest::newRow("column header from tag") << columnHeader(1) << u"ﾎｰﾑ"_s;
  QTest::newRow("column header without tag keeps text") << columnHeader(2) << "two";
}

void tst_ApplyResourceTexts::controlTexts() {
  QFETCH(Read, read);
  QFETCH(QString, expected);
  EveryKind window(u"1000"_s);
  window.load();
  Module1::ApplyResourceTexts(window);
  QCOMPARE(read(window), expected);
}

void tst_ApplyResourceTexts::shippedTableHoldsExactlyItsTwelveEntries() {
  const StringTable shipped = StringTable::fromFile(u":/brenlowtool/strings.tsv"_s);
  // The count and the loop together prove equality: the twelve expected keys match, and a size of
  // 12 leaves no room for a further entry.
  QCOMPARE(shipped.size(), 12);
  const QHash<int, QString> expected = shippedEntries();
  for (auto it = expected.begin(); it != expected.end(); ++it) QCOMPARE(shipped.text(it.key()), it.value());
  // The font test uses 20 for the face name; the shipped table has no such entry, and asking for
  // it throws.
  QVERIFY_THROWS_EXCEPTION(Failure, shipped.text(20));
}

// Entry numbers must lie from 1 to 32767, the positive range of a signed 16-bit number; the rows
// test both ends and one step beyond each.
void tst_ApplyResourceTexts::tableFileRefusesNumbersNoneCanReach_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<bool>("read");
  QTest::newRow("entry 1") << QByteArray("1\tone") << true;
  QTest::newRow("entry 32767") << QByteArray("32767\thighest") << true;
  QTest::newRow("entry 0") << QByteArray("0\tzero") << false;
  QTest::newRow("negative entry") << QByteArray("-5\tminus five") << false;
  QTest::newRow("entry above 32767") << QByteArray("32768\ttoo high") << false;
  QTest::newRow("no number") << QByteArray("one\tone") << false;
}

void tst_ApplyResourceTexts::tableFileRefusesNumbersNoneCanReach() {
  QFETCH(QByteArray, line);
  QFETCH(bool, read);
  QTemporaryDir dir;
  const QString path = dir.filePath(u"strings.tsv"_s);
  // The good first line shows that one bad line fails the whole file: a reader that skipped the
  // bad one would return a table with entry 1000.
  testsupport::writeFile(path, "1000\tok\n" + line + '\n');
  if (read) {
    const StringTable table = StringTable::fromFile(path);
    QCOMPARE(table.size(), 2);
    // Splits the row's line at its tab: the line for entry 32767 gives the key 32767 and the text
    // "highest".
    QCOMPARE(table.text(line.left(line.indexOf('\t')).toInt()), QString::fromUtf8(line.mid(line.indexOf('\t') + 1)));
  } else {
    QVERIFY_THROWS_EXCEPTION(Failure, StringTable::fromFile(path));
  }
}

void tst_ApplyResourceTexts::fontEntriesChangeTheSharedFont_data() {
  QTest::addColumn<QString>("sizeEntry");
  QTest::addColumn<double>("size");  // 0: the size the window had before
  QTest::newRow("face and a size with blanks around it") << u" 14 "_s << 14.0;
  QTest::newRow("face with a size that is no number keeps the size") << u"large"_s << 0.0;
}

void tst_ApplyResourceTexts::fontEntriesChangeTheSharedFont() {
  QFETCH(QString, sizeEntry);
  QFETCH(double, size);
  QHash<int, QString> entries = shippedEntries();
  const QString face = QFontDatabase::families().value(0);
  entries.insert(20, face);
  entries.insert(21, sizeEntry);
  const testsupport::ScopedStringTable withEntries{StringTable(entries)};
  EveryKind window(u"1000"_s);
  window.load();
  if (size == 0) size = window.font()->size();
  Module1::ApplyResourceTexts(window);
  QCOMPARE(window.font()->name(), face);
  QCOMPARE(window.font()->size(), size);
  // Every control with a font holds the window's own object, so later changes show too.
  QCOMPARE(window.lblStrict->font(), window.font());
  QCOMPARE(window.lblStrict->widget()->font().pointSizeF(), size);
  QCOMPARE(window.txtTagged->widget()->font().family(), face);
  window.font()->setSize(20);
  QCOMPARE(window.cmdLetter->widget()->font().pointSizeF(), 20.0);
  QVERIFY(!window.timTagged->font());
}

QTEST_MAIN(tst_ApplyResourceTexts)
#include "tst_applyresourcetexts.moc"
