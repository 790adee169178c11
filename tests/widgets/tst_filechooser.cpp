// Qt's own file dialog behind the toolkit's chooser: a save over an existing file asks first
// (in Japanese) only where the caller wants it to.

#include "tests/support/TestSupport.h"
#include "toolkit/CommonDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace Qt::StringLiterals;
using toolkit::FileChooser;

class tst_FileChooser : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void saveOverAnExistingFileAsksOnlyWhenTold_data();
  void saveOverAnExistingFileAsksOnlyWhenTold();

 private:
  QTranslator qtTexts_;
};

void tst_FileChooser::initTestCase() {
  QVERIFY(qtTexts_.load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
  QApplication::installTranslator(&qtTexts_);
  FileChooser::setCurrent(nullptr);
}

void tst_FileChooser::saveOverAnExistingFileAsksOnlyWhenTold_data() {
  QTest::addColumn<bool>("confirm");
  QTest::newRow("asked: the question comes, No keeps the dialog open") << true;
  QTest::newRow("not asked: the name is taken at once") << false;
}

void tst_FileChooser::saveOverAnExistingFileAsksOnlyWhenTold() {
  QFETCH(bool, confirm);
  QTemporaryDir dir;
  const QString existing = dir.filePath(u"old.txt"_s);
  testsupport::writeFile(existing, "old\n");

  QString question;
  bool stillOpenAfterNo = false;
  // The question runs its own loop inside the dialog's Save: a poll answers it.
  QTimer answerQuestion;
  answerQuestion.setInterval(10);
  connect(&answerQuestion, &QTimer::timeout, this, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    question = box->text();
    box->button(QMessageBox::No)->click();
  });
  answerQuestion.start();
  QTimer::singleShot(0, this, [&] {
    QFileDialog *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())); }))
      return;
    dialog->findChild<QDialogButtonBox *>(u"buttonBox"_s)->button(QDialogButtonBox::Save)->click();
    if (!dialog->isVisible()) return;
    stillOpenAfterNo = !question.isEmpty();
    dialog->reject();
  });
  const std::optional<QString> chosen = FileChooser::current().choose(
      {.mode = FileChooser::Mode::Save, .types = {{u"すべてのファイル"_s, {u"*"_s}}}, .fileName = u"old.txt"_s,
       .folder = dir.path(), .confirmOverwrite = confirm});
  if (confirm) {
    QVERIFY2(question.contains(u"old.txt"_s) && question.contains(u"置き換えますか"_s), qPrintable(question));
    QVERIFY(stillOpenAfterNo);
    QVERIFY(!chosen);
  } else {
    QCOMPARE(question, QString());
    QCOMPARE(chosen, std::optional<QString>(existing));
  }
}

QTEST_MAIN(tst_FileChooser)
#include "tst_filechooser.moc"
