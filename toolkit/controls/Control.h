#pragma once
// Base of every control: a name from the layout, a kind name, a tag, a twips rectangle,
// and the by-name properties the text loader reaches. A property the kind lacks fails.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QFont;
class QWidget;

namespace toolkit {

class Font;
class Window;
using FontPtr = std::shared_ptr<Font>;

// The properties reached by name.
enum class Prop { Tag, Caption, ToolTipText, Text };
// The item collections reached by name.
enum class Collection { Tabs, Buttons, ColumnHeaders };
enum class Align { None, Top, Bottom };

// One row of a window's layout table. Positions are twips in the container's client area.
struct Row {
  QString name;
  int index = -1;  // place in a control array, -1 for a plain control
  double left = 0, top = 0, width = 0, height = 0;
  QString caption{};
  QString tag{};
  int tabIndex = -1;
};

// An item of a tab strip, toolbar or list view collection. Every item keeps a tag; a kind
// adds the properties it shows and hands the rest down here.
class Item {
 public:
  virtual ~Item() = default;
  virtual QString get(Prop prop) const;
  virtual void set(Prop prop, const QString &value);

 protected:
  [[noreturn]] static void noSuchProperty();

 private:
  QString tag_;
};

class Control : public QObject {
  Q_OBJECT
 public:
  Control(Window &window, const Row &row);
  ~Control() override;

  const QString &name() const { return name_; }
  int index() const { return index_; }
  int tabIndex() const { return tabIndex_; }
  Window &window() const;

  // "Label", "Menu", "TabStrip", "Toolbar", "ListView" for those kinds; another name otherwise.
  virtual QString kindName() const = 0;
  // The widget that shows the control; nullptr for controls that are not seen.
  virtual QWidget *widget() const { return nullptr; }
  // Whether the control can take the focus by the Tab key.
  virtual bool takesFocus() const { return false; }
  // The widgets the Tab key visits for it, in order: its own one, or its parts' (a toolbar's
  // buttons).
  virtual QList<QWidget *> focusWidgets() const;
  // The widget of the next control in tab order that takes the focus; a control with an
  // access key of its own but no focus (a label) hands the key on to it.
  virtual void handAccessKeyTo(QWidget *next) { (void)next; }

  QString tag() const { return tag_; }
  void setTag(const QString &tag) { tag_ = tag; }

  virtual QString get(Prop prop) const;
  virtual void set(Prop prop, const QString &value);
  QString toolTipText() const { return get(Prop::ToolTipText); }
  void setToolTipText(const QString &text) { set(Prop::ToolTipText, text); }

  // The shared font object; a change to it shows on this control.
  virtual void setFont(const FontPtr &font);
  FontPtr font() const { return font_; }

  virtual QList<Item *> items(Collection collection);

  // Geometry in twips relative to the container; a negative size fails.
  double left() const;
  double top() const;
  double width() const;
  double height() const;
  void move(double left, double top);
  void move(double left, double top, double width, double height);
  void setWidth(double width);
  void setHeight(double height);
  Align align() const { return align_; }
  void setAlign(Align align);
  void setFocus();
  // What a screen reader says for a control that has no caption or label of its own.
  void setAccessibleName(const QString &name, const QString &description = {});

  // Keeps the control's text whole within its fixed size: a font larger than the layout was
  // drawn for is taken as far as the control holds it, and made smaller, half a point at a
  // time, where it does not.
  void keepTextInside();

 protected:
  // Sets the widget's first geometry from the row; called by each kind once its widget exists.
  void place(const Row &row);
  // Whether the control's text, drawn in font, stays whole within its size.
  virtual bool textFits(const QFont &font) const;
  [[noreturn]] static void noSuchProperty();
  QWidget *requireWidget() const;

 private:
  void applyFont();

  QPointer<Window> window_;  // a frame may outlive its window object by a deferred delete
  QString name_;
  int index_;
  int tabIndex_;
  QString tag_;
  FontPtr font_;
  QMetaObject::Connection fontConnection_;
  Align align_ = Align::None;
};

}  // namespace toolkit
