#pragma once
// The picture viewer: a menu bar of three commands (exit, save as bitmap, open) over one
// picture box that fills the client area and shows the picture unscaled from its top-left.

#include "toolkit/controls/CommonDialog.h"
#include "toolkit/controls/Controls.h"
#include "toolkit/window/Window.h"

namespace toolkit {
class Failure;
}

class Form3 : public toolkit::Window {
  Q_OBJECT
 public:
  Form3();

  QPointer<toolkit::Menu> mnuFileExit;
  QPointer<toolkit::Menu> mnuFileSaveAs;
  QPointer<toolkit::Menu> mnuFile;
  QPointer<toolkit::PictureBox> picImage;
  QPointer<toolkit::CommonDialog> comdlgFile;

 protected:
  void createControls(toolkit::Layout &layout) override;
  void Form_Resize() override;

 private:
  void mnuFile_Click();
  void mnuFileSaveAs_Click();
  void mnuFileExit_Click();
  void reportFailure(const QString &what, const toolkit::Failure &failure);
};
