#include "toolkit/controls/Controls.h"

#include "toolkit/controls/AccessibleRoles.h"
#include "toolkit/controls/Colors.h"
#include "toolkit/controls/InputMethod.h"
#include "toolkit/controls/MaskedText.h"
#include "toolkit/Failure.h"
#include "toolkit/running/Busy.h"
#include "toolkit/window/Window.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace toolkit {

namespace {
void setRole(QWidget *widget, QPalette::ColorRole role, std::uint32_t color) {
  QPalette palette = widget->palette();
  palette.setColor(role, toQColor(color));
  widget->setPalette(palette);
}
}  // namespace

// Label ---------------------------------------------------------------------------------

Label::Label(Window &window, const Row &row, QWidget *parent)
    : Control(window, row), label_(new QLabel(row.caption, parent)) {
  label_->setTextFormat(Qt::PlainText);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place(row);
}

QWidget *Label::widget() const { return label_; }

QString Label::get(Prop prop) const {
  if (prop == Prop::Caption) return label_->text();
  return Control::get(prop);
}

void Label::set(Prop prop, const QString &value) {
  if (prop == Prop::Caption) return label_->setText(value);
  Control::set(prop, value);
}

void Label::setBackColor(std::uint32_t color) {
  setRole(label_, QPalette::Window, color);
  label_->setAutoFillBackground(true);
  keepTextReadable();
}

void Label::setForeColor(std::uint32_t color) {
  setRole(label_, QPalette::WindowText, color);
  keepTextReadable();
}

// A background of the layout's own may be the colour a dark scheme gives its text.
void Label::keepTextReadable() {
  if (!label_->autoFillBackground()) return;
  QPalette palette = label_->palette();
  const QColor text = palette.color(QPalette::WindowText);
  const QColor readable = readableOn(palette.color(QPalette::Window), text);
  if (readable == text) return;
  palette.setColor(QPalette::WindowText, readable);
  label_->setPalette(palette);
}

void Label::handAccessKeyTo(QWidget *next) { label_->setBuddy(next); }

namespace {
// A caption as drawn: an access key's "&" takes no room, a doubled one shows once.
QString shownCaption(QString caption) {
  return caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}
}  // namespace

bool Label::textFits(const QFont &font) const {
  const QFontMetrics metrics(font);
  const QRect room = label_->contentsRect();
  return metrics.horizontalAdvance(shownCaption(label_->text())) <= room.width() && metrics.height() <= room.height();
}

// CommandButton -------------------------------------------------------------------------

namespace {

// A button that shows the keyboard's focus on its face, where any background lets it be seen:
// the style's own ring is a line of the highlight colour round the edge, lost on a blue or
// dark window. A dotted frame round the caption, in the caption's colour, as desktops drew it.
class PushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent *event) override {
    QPushButton::paintEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!(option.state & QStyle::State_HasFocus) || !(option.state & QStyle::State_KeyboardFocusChange)) return;
    QPainter painter(this);
    QPen dots(palette().color(QPalette::ButtonText), 1);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.drawRect(rect().adjusted(3, 3, -4, -4));
  }
};

}  // namespace

CommandButton::CommandButton(Window &window, const Row &row, QWidget *parent)
    : Control(window, row), button_(new PushButton(row.caption, parent)) {
  button_->setAutoDefault(false);
  button_->setAccessibleName(spokenCaption(row.caption));
  connect(button_, &QPushButton::clicked, this, &CommandButton::Click);
  place(row);
}

QWidget *CommandButton::widget() const { return button_; }

QString CommandButton::get(Prop prop) const {
  if (prop == Prop::Caption) return button_->text();
  return Control::get(prop);
}

void CommandButton::set(Prop prop, const QString &value) {
  if (prop == Prop::Caption) {
    button_->setText(value);
    return button_->setAccessibleName(spokenCaption(value));
  }
  Control::set(prop, value);
}

void CommandButton::setDefault(bool isDefault) {
  button_->setDefault(isDefault);
  window().setDefaultButton(isDefault ? this : nullptr);
}

void CommandButton::setCancel(bool isCancel) { window().setCancelButton(isCancel ? this : nullptr); }

void CommandButton::setBackColor(std::uint32_t color) {
  setRole(button_, QPalette::Button, color);
  // The caption in the scheme's colour, where that reads on the face.
  QPalette palette = button_->palette();
  const QColor text = palette.color(QPalette::ButtonText);
  if (const QColor readable = readableOn(toQColor(color), text); readable != text) {
    palette.setColor(QPalette::ButtonText, readable);
    button_->setPalette(palette);
  }
  // The style's own face fades a colour into a pale gradient; a graphical button shows it
  // flat, in a bevel that sinks while pressed.
  const QString face = toQColor(color).name();
  button_->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 2px outset %1; }"
                                        "QPushButton:pressed { border-style: inset; }"
                                        "QPushButton:focus { border-color: %2; }")
                             .arg(face, toQColor(color).darker(150).name()));
}

