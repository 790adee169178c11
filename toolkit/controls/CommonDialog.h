#pragma once
// The file dialog component: a control that is not seen on its window. It keeps its
// settings from one dialog to the next and shows Qt's own open and save dialogs modal to its
// window; a cancel fails with 32755. Tests answer the dialogs through a FileChooser of their own.

#include "toolkit/controls/Control.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace toolkit {

// One entry of a dialog's file-type list.
struct FileType {
  QString description;
  QStringList patterns;
};

// Asks the user for a file. The real one shows Qt's file dialog.
class FileChooser {
 public:
  enum class Mode { Open, Save };
  struct Request {
    Mode mode = Mode::Open;
    QWidget *owner = nullptr;
    QList<FileType> types;  // the first one is selected
    QString fileName;       // offered in the name box
    QString folder;         // where the dialog starts
    bool confirmOverwrite = false;  // a save over an existing file asks first
  };

  virtual ~FileChooser() = default;
  // The file the user confirmed, as the dialog gives it (no default extension added yet);
  // nothing when the user cancelled.
  virtual std::optional<QString> choose(const Request &request) = 0;

  static FileChooser &current();
  // Replaces the chooser and gives back the one it replaced (nullptr: the real one, not made
  // yet); nullptr puts the real one back.
  static std::unique_ptr<FileChooser> setCurrent(std::unique_ptr<FileChooser> chooser);
};

class CommonDialog : public Control {
  Q_OBJECT
 public:
  CommonDialog(Window &window, const Row &row, QWidget *parent);
  QString kindName() const override { return QStringLiteral("CommonDialog"); }
  void setFont(const FontPtr &) override { noSuchProperty(); }

  // Descriptions and patterns joined by "|": "Bitmaps (*.bmp)|*.bmp|All (*.*)|*.*";
  // several patterns of one entry are joined by ";".
  QString filter() const { return filter_; }
  void setFilter(const QString &filter) { filter_ = filter; }
  // On showing, the name offered; after a confirmed dialog, the chosen file's full path.
  QString fileName() const { return fileName_; }
  void setFileName(const QString &fileName) { fileName_ = fileName; }
  // Without the dot; the save dialog appends it to a chosen name that has no extension.
  QString defaultExt() const { return defaultExt_; }
  void setDefaultExt(const QString &extension) { defaultExt_ = extension; }

  // Modal to the window; fail with 32755 when the user cancels.
  void ShowOpen();
  void ShowSave();

  static QList<FileType> parseFilter(const QString &filter);

 private:
  void showDialog(FileChooser::Mode mode);
  QString startFolder() const;

  QString filter_;
  QString fileName_;
  QString defaultExt_;
  QString lastFolder_;  // of the last confirmed choice
};

}  // namespace toolkit
