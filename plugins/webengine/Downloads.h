#pragma once
// Downloads the user asked for and can see. A download goes ahead only on the user's own act
// in the page (a click or key in the last few seconds, or a load the user asked for through
// the window), and one act lets at most one through: a page's script alone starts none, and
// cannot put up one save dialog after another. Each accepted download gets a small window of
// its own beside its browser window: the file, where it goes, progress and a Cancel button;
// once it ends, where it went or why it failed. A download that does not complete leaves no
// partial file behind: not when it fails, is cancelled, its window closes or the program ends.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QWebEngineDownloadRequest;

// The user's acts in page views, by view widget.
class UserGestures : public QObject {
 public:
  static UserGestures &instance();
  void grant(const QWidget *view);
  // Whether the user acted on the view just now; the act is used up.
  bool take(const QWidget *view);
  // The same, the act left in place.
  bool pending(const QWidget *view) const;
  void forget(const QWidget *view) { last_.remove(view); }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  UserGestures();
  QHash<const QWidget *, QElapsedTimer> last_;
};

class DownloadWindow : public QWidget {
 public:
  // Shows an accepted download beside owner (the browser window), which it closes with.
  DownloadWindow(QWebEngineDownloadRequest *request, QWidget *owner);
  // A download still running is cancelled, and its partial file removed.
  ~DownloadWindow() override;
  // Cancels every download still running (the program ends).
  static void cancelAll();

 private:
  void showProgress();
  void showEnd();
  void cancelOrClose();
  void removePartial();

  QPointer<QWebEngineDownloadRequest> request_;
  QString target_;   // the file the user chose
  QString partial_;  // the engine's file while it receives, unless one of that name was there
  QLabel *file_ = nullptr;
  QLabel *where_ = nullptr;
  QProgressBar *progress_ = nullptr;
  QLabel *state_ = nullptr;
  QPushButton *button_ = nullptr;
  bool ended_ = false;
};
