#pragma once
// Program start-up: the sign-in gate, then the launcher; and the shutdown that follows the
// event loop. The only code that knows which window comes first.

#include <memory>

class frmMain;

namespace Module1 {

// The only entry: the sign-in gate, then the launcher.
void Main();

// The launcher window that Main opened, for the rest of the run.
extern std::unique_ptr<frmMain> MainFormInstance;

// Destroys the windows before the application object goes (the web engine needs this order).
void Shutdown();

}  // namespace Module1
