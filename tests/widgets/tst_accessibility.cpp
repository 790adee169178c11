// What a screen reader reads: every window is a window or a dialog named by its caption,
// every control that takes the focus or acts has a name (a button's without the ideographic
// spaces that pad its caption), the image-only toolbar buttons by their tool-tips, fields by
// their labels; the launcher's status bar is one.

#include "forms/Form1.h"
#include "forms/Form2.h"
#include "forms/Form3.h"
#include "forms/frmBrowser.h"
#include "forms/frmLogin.h"
#include "forms/frmMain.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/web/WebBrowserScripted.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Builds the program's windows one at a time and questions them through Qt's accessibility
// interfaces, as assistive software would. Two tables of factories drive the general tests: one
// collects the names found inside a window and looks for the expected ones, the other checks the
// role and name of the window's frame. A third test searches the launcher for its status bar and
// reads the panels. The windows share one scripted web engine, which has to be installed before
// the first of them is made.
QString accessibleName(QObject *object) {
  QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
  return face ? face->text(QAccessible::Name) : QString();
}

}  // namespace

class tst_Accessibility : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void everyControlIsNamed_data();
  void everyControlIsNamed();
  void windowsTellWhatTheyAre_data();
  void windowsTellWhatTheyAre();
  void statusBarTellsWhatItIs();

 private:
  toolkit::ScriptedWebEngine engine_;
  const testsupport::ScopedWebEngine engineInPlace_{&engine_};
};

using Factory = std::function<toolkit::Window *()>;
Q_DECLARE_METATYPE(Factory)

void tst_Accessibility::everyControlIsNamed_data() {
  QTest::addColumn<Factory>("make");
  QTest::addColumn<QStringList>("expected");  // names that must be read somewhere in the window
  QTest::newRow("sign-in") << Factory([] { return new frmLogin; })
                           << QStringList{u"ﾕｰｻﾞｰ名(U):"_s, u"ﾊﾟｽﾜｰﾄﾞ(P):"_s, u"OK"_s, u"ｷｬﾝｾﾙ"_s};
  QTest::newRow("launcher") << Factory([] { return new frmMain; })
                            << QStringList{u"終了"_s, u"ブラウザ"_s, u"情報"_s};
  QTest::newRow("browser") << Factory([] { return new frmBrowser; })
                           << QStringList{u"戻る"_s, u"進む"_s, u"中止"_s, u"再表示"_s, u"ﾎｰﾑ"_s, u"検索"_s,
                                          u"ｱﾄﾞﾚｽ(A):"_s};
  QTest::newRow("viewer") << Factory([] { return new Form3; })
                          << QStringList{u"終了"_s, u"名前を付けて保存"_s, u"開く"_s, u"画像"_s};
  QTest::newRow("memo") << Factory([] { return new Form2; }) << QStringList{u"メモ"_s, u"終了"_s};
  QTest::newRow("about") << Factory([] { return new Form1; }) << QStringList{u"閉じる"_s, u"Brenlow のエンブレム"_s};
}

