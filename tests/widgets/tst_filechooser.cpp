// Qt's own file dialog behind the toolkit's chooser, after the program's own start-up and
// under a locale that is not Japanese (LC_ALL=C): every text in it is Japanese, the file
// list's types, sizes and times included; a save over an existing file asks first only where
// the caller wants it to; it leaves nothing behind in the user's configuration.

#include "app/Module1.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/controls/CommonDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace Qt::StringLiterals;
using toolkit::FileChooser;

class tst_FileChooser : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void dialogIsJapaneseUnderAnotherLocale();
  void saveOverAnExistingFileAsksOnlyWhenTold_data();
  void saveOverAnExistingFileAsksOnlyWhenTold();
  void pickedFolderIsKeptNowhere();

 private:
  // Qt's dialog keeps its state in the user's configuration folder: a scratch one here.
  testsupport::ScratchHome home_;
  const testsupport::ScopedFileChooser realDialogs_{nullptr};
};

void tst_FileChooser::initTestCase() {
  QCOMPARE(QLocale::system().name(), u"C"_s);
  Module1::Prepare();
  // Qt's texts arrive once the event loop runs.
  QTRY_COMPARE(QCoreApplication::translate("QFileDialog", "Detail View"), u"詳細表示"_s);
}

namespace {

// Every text the dialog shows: captions, tool-tips, list entries, headers and cells.
QStringList textsOf(QWidget *dialog) {
  QStringList texts{dialog->windowTitle()};
  for (QWidget *widget : dialog->findChildren<QWidget *>()) {
    if (!widget->isVisibleTo(dialog)) continue;
    texts << widget->toolTip();
    if (auto *label = qobject_cast<QLabel *>(widget)) texts << label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) texts << button->text();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
      for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
      const QAbstractItemModel *model = view->model();
      const QModelIndex root = view->rootIndex();
      const auto *tree = qobject_cast<QTreeView *>(view);
      for (int column = 0; tree && !tree->isHeaderHidden() && column < model->columnCount(root); ++column)
        texts << model->headerData(column, Qt::Horizontal).toString();
      for (int row = 0; row < model->rowCount(root); ++row)
        for (int column = 0; column < model->columnCount(root); ++column)
          texts << model->index(row, column, root).data().toString();
    }
  }
  texts.removeAll(QString());
  return texts;
}

// The file list's row for a name: name, size, type, date modified.
QStringList rowOf(QTreeView *list, const QString &name) {
  const QAbstractItemModel *model = list->model();
  for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(list->rootIndex()); ++column)
      cells << model->index(row, column, list->rootIndex()).data().toString();
    if (cells.value(0) == name) return cells;
  }
  return {};
}

}  // namespace

void tst_FileChooser::dialogIsJapaneseUnderAnotherLocale() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir(u"写真"_s));
  testsupport::writeFile(dir.filePath(u"a.bmp"_s), QByteArray(960134, '\0'));
  testsupport::writeFile(dir.filePath(u"b.jpg"_s), QByteArray(2048, '\0'));
  testsupport::writeFile(dir.filePath(u"note.txt"_s), QByteArray(111, 'x'));
  const QDateTime modified(QDate(2026, 12, 18), QTime(16, 30, 12));
  for (const QString &name : {u"a.bmp"_s, u"b.jpg"_s, u"note.txt"_s}) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
  }

  QStringList texts;
  QList<QStringList> rows;
  QTimer::singleShot(0, this, [&] {
    QFileDialog *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())); }))
      return;
    dialog->setViewMode(QFileDialog::Detail);
    auto *list = dialog->findChild<QTreeView *>(u"treeView"_s);
    // Types come from a worker thread after the names.
    if (QTest::qWaitFor([&] { return !rowOf(list, u"note.txt"_s).value(2).isEmpty(); })) {
      texts = textsOf(dialog);
      for (const QString &name : {u"写真"_s, u"a.bmp"_s, u"b.jpg"_s, u"note.txt"_s}) rows << rowOf(list, name);
    }
    dialog->reject();
  });
  (void)FileChooser::current().choose({.mode = FileChooser::Mode::Open,
                                       .types = {{u"すべてのファイル(*.*)"_s, {u"*"_s}}},
                                       .fileName = {},
                                       .folder = dir.path()});
  QCOMPARE(rows.size(), 4);
  // Types are the MIME database's own words (in Japanese), which its releases spell
  // differently: "フォルダー" or "フォルダ", "平文テキストドキュメント" or "平文文書".
  const auto type = [](const char *name) {
    return QMimeDatabase().mimeTypeForName(QLatin1StringView(name)).comment().trimmed();  // as the list shows it
  };
  QVERIFY2(type("inode/directory").startsWith(u"フォルダ"_s), qPrintable(type("inode/directory")));
  QVERIFY2(type("text/plain").startsWith(u"平文"_s), qPrintable(type("text/plain")));
  QCOMPARE(rows[0].mid(1, 2), (QStringList{QString(), type("inode/directory")}));
  QCOMPARE(rows[1], (QStringList{u"a.bmp"_s, u"937.63 KiB"_s, type("image/bmp"), u"2026/12/18 16:30"_s}));
  QCOMPARE(rows[2].mid(1), (QStringList{u"2.00 KiB"_s, type("image/jpeg"), u"2026/12/18 16:30"_s}));
  QCOMPARE(rows[3].mid(1), (QStringList{u"111 バイト"_s, type("text/plain"), u"2026/12/18 16:30"_s}));

  // Latin letters only in names the user's files and folders bring, and in type names and
  // units that Japanese writes so too.
  const QStringList allowed = {dir.path(), QDir::home().dirName(), u"a.bmp"_s, u"b.jpg"_s, u"note.txt"_s,
                               u"Windows BMP"_s, u"JPEG"_s, u"KiB"_s, u"&N"_s, u"&O"_s};
  for (const QString &text : texts) {
    QString rest = text;
    for (const QString &name : allowed) rest.remove(name);
    QVERIFY2(!rest.contains(QRegularExpression(u"[A-Za-z]"_s)), qPrintable(text));
  }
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

// Qt's dialog writes its folder history and last folder to QtProject.conf, which every Qt
// program shares, when it closes.
void tst_FileChooser::pickedFolderIsKeptNowhere() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir(u"写真"_s));
  const QString picture = dir.filePath(u"写真/a.bmp"_s);
  testsupport::writeFile(picture, "BM");
  QTimer::singleShot(0, this, [&] {
    QFileDialog *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())); }))
      return;
    dialog->setDirectory(QFileInfo(picture).absolutePath());
    dialog->selectFile(picture);
    dialog->findChild<QDialogButtonBox *>(u"buttonBox"_s)->button(QDialogButtonBox::Open)->click();
  });
  const std::optional<QString> chosen = FileChooser::current().choose(
      {.mode = FileChooser::Mode::Open, .types = {{u"すべてのファイル(*.*)"_s, {u"*"_s}}}, .fileName = {},
       .folder = dir.path()});
  QCOMPARE(chosen, std::optional<QString>(picture));
  QCOMPARE(QDir(home_.configHome()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_MAIN(tst_FileChooser)
#include "tst_filechooser.moc"
