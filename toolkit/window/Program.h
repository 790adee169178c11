#pragma once
// The program's lifetime: the loaded windows in load order, the event loop that runs while
// any is loaded, ending at once, and the one shared instance of each window class that asks
// for one. Windows report their loading and unloading here.

#include <QList>
#include <memory>
#include <typeindex>

namespace toolkit {

class Window;

class Program {
 public:
  // The loaded windows, in load order (index 0 first).
  static const QList<Window *> &forms();
  // Ends at once: no further handler runs, Form_Unload included; every window vanishes.
  static void end();
  static bool hasEnded();
  // Marks the start of a run: windows may load again after an earlier end().
  static void begin();
  // Runs the event loop for as long as any window is loaded; returns the exit code.
  static int runEventLoop();

  // The shared instance kept for a window class, or nullptr before its first use.
  static Window *sharedInstance(std::type_index type);
  static void keepSharedInstance(std::type_index type, std::unique_ptr<Window> window);
  // Destroys the shared instances; a later use creates a fresh one.
  static void destroySharedInstances();

 private:
  friend class Window;
  static void loaded(Window *window);
  // The window leaves the list (unloaded, or destroyed while loaded).
  static void forget(Window *window);
  // A window was unloaded: with none left, the event loop ends.
  static void windowUnloaded();
};

// The names the windows use.
inline const QList<Window *> &Forms() { return Program::forms(); }
inline void End() { Program::end(); }

// The shared instance of a window class, created on first use.
template <class T>
T &SharedInstance() {
  if (Window *kept = Program::sharedInstance(typeid(T))) return static_cast<T &>(*kept);
  auto created = std::make_unique<T>();
  T &instance = *created;
  Program::keepSharedInstance(typeid(T), std::move(created));
  return instance;
}

}  // namespace toolkit
