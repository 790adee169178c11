#pragma once
// Drives a browser window as a user would: its address box and list, its caption and its
// toolbar buttons, found by the tool-tips they show.

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QToolButton;
class frmBrowser;

namespace testsupport {

class BrowserDriver {
 public:
  // The caption as laid out; it stands there while a load the window started runs.
  static const QString LayoutCaption;
  // The toolbar's tool-tips from the string table, left to right.
  static const QStringList ToolTips;
  static const QString Back, Forward, Stop, Refresh, Home, Search;

  explicit BrowserDriver(frmBrowser &window) : window_(&window) {}
  // Opens a window on start as the launcher does: shown at once, deleted when unloaded.
  static BrowserDriver open(const QString &start);

  // The window itself: its controls, frame and client area.
  frmBrowser *operator->() const { return window_; }

  QComboBox *addressBox() const;
  QStringList list() const;  // the address list, top first
  QString caption() const;
  // The buttons that show one of the tool-tips, left to right; not the toolbar's own.
  QList<QToolButton *> toolbarButtons() const;
  void clickButton(const QString &toolTip) const;
  // Replaces the box's text by typing; empty clears it.
  void typeAddress(const QString &text) const;
  void pressEnter() const;
  void enterAddress(const QString &text) const;
  // Opens the list with the mouse and clicks an entry.
  void pickEntry(int index) const;

 private:
  frmBrowser *window_;
};

}  // namespace testsupport
