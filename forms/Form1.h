#pragma once
// The About window. (Placeholder until its own work lands.)

#include "toolkit/Window.h"

class Form1 : public toolkit::Window {
  Q_OBJECT
 public:
  Form1();

 protected:
  void createControls(toolkit::Layout &) override {}
};
