#pragma once
// Finds and loads the web-engine plugin, once per run: the engine cannot start twice in one
// process, and unloading it under live pages crashes. Loaded on a browser control's first
// use, or ahead of it: what the library needs is loaded on a worker thread at once, the
// library itself on this thread once that is done, and the engine starts here: at once
// while nobody has touched the program since warming began (a launcher just shown that the
// user has not reached yet), else once the user has left it alone for a moment. Knows
// nothing of windows.

#include <QString>
#include <chrono>

namespace toolkit {

class WebEngine;

class WebEngineLoader {
 public:
  enum class Stage {
    Cold,     // nothing done yet
    Loading,  // what the library needs is being loaded on the worker thread
    Loaded,   // that is done; the engine waits for the user to be idle
    Started,  // the plugin was asked for its engine (or refused)
    Warm,     // the engine runs, ready for the first view
  };
  static constexpr std::chrono::milliseconds DefaultQuiet{1000};
  // Before the user's first input the launcher is quiet enough at once: the user needs
  // longer than the worker's part to reach it.
  static constexpr std::chrono::milliseconds UntouchedQuiet{0};

  // The engine, loaded now if need be (after waiting for a load under way); nullptr when
  // none could be loaded.
  static WebEngine *engine();
  // Why engine() gave none: the plugin file tried first, and the reason.
  static QString failedFile();
  static QString failure();

  // Loads what the plugin needs on a worker thread now; once that is done and the program has been quiet
  // for quiet (untouched, while no input has come since), starts the engine. A missing or
  // broken plugin is only noted here: the browser window that needs it tells the user.
  static void warmUpWhenIdle(std::chrono::milliseconds quiet = DefaultQuiet,
                             std::chrono::milliseconds untouched = UntouchedQuiet);
  static Stage stage();
  // Waits for a load under way and drops a start not yet made: call it before the
  // application object goes (else it runs among the application's last clean-ups).
  static void stopWarming();

  // An engine in place of the plugin (tests); nullptr puts the plugin back. Gives back the
  // one it replaced.
  static WebEngine *setReplacement(WebEngine *engine);
  // Where the plugin is looked for; empty: beside the program, then the installed folder.
  // Until a plugin has loaded, this starts over from Cold. Gives back the path it replaced.
  static QString setPluginFile(const QString &path);
};

}  // namespace toolkit
