#pragma once
// Program start-up: the sign-in gate, then the launcher; and the shutdown that follows the
// event loop. The only code that knows which window comes first.

#include <memory>

class frmMain;

namespace Module1 {

// What the program sets up before Main: its name and icon, and Japanese for Qt's own texts
// (text-box menus, dialog buttons, file dialogs) and the formats they show, whatever the
// desktop's language. The status bar keeps the system's date and time formats.
void Prepare();

// The only entry: the sign-in gate, then the launcher.
void Main();

// Unless the configuration turns it off, starts the web engine while the launcher is idle,
// so that the first browser window opens about as fast as later ones. Main calls it once
// the launcher is up.
void WarmUpWebEngine();

// The launcher window that Main opened, for the rest of the run.
extern std::unique_ptr<frmMain> MainFormInstance;

// Ends the program as its close box does (a signal or the session asks): the launcher's
// Unload unloads the other windows and writes the placement; before the launcher exists,
// the sign-in window closes. Open dialogs are answered with their cancel first.
void CloseProgram();

// Destroys the windows before the application object goes (the web engine needs this order),
// after the web engine's loading if it was under way.
void Shutdown();

}  // namespace Module1
