#include "toolkit/web/WebBrowserScripted.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace toolkit {

ScriptedWebView::ScriptedWebView(WebEngineViewHost &host, QWidget *parent)
    : WebEngineView(parent), host_(host), widget_(new QWidget(parent)) {
  widget_->setObjectName(u"scriptedWebView"_s);
  widget_->setFocusPolicy(Qt::StrongFocus);
}

ScriptedWebView::~ScriptedWebView() { delete widget_.data(); }

QWidget *ScriptedWebView::widget() const { return widget_; }

void ScriptedWebView::load(const QUrl &address) {
  asked(u"load "_s + address.toString(), Pending::Load);
  pendingUrl_ = address;
}

void ScriptedWebView::asked(const QString &call, Pending pending) {
  calls_ << call;
  pending_ = pending;
}

void ScriptedWebView::back() { asked(u"back"_s, Pending::Back); }
void ScriptedWebView::forward() { asked(u"forward"_s, Pending::Forward); }
void ScriptedWebView::reload() { asked(u"reload"_s, Pending::Reload); }
void ScriptedWebView::stop() { asked(u"stop"_s, Pending::None); }

QString ScriptedWebView::title() const { return index_ < 0 ? QString() : history_[std::size_t(index_)].title; }

QUrl ScriptedWebView::url() const { return index_ < 0 ? QUrl() : history_[std::size_t(index_)].url; }

void ScriptedWebView::finishNavigation(const QString &address, const QString &title) {
  const Pending pending = pending_;
  pending_ = Pending::None;
  if (!address.isEmpty() || pending == Pending::Load) {
    history_.resize(std::size_t(index_ + 1));
    history_.push_back({address.isEmpty() ? pendingUrl_ : QUrl(address), title});
    ++index_;
  } else if (pending == Pending::Back && canGoBack()) {
    --index_;
  } else if (pending == Pending::Forward && canGoForward()) {
    ++index_;
  }
  host_.navigationCompleted(url());
  host_.downloadCompleted();
}

void ScriptedWebView::finishFrame(const QString &address) { host_.navigationCompleted(QUrl(address)); }

bool ScriptedWebView::requestClose() {
  ++closeRequests_;
  return asksBeforeClose_;
}

void ScriptedWebView::agreeToClose() { host_.closeAgreed(); }

void ScriptedWebView::finishDownload() { host_.downloadCompleted(); }

ScriptedWebView *ScriptedWebView::requestNewWindow() {
  return dynamic_cast<ScriptedWebView *>(host_.newWindowRequested());
}

WebEngineView *ScriptedWebEngine::createView(WebEngineViewHost &host, QWidget *parent, QString &) {
  auto *view = new ScriptedWebView(host, parent);
  views_.append(view);
  return view;
}

QList<ScriptedWebView *> ScriptedWebEngine::views() const {
  QList<ScriptedWebView *> alive;
  for (const QPointer<ScriptedWebView> &view : views_)
    if (view) alive.append(view);
  return alive;
}

}  // namespace toolkit
