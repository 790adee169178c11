#pragma once
// The About window: product name and version, the rights notice, the edition line, the
// maker's emblem, and one button that closes it.

#include "toolkit/controls/Controls.h"
#include "toolkit/window/Window.h"

class Form1 : public toolkit::Window {
  Q_OBJECT
 public:
  Form1();

  QPointer<toolkit::CommandButton> Command1;
  QPointer<toolkit::Image> Image1;
  QPointer<toolkit::Label> Label1;
  QPointer<toolkit::Label> Label2;
  QPointer<toolkit::Label> Label3;

 protected:
  void createControls(toolkit::Layout &layout) override;

 private:
  void Command1_Click();
};
