#include "plugins/webengine/ScriptDialogs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

const QString SilenceText = u"このページのダイアログをこれ以上表示しない"_s;

}  // namespace

ScriptDialogs::ScriptDialogs(QWidget *view, QObject *parent) : QObject(parent), view_(view) {}

ScriptDialogs::~ScriptDialogs() { stop(); }

QDialog *ScriptDialogs::makeBox(Kind kind, const QString &title, const QString &message, const QString &proposal,
                                QWidget *window) {
  auto *silence = new QCheckBox(SilenceText);
  if (kind == Kind::Prompt) {
    auto *dialog = new QInputDialog(window);
    dialog->setWindowTitle(title);
    dialog->setLabelText(message);
    dialog->setTextValue(proposal);
    // Under the text box, above the buttons.
    if (auto *column = qobject_cast<QBoxLayout *>(dialog->layout())) column->insertWidget(column->count() - 1, silence);
    return dialog;
  }
  const auto buttons = kind == Kind::Alert ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel;
  auto *box = new QMessageBox(QMessageBox::NoIcon, title, message, buttons, window);
  // The page's text is shown as plain text, never as markup.
  box->setTextFormat(Qt::PlainText);
  // The engine's own question before leaving is the user's way out, never silenced.
  if (kind == Kind::Leave) delete silence;
  else box->setCheckBox(silence);
  return box;
}

ScriptDialogs::Answer ScriptDialogs::ask(Kind kind, const QString &title, const QString &message,
                                         const QString &proposal) {
  QWidget *window = view_ ? view_->window() : nullptr;
  if (stopped_ || (silenced_ && kind != Kind::Leave) || shown_ || !window || !window->isVisible()) return {};
  QDialog *box = makeBox(kind, title, message, proposal, window);
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  box->setWindowModality(Qt::NonModal);
  shown_ = box;
  // The window's contents wait for the answer; its frame still closes.
  held_ = window;
  const bool wasEnabled = window->isEnabled();
  window->setEnabled(false);
  box->setEnabled(true);
  window->installEventFilter(this);
  QEventLoop wait;
  connect(box, &QDialog::finished, &wait, &QEventLoop::quit);
  box->show();
  wait.exec(QEventLoop::DialogExec);
  if (held_) {
    held_->removeEventFilter(this);
    held_->setEnabled(wasEnabled);
    if (view_) view_->setFocus(Qt::OtherFocusReason);
  }
  Answer answer;
  if (auto *prompt = qobject_cast<QInputDialog *>(box); prompt && prompt->result() == QDialog::Accepted) {
    answer.ok = true;
    answer.text = prompt->textValue();
  } else if (auto *message = qobject_cast<QMessageBox *>(box)) {
    answer.ok = message->standardButton(message->clickedButton()) == QMessageBox::Ok;
  }
  if (stopped_) answer = {};
  if (auto *silence = box->findChild<QCheckBox *>(); silence && silence->isChecked()) silenced_ = true;
  delete box;
  return answer;
}

void ScriptDialogs::stop() {
  stopped_ = true;
  if (shown_) shown_->reject();
}

// The window that waits for the box is hidden or closed: the box goes with it.
bool ScriptDialogs::eventFilter(QObject *watched, QEvent *event) {
  if (watched == held_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close) && shown_) {
    stopped_ = true;
    shown_->reject();
  }
  return QObject::eventFilter(watched, event);
}
