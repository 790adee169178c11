#pragma once
// Requests from outside to end the program: SIGTERM (a desktop logging out, `kill`), SIGINT
// (Ctrl+C in a terminal) and the session's quit. Each arrives as requested() on the UI thread,
// through the event loop, never inside a signal handler; a loop that leaves socket notifiers
// aside holds them back until it is done.

#include <QObject>

class QSocketNotifier;

namespace toolkit {

class QuitRequests : public QObject {
  Q_OBJECT
 public:
  // Catches the signals until destroyed (those not ignored from the start); one at a time.
  QuitRequests();
  ~QuitRequests() override;

 Q_SIGNALS:
  void requested();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void readRequests();

  QSocketNotifier *notifier_ = nullptr;
};

}  // namespace toolkit
