#pragma once
// The boxes a page's scripts open (alert, confirm, prompt) and the engine's question before
// a page is left. Each box holds only its own browser window, whose contents take no input
// meanwhile: the launcher and other windows stay usable, and closing the window ends the
// box. A tick in the box silences the page's further boxes until another page loads, so a
// page that asks without end cannot hold the user.

#include <QObject>
#include <QPointer>
#include <QString>

#include <QDialog>
class QWidget;

class ScriptDialogs : public QObject {
 public:
  enum class Kind { Alert, Confirm, Prompt, Leave };
  struct Answer {
    bool ok = false;
    QString text;  // a prompt's answer
  };

  // view: the widget showing the page; its window owns the boxes.
  explicit ScriptDialogs(QWidget *view, QObject *parent = nullptr);
  ~ScriptDialogs() override;

  // Shows a box and waits for the answer; refused at once while silenced or stopped.
  Answer ask(Kind kind, const QString &title, const QString &message, const QString &proposal = {});
  bool showing() const { return shown_ != nullptr; }
  // Another page arrived: its boxes are shown again.
  void pageChanged() { silenced_ = false; }
  // The window goes: the box shown ends refused, and so does every later one.
  void stop();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QDialog *makeBox(Kind kind, const QString &title, const QString &message, const QString &proposal,
                   QWidget *window);

  QPointer<QWidget> view_;
  QPointer<QDialog> shown_;
  QPointer<QWidget> held_;  // the window whose contents wait for the box
  bool silenced_ = false;
  bool stopped_ = false;
};
