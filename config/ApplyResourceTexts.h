#pragma once
// The form text loader of the shared module: fills a window's caption, font and control
// texts from the string table. Start-up's half of the module is in app/Module1.h.

namespace toolkit {
class Window;
}

namespace Module1 {

// Sets a window's caption, font and control texts from the string table. Each step that
// cannot be carried out is skipped; never fails.
void ApplyResourceTexts(toolkit::Window &window);

}  // namespace Module1
