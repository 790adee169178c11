#pragma once
// Base of every window. Creating the object does not load it; the first show loads it:
// the controls are made from the layout table, then Form_Load runs. Unload destroys the
// controls; a later show loads the window afresh. Geometry is in twips, of the outer frame.

#include "toolkit/Control.h"
#include "toolkit/Controls.h"
#include "toolkit/Font.h"

#include <QMargins>
#include <QWidget>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
class QMenuBar;
class QWidget;

namespace toolkit {

class Layout;
class FormFrame;
class ClientArea;

enum class WindowState { Normal, Minimized, Maximized };
enum class Border { FixedSingle, Sizable, FixedDialog };
enum class StartPosition { Manual, CenterScreen, SystemDefault };

struct WindowLayout {
  QString caption{};
  QString tag{};
  double clientWidth = 4680, clientHeight = 3195;  // twips
  Border border = Border::Sizable;
  bool minButton = true;
  bool maxButton = true;
  bool showInTaskbar = true;
  StartPosition startPosition = StartPosition::SystemDefault;
  double left = 0, top = 0;  // Manual: the client area's top-left corner on the screen, twips
  std::optional<std::uint32_t> backColor{};
  // The window's default font, which its controls show unless given their own; a named face
  // that is not installed falls back as any font does. Empty: the application's font.
  QString fontName{};
  double fontSize = 0;  // points; 0 keeps the application's size
};

class Window : public QObject {
  Q_OBJECT
 public:
  explicit Window(WindowLayout layout);
  ~Window() override;

  bool isLoaded() const { return frame_ != nullptr; }

  QString caption() const;
  void setCaption(const QString &caption);
  QString tag() const { return tag_; }
  void setTag(const QString &tag) { tag_ = tag; }
  FontPtr font() const { return font_; }

  // The outer frame in screen twips. Reading or setting one on an unloaded window loads it.
  double left();
  double top();
  double width();
  double height();
  void setLeft(double twips);
  void setTop(double twips);
  void setWidth(double twips);   // a size the window cannot take fails
  void setHeight(double twips);
  double clientWidth();
  double clientHeight();
  WindowState windowState();
  void setWindowState(WindowState state);

  void load();
  // Modeless: returns at once (also from inside Form_Load).
  void show();
  // Returns when the window is hidden or unloaded; meanwhile no other window takes input.
  void showModal(Window *owner = nullptr);
  void hide();
  // Runs Form_Unload, then destroys the controls. Returns whether the window was unloaded.
  bool unload();

  // The object deletes itself once unloaded: for windows nobody keeps a reference to.
  void setDeleteWhenUnloaded(bool on) { deleteWhenUnloaded_ = on; }

  const std::vector<Control *> &controls() const { return controls_; }
  QWidget *frame() const;
  QWidget *client() const;
  QMenuBar *menuBar();

  void setDefaultButton(CommandButton *button) { defaultButton_ = button; }
  void setCancelButton(CommandButton *button) { cancelButton_ = button; }
  CommandButton *defaultButton() const { return defaultButton_; }
  CommandButton *cancelButton() const { return cancelButton_; }

 Q_SIGNALS:
  void hiddenOrUnloaded();

 protected:
  // Builds the controls from the window's layout table.
  virtual void createControls(Layout &layout) = 0;
  virtual void Form_Load() {}
  virtual void Form_Unload(std::int16_t &cancel) { (void)cancel; }
  virtual void Form_Resize() {}

 private:
  friend class FormFrame;
  friend class ClientArea;
  friend class Layout;
  friend void End();
  friend class Control;

  void registerControl(Control *control) { controls_.push_back(control); }
  void forget(Control *control);
  void finishLayout();
  void onFrameResized();
  void onFrameMarginsKnown();
  void applyRequestedGeometry();
  void destroyFrame();
  void keepOutOfTaskbar(bool mapped);
  QMargins assumedMargins() const;
  enum class Edge { Left, Top, Width, Height };
  int outerPixels(Edge edge) const;
  double remembered(Edge edge, int pixels) const;
  double outer(Edge edge);
  void setOuter(Edge edge, double twips);
  QSize outerExtra() const;

  WindowLayout layout_;
  QString caption_;
  QString tag_;
  FontPtr font_;
  QPointer<QWidget> frame_;  // a FormFrame
  QWidget *client_ = nullptr;
  QMenuBar *menuBar_ = nullptr;
  std::vector<Control *> controls_;
  QPointer<CommandButton> defaultButton_;
  QPointer<CommandButton> cancelButton_;
  std::vector<QEventLoop *> modalLoops_;
  // Outer geometry asked for before the window manager told the frame's size.
  std::optional<QPoint> requestedOuterPos_;
  std::optional<QPoint> requestedClientPos_;
  std::optional<QSize> requestedOuterSize_;
  QMargins appliedMargins_;
  bool marginsKnown_ = false;
  bool firstShowDone_ = false;
  bool deleteWhenUnloaded_ = false;
  std::array<std::pair<double, bool>, 4> setTwips_{};
};

// Makes a window's controls from its layout table: add() makes one control and binds it
// to the window's member.
class Layout {
 public:
  explicit Layout(Window &window) : window_(window) {}

  template <class T>
  T *add(QPointer<T> &member, const Row &row, Control *container = nullptr) {
    T *control = new T(window_, row, parentFor(container));
    window_.registerControl(control);
    member = control;
    return control;
  }

 private:
  QWidget *parentFor(Control *container) const;
  Window &window_;
};

// Keeps the one shared instance of each window class that asks for one, until shutdown.
void keepSharedInstance(std::unique_ptr<Window> window);
void destroySharedInstances();

// The shared instance of a window class, created on first use.
template <class T>
T &SharedInstance() {
  static T *instance = nullptr;
  if (!instance) {
    auto created = std::make_unique<T>();
    instance = created.get();
    keepSharedInstance(std::move(created));
  }
  return *instance;
}

// The loaded windows, in load order (index 0 first).
const QList<Window *> &Forms();

// Ends the program at once: no further handler runs, Form_Unload included; every window vanishes.
void End();
bool hasEnded();
// Marks the start of a run: windows may load again after an earlier End().
void beginProgram();

// Runs the event loop for as long as any window is loaded; returns the exit code.
int runEventLoop();

}  // namespace toolkit
