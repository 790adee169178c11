// The program's own start-up before Main, under a locale that is not Japanese (LC_ALL=C):
// Qt's texts and formats come in Japanese, the system's formats stay the user's.

#include "app/Module1.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What a text box's editing menu offers first.
QString firstEditingEntry() {
  QLineEdit edit;
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  // The entry's text and its shortcut, apart.
  return menu->actions().value(0) ? menu->actions().value(0)->text().section(u'\t', 0, 0) : QString();
}

}  // namespace

class tst_StartUp : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void prepareMakesQtSpeakJapanese();
};

void tst_StartUp::prepareMakesQtSpeakJapanese() {
  QCOMPARE(QLocale::system().name(), u"C"_s);
  QCOMPARE(firstEditingEntry(), u"&Undo"_s);

  Module1::Prepare();
  QCOMPARE(QCoreApplication::applicationName(), u"brenlowtool"_s);
  QCOMPARE(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
  QCOMPARE(QLocale().language(), QLocale::Japanese);
  QCOMPARE(QLocale().formattedDataSize(111), u"111 バイト"_s);
  // The status bar shows the date and time in the system's formats: untouched.
  QCOMPARE(QLocale::system().name(), u"C"_s);
  // Qt's own texts arrive once the event loop runs, after the first window is up.
  QTRY_COMPARE(firstEditingEntry(), u"元に戻す(&U)"_s);
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"キャンセル"_s);
}

QTEST_MAIN(tst_StartUp)
#include "tst_startup.moc"