bool CommandButton::textFits(const QFont &font) const {
  QStyleOptionButton option;
  option.initFrom(button_);
  option.text = button_->text();
  const QRect room = button_->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button_);
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(shownCaption(button_->text())) <= room.width() && metrics.height() <= room.height();
}

void CommandButton::press() {
  if (button_ && button_->isEnabled()) button_->click();
}

// TextBox -------------------------------------------------------------------------------

namespace {

// Pasting much text goes in pieces, the windows painting in between: in one piece (which Qt
// also builds twice over), 10 MB stop every window for most of a second. Still one step to undo.
class PlainTextEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void insertFromMimeData(const QMimeData *source) override {
    if (!source->hasText() || source->text().size() <= PastePiece) return QPlainTextEdit::insertFromMimeData(source);
    const QString text = source->text();
    const Busy busy;
    QTextCursor cursor = textCursor();
    for (qsizetype at = 0; at < text.size();) {
      const qsizetype end = pieceEnd(text, at);
      if (at == 0) cursor.beginEditBlock();
      else cursor.joinPreviousEditBlock();
      cursor.insertText(text.mid(at, end - at));
      cursor.endEditBlock();
      at = end;
      Busy::letWindowsPaint();
    }
    setTextCursor(cursor);
    ensureCursorVisible();
  }

 private:
  static constexpr qsizetype PastePiece = 256 * 1024;

  // Behind the last line break of the piece, so that neither a line break nor a character
  // is cut in two.
  static qsizetype pieceEnd(const QString &text, qsizetype at) {
    const qsizetype end = std::min(at + PastePiece, text.size());
    if (end == text.size()) return end;
    const qsizetype lineEnd = text.lastIndexOf(u'\n', end - 1);
    if (lineEnd >= at) return lineEnd + 1;
    return text.at(end - 1).isHighSurrogate() ? end + 1 : end;
  }
};

}  // namespace

TextBox::TextBox(Window &window, const Row &row) : Control(window, row) {}

TextBox::TextBox(Window &window, const Row &row, QWidget *parent, Mode mode) : Control(window, row) {
  if (mode == Mode::SingleLine) {
    line_ = new QLineEdit(parent);
    line_->setMaxLength(32767);
  } else {
    multi_ = new PlainTextEdit(parent);
    multi_->setLineWrapMode(QPlainTextEdit::NoWrap);
    multi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    multi_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    multi_->setTabChangesFocus(true);
  }
  widget()->installEventFilter(this);
  place(row);
}

bool TextBox::eventFilter(QObject *watched, QEvent *event) {
  // The type first: the box's own destruction sends events here.
  if (event->type() == QEvent::FocusIn && imeOnAtFocus_ && watched == widget()) switchInputMethodOn(widget());
  return false;
}

QWidget *TextBox::widget() const {
  if (line_) return line_;
  return multi_;
}

QString TextBox::get(Prop prop) const {
  if (prop == Prop::Text) return line_ ? line_->text() : multi_->toPlainText();
  return Control::get(prop);
}

void TextBox::set(Prop prop, const QString &value) {
  if (prop == Prop::Text) return line_ ? line_->setText(value) : multi_->setPlainText(value);
  Control::set(prop, value);
}

int TextBox::selStart() const {
  if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
  return multi_->textCursor().selectionStart();
}

void TextBox::setSelStart(int start) {
  if (start < 0) throw Failure(err::InvalidPropertyValue, QStringLiteral(u"位置に負の値は指定できません"));
  const int length = text().size();
  start = std::min(start, length);
  if (line_) return line_->setCursorPosition(start);
  QTextCursor cursor = multi_->textCursor();
  cursor.setPosition(start);
  multi_->setTextCursor(cursor);
}

void TextBox::setSelLength(int length) {
  if (length < 0) throw Failure(err::InvalidPropertyValue, QStringLiteral(u"長さに負の値は指定できません"));
  const int start = selStart();
  length = std::min<int>(length, text().size() - start);
  if (line_) return line_->setSelection(start, length);
  QTextCursor cursor = multi_->textCursor();
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  multi_->setTextCursor(cursor);
}

