#pragma once
// The browser window. (Placeholder until its own work lands.)

#include "toolkit/Window.h"

class frmBrowser : public toolkit::Window {
  Q_OBJECT
 public:
  frmBrowser();

  // The address to open; set by the opener before the first show.
  QString StartingAddress;

 protected:
  void createControls(toolkit::Layout &) override {}
};
