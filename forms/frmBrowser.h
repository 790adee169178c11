#pragma once
// The browser window: toolbar, address strip and web view; the address box's list is a
// most-recent-first history, and the caption shows a busy text while a load it started runs.
// Every press of the launcher's browser button opens one; each keeps its own history.

#include "toolkit/controls/CommonControls.h"
#include "toolkit/controls/Controls.h"
#include "toolkit/web/WebBrowser.h"
#include "toolkit/window/Window.h"

class frmBrowser : public toolkit::Window {
  Q_OBJECT
 public:
  frmBrowser();

  // The address to open; set by the opener before the first show; empty opens nothing.
  QString StartingAddress;

  QPointer<toolkit::ImageList> imlToolbarIcons;
  QPointer<toolkit::Toolbar> tbToolBar;
  QPointer<toolkit::PictureBox> picAddress;
  QPointer<toolkit::Label> lblAddress;
  QPointer<toolkit::ComboBox> cboAddress;
  QPointer<toolkit::WebBrowser> brwWebBrowser;
  QPointer<toolkit::Timer> timTimer;

 protected:
  void createControls(toolkit::Layout &layout) override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(std::int16_t &cancel) override;

 private:
  void cboAddress_Click();
  void cboAddress_KeyPress(int keyAscii);
  void brwWebBrowser_NavigateComplete2();
  void brwWebBrowser_DownloadComplete();
  void brwWebBrowser_NewWindow2(toolkit::WebBrowser **target);
  void brwWebBrowser_EngineMissing(const QString &file, const QString &reason);
  void brwWebBrowser_NavigateRefused(const QString &address);
  void brwWebBrowser_WindowClosing();
  void timTimer_Timer();
  void tbToolBar_ButtonClick(const toolkit::ToolbarButton &button);
  // The steps of Click; a refused address fails out of them.
  void navigateToAddressText();

  bool SuppressNavigate = false;
  // The page let the window go: the next close is not put to it again.
  bool closeAgreed_ = false;
};
