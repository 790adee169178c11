#include "toolkit/controls/InputMethod.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

// fcitx5 switches on the input context that last took the focus. Qt's fcitx module makes a
// window's context only as the window first takes the focus, and tells fcitx5 of the focus
// once the context is made: asked at once, fcitx5 would switch on the context of the window
// before (the sign-in's). So it waits, asking again every 50 ms while the box keeps the
// focus, until fcitx5 lists a context of this program as focused; fcitx5 has no call that
// names the focused context but its report for people (DebugInfo): "IC [...]
// program:NAME frontend:... focus:1". Now and then Qt's module never tells fcitx5 of the
// focus, as the window manager moves it while the context is made: after half a second the
// box takes the focus anew, once. After a second and a half it gives up.
class FcitxSwitch : public QObject {
 public:
  explicit FcitxSwitch(QWidget *box) : QObject(box), box_(box) {
    setObjectName(Name);
    ask();
  }

  // Whether a switch of the box's is still at work.
  static bool working(const QWidget *box) {
    const QObjectList &children = box->children();
    return std::any_of(children.begin(), children.end(), [](const QObject *child) {
      return child->objectName() == Name && !static_cast<const FcitxSwitch *>(child)->done_;
    });
  }

 private:
  static constexpr char Name[] = "brenlowFcitxSwitch";
  static constexpr int Pause = 50;  // ms
  static constexpr int FocusAgainAfter = 10;
  static constexpr int MostAsks = 30;

  void finish() {
    done_ = true;
    deleteLater();
  }

  static QDBusMessage call(const QString &method) {
    QDBusMessage message = QDBusMessage::createMethodCall(u"org.fcitx.Fcitx5"_s, u"/controller"_s,
                                                          u"org.fcitx.Fcitx.Controller1"_s, method);
    message.setAutoStartService(false);
    return message;
  }

  void ask() {
    if (!box_ || !box_->hasFocus()) return finish();
    ++asks_;
    auto *report = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call(u"DebugInfo"_s)), this);
    connect(report, &QDBusPendingCallWatcher::finished, this, &FcitxSwitch::answered);
  }

  void answered(QDBusPendingCallWatcher *report) {
    report->deleteLater();
    const QDBusMessage reply = report->reply();
    // No fcitx5 on the bus: nothing to switch.
    if (reply.type() != QDBusMessage::ReplyMessage) return finish();
    const QString program = u" program:"_s + QFileInfo(QCoreApplication::applicationFilePath()).fileName() + u' ';
    const QStringList lines = reply.arguments().value(0).toString().split(u'\n');
    const bool ours = std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
      return line.contains(program) && line.trimmed().endsWith(u" focus:1"_s);
    });
    if (!box_ || !box_->hasFocus()) return finish();
    if (ours) {
      QDBusConnection::sessionBus().send(call(u"Activate"_s));
      return finish();
    }
    if (asks_ >= MostAsks) return finish();
    if (asks_ == FocusAgainAfter) {
      box_->clearFocus();
      box_->setFocus(Qt::OtherFocusReason);
    }
    QTimer::singleShot(Pause, this, &FcitxSwitch::ask);
  }

  QPointer<QWidget> box_;
  int asks_ = 0;
  bool done_ = false;
};

}  // namespace

void switchInputMethodOn(QWidget *box) {
  if (!box || FcitxSwitch::working(box) || !QDBusConnection::sessionBus().isConnected()) return;
  new FcitxSwitch(box);
}

}  // namespace toolkit
