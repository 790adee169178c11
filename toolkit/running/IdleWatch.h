#pragma once
// Tells when the user has left the program alone for a while: no key, button, wheel or
// pointer movement over its windows for the quiet time, and now no modal window or menu open
// and no mouse button held. Knows nothing of what waits for it.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace toolkit {

class IdleWatch : public QObject {
  Q_OBJECT
 public:
  // Watches from now on: the quiet time counts from the last input, or from now. Until the
  // first key, button, wheel or pointer input, untouched is quiet enough: a window just
  // shown that nobody has reached yet.
  explicit IdleWatch(std::chrono::milliseconds quiet, QObject *parent = nullptr)
      : IdleWatch(quiet, quiet, parent) {}
  IdleWatch(std::chrono::milliseconds quiet, std::chrono::milliseconds untouched, QObject *parent = nullptr);
  ~IdleWatch() override;

  // Calls idle once, as soon as the program has been quiet long enough and nobody acts.
  void whenIdle(std::function<void()> idle);
  // A modal window or a menu is open, or a mouse button is held: the user is in the middle
  // of something.
  static bool userIsActing();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void check();

  std::chrono::milliseconds quiet_;
  std::chrono::milliseconds untouched_;
  bool touched_ = false;
  QElapsedTimer sinceInput_;
  QTimer timer_;
  std::function<void()> idle_;
};

}  // namespace toolkit
