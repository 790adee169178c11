#include "toolkit/controls/CommonDialog.h"

#include "toolkit/Failure.h"
#include "toolkit/window/Window.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QSettings>
#include <utility>

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

// Qt's file list writes sizes and times in the system locale's formats and names folders in
// English whatever the language; these columns come in the program's own language instead
// (Japanese: "111 バイト", "フォルダー"). Column order as Qt's file-system model has it.
class FileListTexts : public QIdentityProxyModel {
 public:
  explicit FileListTexts(QObject *parent) : QIdentityProxyModel(parent) {}

  QVariant data(const QModelIndex &index, int role) const override {
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale locale;
    switch (index.column()) {
      case SizeColumn:
        if (files->isDir(source)) break;
        return locale.formattedDataSize(files->size(source));
      case TypeColumn: {
        // A file's type is its MIME comment, already in the program's language; folders and
        // other special files are named from the MIME database as well, by what stat says.
        const QFileInfo info = files->fileInfo(source);
        if (info.isFile()) return QIdentityProxyModel::data(index, role).toString().trimmed();
        return mimeTypes_.mimeTypeForFile(info).comment().trimmed();
      }
      case TimeColumn: return locale.toString(files->lastModified(source), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  enum Column { SizeColumn = 1, TypeColumn = 2, TimeColumn = 3 };
  QMimeDatabase mimeTypes_;
};

// Qt's own dialog, not the desktop's, so that it speaks the program's Japanese and looks
// the same everywhere.
class QtFileChooser : public FileChooser {
 public:
  // Qt's dialog writes the folders it visited to the QtProject.conf that every Qt program of
  // the user shares. This program keeps nothing but the launcher's placement, and nothing of
  // ours goes through QSettings: Qt's own settings go to a folder that cannot be, and are
  // neither read nor written.
  QtFileChooser() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, u"/dev/null"_s);
  }

  std::optional<QString> choose(const Request &request) override {
    const bool open = request.mode == Mode::Open;
    QFileDialog dialog(request.owner, open ? u"ファイルを開く"_s : u"名前を付けて保存"_s, request.folder);
    // The descriptions already show their patterns.
    QFileDialog::Options options = QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;
    if (!request.confirmOverwrite) options |= QFileDialog::DontConfirmOverwrite;
    dialog.setOptions(options);
    dialog.setProxyModel(new FileListTexts(&dialog));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const FileType &type : request.types)
      filters << u"%1 (%2)"_s.arg(type.description, type.patterns.join(u' '));
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      dialog.selectNameFilter(filters.first());
    }
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
  }
};

std::unique_ptr<FileChooser> &installed() {
  static std::unique_ptr<FileChooser> chooser;
  return chooser;
}

}  // namespace

FileChooser &FileChooser::current() {
  if (!installed()) installed() = std::make_unique<QtFileChooser>();
  return *installed();
}

std::unique_ptr<FileChooser> FileChooser::setCurrent(std::unique_ptr<FileChooser> chooser) {
  return std::exchange(installed(), std::move(chooser));
}

CommonDialog::CommonDialog(Window &window, const Row &row, QWidget *) : Control(window, row) {}

QList<FileType> CommonDialog::parseFilter(const QString &filter) {
  QList<FileType> types;
  const QStringList pieces = filter.split(u'|');
  for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
    QStringList patterns = pieces[i + 1].split(u';', Qt::SkipEmptyParts);
    // "*.*" stands for every file, also those whose names have no dot.
    for (QString &pattern : patterns) {
      pattern = pattern.trimmed();
      if (pattern == u"*.*"_s) pattern = u"*"_s;
    }
    types.append({pieces[i], patterns});
  }
  return types;
}

void CommonDialog::ShowOpen() { showDialog(FileChooser::Mode::Open); }
void CommonDialog::ShowSave() { showDialog(FileChooser::Mode::Save); }

QString CommonDialog::startFolder() const {
  const QFileInfo offered(fileName_);
  if (!fileName_.isEmpty() && offered.isAbsolute()) return offered.absolutePath();
  if (!lastFolder_.isEmpty()) return lastFolder_;
  return QDir::homePath();
}

void CommonDialog::showDialog(FileChooser::Mode mode) {
  FileChooser::Request request;
  request.mode = mode;
  request.owner = window().frame();
  request.types = parseFilter(filter_);
  request.fileName = fileName_;
  request.folder = startFolder();
  const std::optional<QString> chosen = FileChooser::current().choose(request);
  if (!chosen) throw Failure(err::DialogCancelled, u"ファイルの選択が取り消されました"_s);

  QString path = QDir::cleanPath(QDir(request.folder).absoluteFilePath(*chosen));
  if (mode == FileChooser::Mode::Save && !defaultExt_.isEmpty() && !QFileInfo(path).fileName().contains(u'.'))
    path += u'.' + defaultExt_;
  fileName_ = path;
  lastFolder_ = QFileInfo(path).absolutePath();
}

}  // namespace toolkit
