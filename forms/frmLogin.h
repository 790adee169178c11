#pragma once
// The sign-in window: shows the logon name and asks for the password.

#include "toolkit/controls/Controls.h"
#include "toolkit/window/Window.h"

#include <array>
#include <cstdint>

class frmLogin : public toolkit::Window {
  Q_OBJECT
 public:
  frmLogin();

  // True (-1) once the accepted password was given; false (0) otherwise.
  std::int16_t OK = 0;

  QPointer<toolkit::Label> lblLabels[2];
  QPointer<toolkit::TextBox> txtPassword;
  QPointer<toolkit::TextBox> txtUserName;
  QPointer<toolkit::CommandButton> cmdOK;
  QPointer<toolkit::CommandButton> cmdCancel;

 protected:
  void createControls(toolkit::Layout &layout) override;
  void Form_Load() override;

 private:
  void cmdOK_Click();
  void cmdCancel_Click();
};
