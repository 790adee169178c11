#include "toolkit/running/QuitRequests.h"

#include "toolkit/running/Busy.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace toolkit {

namespace {

// The pipe the signal handler writes to: a handler may do little more than write().
int g_pipe[2] = {-1, -1};
constexpr int Signals[] = {SIGTERM, SIGINT};

extern "C" void onSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe holds requests enough already.
  [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

QuitRequests::QuitRequests() {
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &QuitRequests::readRequests);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // A signal ignored when the program started stays ignored: started in the background of a
  // shell (or with nohup), the terminal's Ctrl+C is not for it.
  for (const int signal : Signals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
  // The session manager ends the program with a Quit event (QCoreApplication::quit() too):
  // it takes the same road, so that it waits as a signal does.
  QCoreApplication::instance()->installEventFilter(this);
}

QuitRequests::~QuitRequests() {
  if (!notifier_) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signal : Signals) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == onSignal) sigaction(signal, &action, nullptr);
  }
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

bool QuitRequests::eventFilter(QObject *watched, QEvent *event) {
  if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit || !notifier_)
    return QObject::eventFilter(watched, event);
  onSignal(0);
  return true;
}

void QuitRequests::readRequests() {
  char bytes[64];
  bool any = false;
  while (::read(g_pipe[0], bytes, sizeof bytes) > 0) any = true;
  if (!any) return;
  // Not inside a handler that waits for its work: once it has come back.
  if (Busy::waiting()) {
    // Work that can stop (a picture's decoding) does so: quitting does not wait for it.
    Busy::stopWork();
    return Busy::afterwards(this, [this] { Q_EMIT requested(); });
  }
  Q_EMIT requested();
}

}  // namespace toolkit
