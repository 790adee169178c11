#pragma once
// A web engine for tests: its views load nothing and show an empty widget; the test says
// when a navigation ends and what the page then reports, and reads what the control asked.

#include "toolkit/web/WebBrowserEngine.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace toolkit {

class ScriptedWebView : public WebEngineView {
 public:
  ScriptedWebView(WebEngineViewHost &host, QWidget *parent);
  ~ScriptedWebView() override;

  QWidget *widget() const override;
  void load(const QUrl &address) override;
  bool canGoBack() const override { return index_ > 0; }
  bool canGoForward() const override { return index_ + 1 < int(history_.size()); }
  void back() override;
  void forward() override;
  void reload() override;
  void stop() override;
  bool isBusy() const override { return pending_ != Pending::None; }
  QString title() const override;
  QUrl url() const override;
  bool requestClose() override;

  // What the control asked for, in order: "load <address>", "back", "forward", "reload", "stop".
  const QStringList &calls() const { return calls_; }
  // Ends the navigation under way and raises the completion events. The page reached is
  // the one asked for (for back, forward and reload: the history's), or address when given
  // (a redirection, or a link followed inside the page when nothing was under way).
  void finishNavigation(const QString &address = {}, const QString &title = {});
  // A frame of the current page completed.
  void finishFrame(const QString &address);
  // A file download ended.
  void finishDownload();
  // A link or script asks for a new window; the view it was given, or nullptr.
  ScriptedWebView *requestNewWindow();
  // Whether the page asks before it is closed; closeRequests() counts the askings, and
  // agreeToClose() lets the window go as the user's answer would.
  void setAsksBeforeClose(bool asks) { asksBeforeClose_ = asks; }
  int closeRequests() const { return closeRequests_; }
  void agreeToClose();

 private:
  enum class Pending { None, Load, Back, Forward, Reload };
  struct Entry {
    QUrl url;
    QString title;
  };

  void asked(const QString &call, Pending pending);

  WebEngineViewHost &host_;
  QPointer<QWidget> widget_;
  QStringList calls_;
  std::vector<Entry> history_;
  int index_ = -1;
  Pending pending_ = Pending::None;
  QUrl pendingUrl_;
  bool asksBeforeClose_ = false;
  int closeRequests_ = 0;
};

class ScriptedWebEngine : public WebEngine {
 public:
  void warmUp() override { ++warmUps_; }
  int warmUps() const { return warmUps_; }
  WebEngineView *createView(WebEngineViewHost &host, QWidget *parent, QString &error) override;
  // The views made so far that are still alive, oldest first.
  QList<ScriptedWebView *> views() const;

 private:
  QList<QPointer<ScriptedWebView>> views_;
  int warmUps_ = 0;
};

}  // namespace toolkit
