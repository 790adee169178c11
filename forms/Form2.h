#pragma once
// The memo pad: a large text box for scratch notes, two hint lines and a close button.
// Nothing typed is kept; every opening starts with an empty box.

#include "toolkit/controls/Controls.h"
#include "toolkit/window/Window.h"

class Form2 : public toolkit::Window {
  Q_OBJECT
 public:
  Form2();

  QPointer<toolkit::MultiLineTextBox> Text1;
  QPointer<toolkit::CommandButton> Command1;
  QPointer<toolkit::Label> Label1;
  QPointer<toolkit::Label> Label2;

 protected:
  void createControls(toolkit::Layout &layout) override;

 private:
  void Command1_Click();
};
