#pragma once
// Helpers the window tests share: a private home for configuration and settings, and
// waiting for windows and boxes by condition (never by fixed sleeps).

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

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
};
// Arms a watcher that answers the next message box as soon as it appears.
void answerNextMessageBox(BoxSeen &seen);

// Unloads every loaded window, the newest first, and deletes those that go when unloaded.
void unloadAllWindows();

}  // namespace testsupport
