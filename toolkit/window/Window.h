#pragma once
// Base of every window. Creating the object does not load it; the first show loads it:
// the controls are made from the layout table, then Form_Load runs. Unload destroys the
// controls; a later show loads the window afresh. Geometry is in twips, of the outer frame.

#include "toolkit/window/FailureBoundary.h"
#include "toolkit/window/FormFrame.h"
#include "toolkit/window/Placement.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class QMenuBar;
class QWidget;

namespace toolkit {

class CommandButton;
class Control;
class Font;
class Layout;
using FontPtr = std::shared_ptr<Font>;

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

class Window : public QObject, private FrameOwner {
  Q_OBJECT
 public:
  explicit Window(WindowLayout layout);
  ~Window() override;

  bool isLoaded() const { return frame_ != nullptr; }

  QString caption() const { return caption_; }
  void setCaption(const QString &caption);
  QString tag() const { return tag_; }
  void setTag(const QString &tag) { tag_ = tag; }
  FontPtr font() const { return font_; }

  // The outer frame in screen twips. Reading or setting one on an unloaded window loads it.
  double left() { return outer(Placement::Edge::Left); }
  double top() { return outer(Placement::Edge::Top); }
  double width() { return outer(Placement::Edge::Width); }
  double height() { return outer(Placement::Edge::Height); }
  void setLeft(double twips) { setOuter(Placement::Edge::Left, twips); }
  void setTop(double twips) { setOuter(Placement::Edge::Top, twips); }
  // A size the window cannot take fails.
  void setWidth(double twips) { setOuter(Placement::Edge::Width, twips); }
  void setHeight(double twips) { setOuter(Placement::Edge::Height, twips); }
  // A placement that leaves no usable piece of the title bar on any screen (one kept from a
  // larger or a second screen) comes onto the nearest screen, keeping its size where it fits;
  // any other stands as set.
  void keepTitleBarReachable();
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

  const std::vector<Control *> &controls() const override { return controls_; }
  const std::vector<QPointer<QWidget>> &tabStops() const override { return tabStops_; }
  QWidget *frame() const;
  QWidget *client() const;
  QMenuBar *menuBar();

  void setDefaultButton(CommandButton *button);
  void setCancelButton(CommandButton *button);
  CommandButton *defaultButton() const override;
  CommandButton *cancelButton() const override;

 Q_SIGNALS:
  void hiddenOrUnloaded();

 protected:
  // Builds the controls from the window's layout table.
  virtual void createControls(Layout &layout) = 0;
  // Connects an event of a control to a handler of this window. A failure the handler lets
  // through stops here: the user is told and the window goes on (FailureBoundary.h).
  template <class Sender, class... SignalArgs, class Form, class... Args>
  QMetaObject::Connection connectHandler(const std::type_identity_t<Sender> *sender,
                                         void (Sender::*signal)(SignalArgs...), void (Form::*handler)(Args...)) {
    Form *form = static_cast<Form *>(this);
    return connect(sender, signal, this, [form, handler](Args... args) {
      runHandler(form->caption(), [&] { (form->*handler)(args...); });
    });
  }
  virtual void Form_Load() {}
  virtual void Form_Unload(std::int16_t &cancel) { (void)cancel; }
  // The user asks to close the window (close box, system menu, keys); a cancel keeps it
  // loaded. Runs before Form_Unload, only for the user's own close.
  virtual void Form_QueryUnload(std::int16_t &cancel) { (void)cancel; }
  virtual void Form_Resize() {}

 private:
  friend class Control;
  friend class Layout;
  friend class Program;

  // FrameOwner
  bool frameCloseRequested() override;
  void frameHidden(const QWidget *frame) override;
  void frameMeasured(bool newNativeWindow) override;
  void clientResized() override;

  void registerControl(Control *control) { controls_.push_back(control); }
  void forget(Control *control);
  Qt::WindowFlags frameFlags() const;
  void createFrame();
  void finishLayout();
  void sizeFrame();
  void startPosition();
  void keepCaptionsWhole();
  void mapFrame();
  Placement::Frame measure() const;
  void place(const Placement::Geometry &geometry);
  double outer(Placement::Edge edge);
  void setOuter(Placement::Edge edge, double twips);
  void destroyFrame();
  // Ends at once, without Form_Unload (the program ends).
  void vanish();

  WindowLayout layout_;
  QString caption_;
  QString tag_;
  FontPtr font_;
  QPointer<FormFrame> frame_;
  QWidget *client_ = nullptr;
  QMenuBar *menuBar_ = nullptr;
  std::vector<Control *> controls_;
  std::vector<QPointer<QWidget>> tabStops_;
  QPointer<CommandButton> defaultButton_;
  QPointer<CommandButton> cancelButton_;
  Placement placement_;
  bool firstShowDone_ = false;
  bool deleteWhenUnloaded_ = false;
};

}  // namespace toolkit
