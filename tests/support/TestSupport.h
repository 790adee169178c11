#pragma once
// Helpers the window tests share: a private home for configuration and settings, and
// waiting for windows and boxes by condition (never by fixed sleeps).

#include <QList>
#include <QMessageBox>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <QWidget>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// Points XDG_CONFIG_HOME (and XDG_RUNTIME_DIR) at fresh folders for the lifetime of the object.
class ScratchHome {
 public:
  ScratchHome();
  ~ScratchHome();
  QString configHome() const { return config_.path(); }
  // Writes $XDG_CONFIG_HOME/brenlowtool/config.ini.
  void writeConfig(const QString &text) const;

 private:
  QTemporaryDir config_;
  QTemporaryDir runtime_;
  QByteArray oldConfig_, oldRuntime_;
};

// Writes a whole file; a fixture that cannot be written ends the test.
void writeFile(const QString &path, const QByteArray &bytes);
// A file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);

// The Argon2id hash of a password, for test configurations.
QString hashOf(const QString &password);

// The visible top-level widget whose title is title, or nullptr after timeoutMs.
QWidget *waitForWindow(const QString &title, int timeoutMs = 5000);
// Waits for the current modal message box; returns its text and title, then closes it.
struct BoxSeen {
  bool shown = false;
  QString text;
  QString title;
  // The watcher still waiting; it stops when this goes, box or no box.
  QPointer<QTimer> watcher;
  BoxSeen() = default;
  BoxSeen(const BoxSeen &) = delete;
  BoxSeen &operator=(const BoxSeen &) = delete;
  ~BoxSeen() { delete watcher.data(); }
};
// Arms a watcher that answers the next message box as soon as it appears, with its OK button
// or the one given.
void answerNextMessageBox(BoxSeen &seen, QMessageBox::StandardButton answer = QMessageBox::Ok);

// Something at a path that cannot be read as a file, and the reason the program then gives.
struct Unreadable {
  QString name;
  std::function<void(const QString &path)> put;
  QString reason;
};
// A file the user may not read (it needs AsOrdinaryUser below, and folders others may enter),
// a folder, a link to itself, a link to nothing.
QList<Unreadable> unreadableEntries();
// The test's rows: one column "entry", one row for each of them.
void addUnreadableRows();
// Lets others into the folders (read and enter), as the user "nobody" must be to meet a file.
void letOthersIn(const QStringList &folders);

// Unloads every loaded window, the newest first, and deletes those that go when unloaded.
void unloadAllWindows();

// While it lives, no file this process writes may grow beyond `bytes`: a disk that fills up
// part-way, without mounting one. Writes beyond fail with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(quint64 bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;
  // The same limit for a child process, set between its fork and exec.
  static void applyInChild(quint64 bytes);

 private:
  quint64 old_ = 0;
};

// A real disk that fills up: a small tmpfs. Mounting needs root; elsewhere (or where mounting
// is not allowed) it is not there, and why() says so.
class FullDisk {
 public:
  FullDisk();
  ~FullDisk();
  FullDisk(const FullDisk &) = delete;
  FullDisk &operator=(const FullDisk &) = delete;
  bool isThere() const { return mounted_; }
  QString why() const { return why_; }
  // A folder on it for the test's files.
  QString path() const { return dir_.filePath(QStringLiteral("files")); }
  // Fills the disk but for `room` bytes (whole pages of 4 KB).
  void fill(quint64 room) const;

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
  QString why_;
};

// While it lives, the process acts as the user "nobody" when it runs as root, so that file
// permissions hold as they do for users (root passes them all); as any other user it changes
// nothing. Files the test means that user to reach must let others in.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser();
  ~AsOrdinaryUser();
  AsOrdinaryUser(const AsOrdinaryUser &) = delete;
  AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

 private:
  bool switched_ = false;
  std::vector<gid_t> groups_;  // root's supplementary groups, for afterwards
};

}  // namespace testsupport

Q_DECLARE_METATYPE(testsupport::Unreadable)
