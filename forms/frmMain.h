#pragma once
// The launcher: six commands in two rows of three and a status bar along the bottom.
// It remembers its outer place and size per user.

#include "toolkit/controls/CommonControls.h"
#include "toolkit/controls/Controls.h"
#include "toolkit/window/Window.h"

class frmMain : public toolkit::Window {
  Q_OBJECT
 public:
  frmMain();

  QPointer<toolkit::StatusBar> sbStatusBar;
  QPointer<toolkit::CommandButton> Command1;
  QPointer<toolkit::CommandButton> Command2;
  QPointer<toolkit::CommandButton> Command3;
  QPointer<toolkit::CommandButton> Command4;
  QPointer<toolkit::CommandButton> Command5;
  QPointer<toolkit::CommandButton> Command6;

 protected:
  void createControls(toolkit::Layout &layout) override;
  void Form_Load() override;
  void Form_Unload(std::int16_t &cancel) override;

 private:
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
};
