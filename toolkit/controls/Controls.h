#pragma once
// The plain controls every window needs, each a thin class over one Qt widget that keeps
// the layout's names and kinds.

#include "toolkit/controls/Control.h"

#include <QImage>
#include <QPointer>
#include <cstdint>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace toolkit {

// The character code a key press reports for Enter.
constexpr int KeyReturn = 13;

class Label : public Control {
  Q_OBJECT
 public:
  Label(Window &window, const Row &row, QWidget *parent);
  QString kindName() const override { return QStringLiteral("Label"); }
  QWidget *widget() const override;
  QString get(Prop prop) const override;
  void set(Prop prop, const QString &value) override;

  QString caption() const { return get(Prop::Caption); }
  void setCaption(const QString &caption) { set(Prop::Caption, caption); }
  void setBackColor(std::uint32_t color);
  void setForeColor(std::uint32_t color);
  void handAccessKeyTo(QWidget *next) override;

 protected:
  bool textFits(const QFont &font) const override;

 private:
  void keepTextReadable();
  QPointer<QLabel> label_;
};

class CommandButton : public Control {
  Q_OBJECT
 public:
  CommandButton(Window &window, const Row &row, QWidget *parent);
  QString kindName() const override { return QStringLiteral("CommandButton"); }
  QWidget *widget() const override;
  bool takesFocus() const override { return true; }
  QString get(Prop prop) const override;
  void set(Prop prop, const QString &value) override;

  QString caption() const { return get(Prop::Caption); }
  void setCaption(const QString &caption) { set(Prop::Caption, caption); }
  // Enter presses the default button unless another command button has the focus.
  void setDefault(bool isDefault);
  // Esc presses the cancel button.
  void setCancel(bool isCancel);
  // The graphical style, so that the back colour shows.
  void setBackColor(std::uint32_t color);
  // Presses the button as a click would.
  void press();

 Q_SIGNALS:
  void Click();

 protected:
  bool textFits(const QFont &font) const override;

 private:
  QPointer<QPushButton> button_;
};

class TextBox : public Control {
  Q_OBJECT
 public:
  enum class Mode { SingleLine, MultiLine };
  TextBox(Window &window, const Row &row, QWidget *parent, Mode mode = Mode::SingleLine);
  QString kindName() const override { return QStringLiteral("TextBox"); }
  QWidget *widget() const override;
  bool takesFocus() const override { return true; }
  QString get(Prop prop) const override;
  void set(Prop prop, const QString &value) override;

  QString text() const { return get(Prop::Text); }
  void setText(const QString &text) { set(Prop::Text, text); }
  int selStart() const;
  void setSelStart(int start);
  void setSelLength(int length);
  void setPasswordChar(QChar character);
  // Whether an input method may compose text here; off for passwords.
  void setImeEnabled(bool enabled);
  // Switches the input method on each time the box takes the focus.
  void setImeOnAtFocus(bool on) { imeOnAtFocus_ = on; }
  bool eventFilter(QObject *watched, QEvent *event) override;

 protected:
  TextBox(Window &window, const Row &row);
  bool textFits(const QFont &font) const override;
  QPointer<QLineEdit> line_;
  QPointer<QPlainTextEdit> multi_;

 private:
  bool imeOnAtFocus_ = false;
};

class MultiLineTextBox : public TextBox {
  Q_OBJECT
 public:
  MultiLineTextBox(Window &window, const Row &row, QWidget *parent)
      : TextBox(window, row, parent, Mode::MultiLine) {}
};

class ComboBox : public Control {
  Q_OBJECT
 public:
  ComboBox(Window &window, const Row &row, QWidget *parent);
  QString kindName() const override { return QStringLiteral("ComboBox"); }
  QWidget *widget() const override;
  bool takesFocus() const override { return true; }
  QString get(Prop prop) const override;
  void set(Prop prop, const QString &value) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

  QString text() const { return get(Prop::Text); }
  void setText(const QString &text) { set(Prop::Text, text); }
  int listCount() const;
  QString list(int index) const;  // fails outside 0..count-1
  void addItem(const QString &text);
  void insertItem(const QString &text, int index);
  void removeItem(int index);
  int listIndex() const;
  // Selects an entry: the text becomes that entry's and Click is raised before this returns.
  void setListIndex(int index);

 Q_SIGNALS:
  void Click();
  // A character key while the box has the focus; Enter is KeyReturn. The key is not consumed.
  void KeyPress(int keyAscii);

 private:
  void checkIndex(int index, int upper) const;
  QPointer<QComboBox> combo_;
  bool editEnding_ = false;
};

class Timer : public Control {
  Q_OBJECT
 public:
  Timer(Window &window, const Row &row, QWidget *parent);
  QString kindName() const override { return QStringLiteral("Timer"); }
  void setFont(const FontPtr &) override { noSuchProperty(); }

  bool enabled() const;
  void setEnabled(bool enabled);
  int interval() const;
  void setInterval(int milliseconds);

 Q_SIGNALS:
  void Tick();

 private:
  QTimer *timer_;
};

// Shows one picture, or none, drawn unscaled from its top-left corner and cut off at the
// edges; may hold other controls.
class PictureBox : public Control {
  Q_OBJECT
 public:
  PictureBox(Window &window, const Row &row, QWidget *parent);
  QString kindName() const override { return QStringLiteral("PictureBox"); }
  QWidget *widget() const override;
  // Unless it holds other controls, which take the focus themselves.
  bool takesFocus() const override;

  const QImage &picture() const;
  void setPicture(const QImage &picture);
  void setBackColor(std::uint32_t color);
  void setBorder(bool singleLine);

 private:
  class Surface;
  QPointer<Surface> surface_;
};

// A picture at its own size, not stretched.
class Image : public Control {
  Q_OBJECT
 public:
  Image(Window &window, const Row &row, QWidget *parent);
  QString kindName() const override { return QStringLiteral("Image"); }
  QWidget *widget() const override;
  void setFont(const FontPtr &) override { noSuchProperty(); }
  void setPicture(const QImage &picture);

 private:
  QPointer<QLabel> label_;
};

// An entry of the window's menu bar; with no sub-entries a click runs its command at once.
class Menu : public Control {
  Q_OBJECT
 public:
  Menu(Window &window, const Row &row, QWidget *parent);
  QString kindName() const override { return QStringLiteral("Menu"); }
  QString get(Prop prop) const override;
  void set(Prop prop, const QString &value) override;
  void setFont(const FontPtr &) override { noSuchProperty(); }
  QAction *action() const { return action_; }

 Q_SIGNALS:
  void Click();

 private:
  QAction *action_ = nullptr;  // owned by the menu bar
};

}  // namespace toolkit
