#pragma once
// The program's shared module: the start-up procedure and the string-table text loader.

#include <memory>

namespace toolkit {
class Window;
}
class frmMain;

namespace Module1 {

// The only entry: the sign-in gate, then the launcher.
void Main();

// Sets a window's caption, font and control texts from the string table. Each step that
// cannot be carried out is skipped; never fails.
void ApplyResourceTexts(toolkit::Window &window);

// The launcher window that Main opened, for the rest of the run.
extern std::unique_ptr<frmMain> MainFormInstance;

// Destroys the windows before the application object goes (the web engine needs this order).
void Shutdown();

}  // namespace Module1