void tst_Accessibility::everyControlIsNamed() {
  QFETCH(Factory, make);
  QFETCH(QStringList, expected);
  // Declared before the window and therefore destroyed after it, so the scratch home is there for
  // the window's whole life.
  const testsupport::ScratchHome home;
  std::unique_ptr<toolkit::Window> window(make());
  window->show();
  QWidget *frame = window->frame();
  QStringList names;
  for (QWidget *widget : frame->findChildren<QWidget *>()) {
    // isVisibleTo asks whether the widget would show along with the frame, so controls hidden on
    // purpose are left out even if the frame itself is not on the screen yet.
    if (!widget->isVisibleTo(frame)) continue;
    // Buttons and input fields count by their type; a widget of another type counts as soon as its
    // focus policy lets it take the focus in some way.
    const bool acts = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
                      qobject_cast<QComboBox *>(widget) || qobject_cast<QPlainTextEdit *>(widget) ||
                      widget->focusPolicy() != Qt::NoFocus;
    // Mnemonic markers are dropped, so that the expected names can be written as they are read
    // out.
    const QString name = accessibleName(widget).remove(u'&');
    // A line edit inside a combo box speaks through the combo box.
    if (acts && !qobject_cast<QComboBox *>(widget->parentWidget()) &&
        !qobject_cast<QMenuBar *>(widget) && !widget->inherits("QScrollBar"))
      QVERIFY2(!name.isEmpty(), qPrintable(u"%1 has no name"_s.arg(widget->objectName() + u' ' +
                                                                    QLatin1String(widget->metaObject()->className()))));
    // Names of passive widgets are collected too, though they may be empty; an expected name may
    // belong to a label or a picture.
    names << name;
  }
  // Menu titles are not child widgets, so the loop above cannot meet them. They are reached as
  // accessible children of the menu bar.
  if (QMenuBar *bar = frame->findChild<QMenuBar *>()) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(bar);
    for (int i = 0; i < face->childCount(); ++i) names << face->child(i)->text(QAccessible::Name).remove(u'&');
  }
  for (const QString &name : expected) QVERIFY2(names.contains(name), qPrintable(name + u" not read"_s));
  window->unload();
}

void tst_Accessibility::windowsTellWhatTheyAre_data() {
  QTest::addColumn<Factory>("make");
  QTest::addColumn<QAccessible::Role>("role");
  QTest::addColumn<QString>("name");
  QTest::newRow("sign-in") << Factory([] { return new frmLogin; }) << QAccessible::Dialog << u"ﾛｸﾞｵﾝ"_s;
  QTest::newRow("launcher") << Factory([] { return new frmMain; }) << QAccessible::Window << u"brenlowtool"_s;
  QTest::newRow("browser") << Factory([] { return new frmBrowser; }) << QAccessible::Window
                           << u"トップページは「Brenlow」でｍ（．＿．）ｍ　ゴメン"_s;
  QTest::newRow("viewer") << Factory([] { return new Form3; }) << QAccessible::Window << u"確認用びゅわ！"_s;
  QTest::newRow("memo") << Factory([] { return new Form2; }) << QAccessible::Window
                        << u"簡単なメモ・控えなどにどうぞ・・・"_s;
  QTest::newRow("about") << Factory([] { return new Form1; }) << QAccessible::Window << u"バージョン情報"_s;
}

void tst_Accessibility::windowsTellWhatTheyAre() {
  QFETCH(Factory, make);
  QFETCH(QAccessible::Role, role);
  QFETCH(QString, name);
  const testsupport::ScratchHome home;
  std::unique_ptr<toolkit::Window> window(make());
  window->show();
  QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window->frame());
  // Without an interface the calls below would go through a null pointer, so the test stops here
  // instead.
  QVERIFY(face);
  QCOMPARE(face->role(), role);
  QCOMPARE(face->text(QAccessible::Name), name);
  window->unload();
}

void tst_Accessibility::statusBarTellsWhatItIs() {
  const testsupport::ScratchHome home;
  frmMain launcher;
  launcher.show();
  QAccessibleInterface *bar = nullptr;
  // The bar is looked for by its role and not by its class, since the role is what a screen reader
  // goes by. The pointer stays null if no widget reports it.
  for (QWidget *widget : launcher.frame()->findChildren<QWidget *>())
    if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        face && face->role() == QAccessible::StatusBar)
      bar = face;
  QVERIFY2(bar, "no status bar");
  QCOMPARE(bar->text(QAccessible::Name), u"ステータス バー"_s);
  QStringList panels;
  // The panels are read as accessible children of the bar, in the order the bar reports them.
  for (int i = 0; i < bar->childCount(); ++i) panels << bar->child(i)->text(QAccessible::Name);
  QCOMPARE(panels.size(), 3);
  QCOMPARE(panels.first(), u"ｽﾃｰﾀｽ"_s);
  launcher.unload();
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
