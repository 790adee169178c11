#pragma once
// The one place where a failure that a handler lets through stops. Qt's event delivery is not
// made for exceptions, so none may travel back into it: the user is told, in Japanese, and the
// program goes on with the next event. Handlers are run through it where Qt calls the program:
// window events (Window::connectHandler, the close box, a size change) and start-up.

#include <QString>
#include <exception>
#include <utility>

namespace toolkit {

// Tells the user of a failure that ended a handler early, in a message box titled title, and
// writes it to the log.
void reportEscapedFailure(const std::exception_ptr &failure, const QString &title);

// Runs a handler; a failure it lets through is reported and goes no further. Returns whether
// the handler completed.
template <class Handler>
bool runHandler(const QString &title, Handler &&handler) noexcept {
  try {
    std::forward<Handler>(handler)();
    return true;
  } catch (...) {
    reportEscapedFailure(std::current_exception(), title);
    return false;
  }
}

}  // namespace toolkit
