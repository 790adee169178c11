#pragma once
// The widgets that show a loaded window: the top-level frame, which hands the close box,
// Enter and Esc, hiding and the window manager's margins to the window it shows, and the
// client area, which docks top- and bottom-aligned controls at full width.

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace toolkit {

class CommandButton;
class Control;

// What a frame asks of the window it shows.
class FrameOwner {
 public:
  // The close box, the system menu or Alt+F4; true lets the frame close by itself.
  virtual bool frameCloseRequested() = 0;
  // The frame was hidden by the program (not by the window manager).
  virtual void frameHidden(const QWidget *frame) = 0;
  // The window manager has framed the window; newNativeWindow the first time for each
  // native window (a web view makes the native window anew).
  virtual void frameMeasured(bool newNativeWindow) = 0;
  // The client area has its new size and its docked controls their places.
  virtual void clientResized() = 0;
  virtual const std::vector<Control *> &controls() const = 0;
  // The widgets Tab visits, in tab order (a toolbar's buttons each in their place).
  virtual const std::vector<QPointer<QWidget>> &tabStops() const = 0;
  // Enter presses the focused command button, else this one; Esc the cancel one.
  virtual CommandButton *defaultButton() const = 0;
  virtual CommandButton *cancelButton() const = 0;

 protected:
  ~FrameOwner() = default;
};

class FormFrame : public QWidget {
 public:
  // A dialog frame reads as a dialog to a screen reader, any other as a window.
  FormFrame(FrameOwner &owner, Qt::WindowFlags flags, bool dialogFrame);

  // The window manager's frame around this window: measured once it is shown, else the last
  // one any window measured (a good guess for a window not yet mapped).
  QMargins margins() const;
  // Before any window has been framed, asks the window manager what its frame will be, and
  // takes its answer as the guess where it has come by then: the first window then stands
  // right when it is first mapped.
  void askFrameToCome();
  void takeFrameToCome();

 protected:
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void changeEvent(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  // Tab and Shift+Tab go by the window's own tab order: widgets made later (a web page's)
  // would otherwise sit wherever Qt put them in its chain.
  bool focusNextPrevChild(bool next) override;

 private:
  // The window manager's frame as it has told it; null while not shown or not yet framed.
  QMargins measuredMargins() const;
  void noteMargins();
  // Desktop keys Qt leaves unbound; true when the key was one.
  bool desktopKey(const QKeyEvent *event);

  FrameOwner &owner_;
  WId measuredWindow_ = 0;
};

class ClientArea : public QWidget {
 public:
  ClientArea(FrameOwner &owner, QWidget *parent);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  FrameOwner &owner_;
};

}  // namespace toolkit
