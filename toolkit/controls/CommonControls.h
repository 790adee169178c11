#pragma once
// The common controls: toolbar with its image list, status bar, tab strip and list view.

#include "toolkit/controls/Control.h"

#include <QPixmap>
#include <QPointer>
#include <memory>
#include <vector>

class QLabel;
class QTabBar;
class QTime;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace toolkit {

// Numbered pictures (from 1); one colour may stand for transparency.
class ImageList : public Control {
  Q_OBJECT
 public:
  ImageList(Window &window, const Row &row, QWidget *parent);
  QString kindName() const override { return QStringLiteral("ImageList"); }
  void setFont(const FontPtr &) override { noSuchProperty(); }

  void setMaskColor(QRgb color) {
    maskColor_ = color;
    useMask_ = true;
  }
  void add(const QImage &image);
  int count() const { return int(images_.size()); }
  QPixmap picture(int number) const;  // fails outside 1..count

 private:
  QRgb maskColor_ = 0;
  bool useMask_ = false;
  std::vector<QPixmap> images_;
};

class Toolbar;

class ToolbarButton : public Item {
 public:
  ToolbarButton(QToolButton *button, QString key);
  QString get(Prop prop) const override;
  void set(Prop prop, const QString &value) override;
  const QString &key() const { return key_; }
  QToolButton *button() const { return button_; }

 private:
  QToolButton *button_;
  QString key_;
};

class Toolbar : public Control {
  Q_OBJECT
 public:
  Toolbar(Window &window, const Row &row, QWidget *parent);
  ~Toolbar() override;
  QString kindName() const override { return QStringLiteral("Toolbar"); }
  QWidget *widget() const override;
  // The Tab key visits each button in its place.
  bool takesFocus() const override { return !buttons_.empty(); }
  QList<QWidget *> focusWidgets() const override;
  QList<Item *> items(Collection collection) override;

  void setImageList(ImageList *images) { images_ = images; }
  // Adds an image-only button; its tool-tip shows while the pointer rests on it.
  ToolbarButton &addButton(const QString &key, const QString &toolTip, int image, QSize pixels);
  int buttonCount() const { return int(buttons_.size()); }
  ToolbarButton &button(int index) const;  // from 1
  void refresh();
  // The arrow keys move along the buttons, round from one end to the other.
  bool eventFilter(QObject *watched, QEvent *event) override;

 Q_SIGNALS:
  void ButtonClick(const toolkit::ToolbarButton &button);

 private:
  QPointer<QToolBar> bar_;
  QPointer<ImageList> images_;
  std::vector<std::unique_ptr<ToolbarButton>> buttons_;
};

// How long the clock sleeps after `now`: until just after the shown time next changes, the
// next second when the time format shows seconds, else the next minute.
int msUntilNextChange(QTime now, bool showsSeconds);

// Panels along the bottom edge; date and time panels keep themselves current.
class StatusBar : public Control {
  Q_OBJECT
 public:
  enum class PanelStyle { Text, Date, Time };
  struct Panel {
    PanelStyle style = PanelStyle::Text;
    QString text;
    double minWidth = 1440;  // twips
    bool spring = false;     // takes the width that the others leave
  };

  StatusBar(Window &window, const Row &row, QWidget *parent);
  QString kindName() const override { return QStringLiteral("StatusBar"); }
  QWidget *widget() const override;

  void addPanel(const Panel &panel);
  int panelCount() const { return int(panels_.size()); }
  QString panelText(int number) const;  // from 1, as shown

 protected:
  bool textFits(const QFont &font) const override;

 private:
  void refresh();
  void scheduleNextChange();
  class Bar;
  QPointer<Bar> bar_;
  std::vector<Panel> panels_;
  std::vector<QLabel *> labels_;
  QTimer *clock_ = nullptr;
};

class TabStrip : public Control {
  Q_OBJECT
 public:
  TabStrip(Window &window, const Row &row, QWidget *parent);
  ~TabStrip() override;
  QString kindName() const override { return QStringLiteral("TabStrip"); }
  QWidget *widget() const override;
  bool takesFocus() const override { return true; }
  QList<Item *> items(Collection collection) override;
  Item &addTab(const QString &caption, const QString &tag = {}, const QString &toolTip = {});

 private:
  class Tab;
  QPointer<QTabBar> bar_;
  std::vector<std::unique_ptr<Tab>> tabs_;
};

class ListView : public Control {
  Q_OBJECT
 public:
  ListView(Window &window, const Row &row, QWidget *parent);
  ~ListView() override;
  QString kindName() const override { return QStringLiteral("ListView"); }
  QWidget *widget() const override;
  bool takesFocus() const override { return true; }
  QList<Item *> items(Collection collection) override;
  Item &addColumnHeader(const QString &text, const QString &tag = {});

 private:
  class ColumnHeader;
  QPointer<QTreeWidget> view_;
  std::vector<std::unique_ptr<ColumnHeader>> headers_;
};

}  // namespace toolkit
