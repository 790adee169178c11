#include "toolkit/window/Program.h"

#include "toolkit/window/Window.h"

#include <QApplication>
#include <map>

namespace toolkit {

namespace {

struct State {
  QList<Window *> loaded;
  bool ended = false;
  bool eventLoopRunning = false;
  std::map<std::type_index, std::unique_ptr<Window>> shared;
};

State &state() {
  static State s;
  return s;
}

}  // namespace

const QList<Window *> &Program::forms() { return state().loaded; }

bool Program::hasEnded() { return state().ended; }

void Program::begin() { state().ended = false; }

void Program::loaded(Window *window) { state().loaded.append(window); }

void Program::forget(Window *window) { state().loaded.removeAll(window); }

void Program::windowUnloaded() {
  if (state().loaded.isEmpty() && state().eventLoopRunning) QCoreApplication::exit(0);
}

void Program::end() {
  State &s = state();
  if (s.ended) return;
  s.ended = true;
  const QList<Window *> windows = s.loaded;
  for (Window *window : windows) window->vanish();
  s.loaded.clear();
  for (QWidget *widget : QApplication::topLevelWidgets()) widget->hide();
  if (s.eventLoopRunning) QCoreApplication::exit(0);
}

int Program::runEventLoop() {
  State &s = state();
  if (s.ended || s.loaded.isEmpty()) return 0;
  QApplication::setQuitOnLastWindowClosed(false);
  s.eventLoopRunning = true;
  const int code = QApplication::exec();
  s.eventLoopRunning = false;
  return code;
}

Window *Program::sharedInstance(std::type_index type) {
  const auto it = state().shared.find(type);
  return it == state().shared.end() ? nullptr : it->second.get();
}

void Program::keepSharedInstance(std::type_index type, std::unique_ptr<Window> window) {
  state().shared[type] = std::move(window);
}

void Program::destroySharedInstances() {
  // Moved out first: a window's destructor may ask for the list.
  auto doomed = std::move(state().shared);
  state().shared.clear();
  doomed.clear();
}

}  // namespace toolkit