void TextBox::setPasswordChar(QChar character) {
  if (!line_) throw Failure(err::InvalidPropertyValue, QStringLiteral(u"複数行のテキストボックスには指定できません"));
  // Still a password box to input methods and screen readers, which then read the mask only;
  // the style sheet property is Qt's way to choose the mask character.
  line_->setEchoMode(character.isNull() ? QLineEdit::Normal : QLineEdit::Password);
  // Qt's own text events would tell a screen reader the characters all the same.
  if (!character.isNull()) maskTextEvents(line_, character);
  line_->setStyleSheet(character.isNull() ? QString()
                                          : QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                                .arg(character.unicode()));
}

void TextBox::setImeEnabled(bool enabled) {
  QWidget *w = widget();
  w->setAttribute(Qt::WA_InputMethodEnabled, enabled);
  w->setInputMethodHints(enabled ? Qt::ImhNone
                                 : (Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                    Qt::ImhPreferLatin | Qt::ImhHiddenText));
}

// A line's height inside the frame; a long text scrolls sideways, so the width needs no room.
bool TextBox::textFits(const QFont &font) const {
  if (!line_) return true;
  QStyleOptionFrame option;
  option.initFrom(line_);
  option.rect = line_->rect();
  option.lineWidth = line_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line_);
  const QRect room = line_->style()->subElementRect(QStyle::SE_LineEditContents, &option, line_);
  const QMargins margins = line_->textMargins();
  // Qt's line edit keeps a pixel above and below the text.
  return QFontMetrics(font).height() <= room.height() - margins.top() - margins.bottom() - 2;
}

// ComboBox ------------------------------------------------------------------------------

ComboBox::ComboBox(Window &window, const Row &row, QWidget *parent)
    : Control(window, row), combo_(new QComboBox(parent)) {
  combo_->setEditable(true);
  // Qt also reports an edit that ends (Enter, the focus leaving) on a text equal to an entry
  // as an activation; that is no pick from the list. Our handlers bracket the combo box's.
  auto *edit = new QLineEdit(combo_);
  // A combo box's text has no limit of its own; QLineEdit's 32767 would cut a long address
  // into another one.
  edit->setMaxLength(std::numeric_limits<int>::max());
  connect(edit, &QLineEdit::editingFinished, this, [this] { editEnding_ = true; });
  combo_->setLineEdit(edit);
  connect(edit, &QLineEdit::editingFinished, this, [this] { editEnding_ = false; });
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setDuplicatesEnabled(true);
  combo_->setMaxCount(std::numeric_limits<int>::max());
  // The list's own completer would rewrite typed text from the history.
  combo_->setCompleter(nullptr);
  combo_->setEditText(QString());
  combo_->installEventFilter(this);
  connect(combo_, &QComboBox::activated, this, [this] {
    if (!editEnding_) Q_EMIT Click();
  });
  place(row);
}

QWidget *ComboBox::widget() const { return combo_; }

QString ComboBox::get(Prop prop) const {
  if (prop == Prop::Text) return combo_->currentText();
  return Control::get(prop);
}

void ComboBox::set(Prop prop, const QString &value) {
  if (prop == Prop::Text) return combo_->setEditText(value);
  Control::set(prop, value);
}

bool ComboBox::eventFilter(QObject *watched, QEvent *event) {
  // The type first: the box's own destruction sends events here, and comparing with the
  // guarded pointer then would cast a half-destroyed object.
  if (event->type() == QEvent::KeyPress && watched == combo_) {
    const auto *key = static_cast<QKeyEvent *>(event);
    int code = 0;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      code = KeyReturn;
    } else if (!key->text().isEmpty()) {
      code = key->text().at(0).unicode();
    }
    if (code != 0) Q_EMIT KeyPress(code);
  }
  return false;
}

int ComboBox::listCount() const { return combo_->count(); }

void ComboBox::checkIndex(int index, int upper) const {
  if (index < 0 || index > upper)
    throw Failure(err::InvalidPropertyValue, QStringLiteral(u"一覧の番号が範囲外です"));
}

QString ComboBox::list(int index) const {
  checkIndex(index, combo_->count() - 1);
  return combo_->itemText(index);
}

void ComboBox::addItem(const QString &text) {
  const QString edit = combo_->currentText();
  const bool noneSelected = combo_->currentIndex() < 0;
  const QSignalBlocker block(combo_);
  combo_->addItem(text);
  // Qt selects the first entry put into an empty list by itself; adding selects nothing.
  if (noneSelected) combo_->setCurrentIndex(-1);
  combo_->setEditText(edit);
}

void ComboBox::insertItem(const QString &text, int index) {
  checkIndex(index, combo_->count());
  const QString edit = combo_->currentText();
  const bool noneSelected = combo_->currentIndex() < 0;
  const QSignalBlocker block(combo_);
  combo_->insertItem(index, text);
  if (noneSelected) combo_->setCurrentIndex(-1);
  combo_->setEditText(edit);
}

void ComboBox::removeItem(int index) {
  checkIndex(index, combo_->count() - 1);
  const QString edit = combo_->currentText();
  const QSignalBlocker block(combo_);
  combo_->removeItem(index);
  combo_->setEditText(edit);
}

int ComboBox::listIndex() const {
  const int index = combo_->currentIndex();
  return index >= 0 && combo_->itemText(index) == combo_->currentText() ? index : -1;
}

void ComboBox::setListIndex(int index) {
  if (index != -1) checkIndex(index, combo_->count() - 1);
  {
    const QSignalBlocker block(combo_);
    combo_->setCurrentIndex(index);
    if (index >= 0) combo_->setEditText(combo_->itemText(index));
  }
  Q_EMIT Click();
}

// Timer ---------------------------------------------------------------------------------

Timer::Timer(Window &window, const Row &row, QWidget *) : Control(window, row), timer_(new QTimer(this)) {
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, &Timer::Tick);
}

bool Timer::enabled() const { return timer_->isActive(); }

void Timer::setEnabled(bool enabled) {
  if (enabled && !timer_->isActive() && timer_->interval() > 0) timer_->start();
  if (!enabled) timer_->stop();
}

int Timer::interval() const { return timer_->interval(); }

void Timer::setInterval(int milliseconds) {
  if (milliseconds < 0) throw Failure(err::InvalidPropertyValue, QStringLiteral(u"間隔に負の値は指定できません"));
  timer_->setInterval(milliseconds);
  if (milliseconds == 0) timer_->stop();
}

// PictureBox ----------------------------------------------------------------------------

class PictureBox::Surface : public QFrame {
 public:
  explicit Surface(QWidget *parent) : QFrame(parent) {
    setFocusPolicy(Qt::TabFocus);
    setAccessibleRole(this, QAccessible::Graphic);
  }
  QImage picture;

 protected:
  // Holding controls, it is a plain container: a panel, which the controls in it take the focus for.
  void childEvent(QChildEvent *event) override {
    QFrame::childEvent(event);
    if (!event->added() || !event->child()->isWidgetType()) return;
    setFocusPolicy(Qt::NoFocus);
    setAccessibleRole(this, QAccessible::Pane);
  }
  void paintEvent(QPaintEvent *event) override {
    QFrame::paintEvent(event);
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    // Only the part that shows, so a large picture paints as fast as a small one.
    painter.drawImage(contentsRect().topLeft(), picture, QRect(QPoint(0, 0), contentsRect().size()));
  }
};

PictureBox::PictureBox(Window &window, const Row &row, QWidget *parent)
    : Control(window, row), surface_(new Surface(parent)) {
  surface_->setAutoFillBackground(true);
  setBorder(true);
  place(row);
}

QWidget *PictureBox::widget() const { return surface_; }

bool PictureBox::takesFocus() const { return surface_ && surface_->focusPolicy() != Qt::NoFocus; }

const QImage &PictureBox::picture() const { return surface_->picture; }

void PictureBox::setPicture(const QImage &picture) {
  surface_->picture = picture;
  surface_->update();
}

void PictureBox::setBackColor(std::uint32_t color) { setRole(surface_, QPalette::Window, color); }

void PictureBox::setBorder(bool singleLine) {
  surface_->setFrameStyle(singleLine ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
  surface_->setLineWidth(1);
}

// Image ---------------------------------------------------------------------------------

Image::Image(Window &window, const Row &row, QWidget *parent)
    : Control(window, row), label_(new QLabel(parent)) {
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setScaledContents(false);
  place(row);
}

QWidget *Image::widget() const { return label_; }

void Image::setPicture(const QImage &picture) { label_->setPixmap(QPixmap::fromImage(picture)); }

// Menu ----------------------------------------------------------------------------------

Menu::Menu(Window &window, const Row &row, QWidget *) : Control(window, row) {
  action_ = window.menuBar()->addAction(row.caption);
  action_->setObjectName(row.name);
  connect(action_, &QAction::triggered, this, &Menu::Click);
}

QString Menu::get(Prop prop) const {
  if (prop == Prop::Caption) return action_->text();
  if (prop == Prop::Tag) return Control::get(prop);
  noSuchProperty();
}

void Menu::set(Prop prop, const QString &value) {
  if (prop == Prop::Caption) return action_->setText(value);
  if (prop == Prop::Tag) return Control::set(prop, value);
  noSuchProperty();
}

}  // namespace toolkit
