#include "toolkit/web/WebBrowser.h"

#include "toolkit/controls/CommonDialog.h"
#include "toolkit/Failure.h"
#include "toolkit/web/DownloadName.h"
#include "toolkit/web/ReadableAddress.h"
#include "toolkit/web/WebEngineLoader.h"
#include "toolkit/window/Window.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

// What a typed address names; a missing scheme is completed as browsers do. Empty when it
// names nothing this control opens (javascript:, data:, view-source:, the engine's own pages).
QUrl typedAddress(const QString &text) {
  const QUrl url = QUrl::fromUserInput(text);
  static const QStringList Loadable = {u"http"_s, u"https"_s, u"file"_s, u"about"_s};
  if (!url.isValid() || !Loadable.contains(url.scheme())) return {};
  return url;
}

}  // namespace

WebBrowser::WebBrowser(Window &window, const Row &row, QWidget *parent)
    : Control(window, row), host_(new QWidget(parent)) {
  auto *box = new QVBoxLayout(host_);
  box->setContentsMargins(0, 0, 0, 0);
  QString error;
  WebEngine *engine = WebEngineLoader::engine();
  if (engine) view_ = engine->createView(*this, host_, error);
  if (view_) {
    box->addWidget(view_->widget());
    host_->setFocusProxy(view_->widget());
  } else {
    if (!engine) error = WebEngineLoader::failure();
    host_->setFocusPolicy(Qt::StrongFocus);
    // Told once the window is up, so that its message explains the empty page area.
    const QString file = WebEngineLoader::failedFile();
    QTimer::singleShot(0, this, [this, file, error] { Q_EMIT EngineMissing(QDir::toNativeSeparators(file), error); });
  }
  place(row);
}

WebBrowser::~WebBrowser() { delete host_.data(); }

QWidget *WebBrowser::widget() const { return host_; }

WebEngineView &WebBrowser::view() const {
  if (!view_) throw Failure(err::Automation, u"Webページを表示する部品が読み込まれていません"_s);
  return *view_;
}

void WebBrowser::load(const QUrl &url) { view().load(url); }

void WebBrowser::Navigate(const QString &address) {
  view();
  const QUrl url = typedAddress(address);
  if (url.isEmpty()) {
    // An empty box names nothing to say no to.
    if (!address.trimmed().isEmpty())
      QTimer::singleShot(0, this, [this, address] { Q_EMIT NavigateRefused(address); });
    throw Failure(err::Automation, u"このアドレスは開けません: %1"_s.arg(address));
  }
  load(url);
}

void WebBrowser::GoBack() {
  if (!view().canGoBack()) throw Failure(err::Automation, u"前のページがありません"_s);
  view().back();
}

void WebBrowser::GoForward() {
  if (!view().canGoForward()) throw Failure(err::Automation, u"次のページがありません"_s);
  view().forward();
}

void WebBrowser::GoHome() {
  if (homePage_.isEmpty()) throw Failure(err::Automation, u"ホームページが設定されていません"_s);
  load(QUrl(homePage_));
}

void WebBrowser::GoSearch() {
  if (searchPage_.isEmpty()) throw Failure(err::Automation, u"検索ページが設定されていません"_s);
  load(QUrl(searchPage_));
}

void WebBrowser::Refresh() {
  if (view().url().isEmpty()) throw Failure(err::Automation, u"再読み込みするページがありません"_s);
  view().reload();
}

void WebBrowser::Stop() { view().stop(); }

bool WebBrowser::Busy() const { return view_ && view_->isBusy(); }

QString WebBrowser::LocationName() const { return view_ ? view_->title() : QString(); }

QString WebBrowser::LocationURL() const { return view_ ? readableAddress(view_->url()) : QString(); }

bool WebBrowser::RequestClose() { return view_ && view_->requestClose(); }

// The engine calls these from its own signal handlers; no failure comes back through them, as
// the window's handlers stop theirs (Window::connectHandler).
void WebBrowser::navigationCompleted(const QUrl &address) { Q_EMIT NavigateComplete2(readableAddress(address)); }

void WebBrowser::downloadCompleted() { Q_EMIT DownloadComplete(); }

void WebBrowser::closeAgreed() { Q_EMIT WindowClosing(); }

WebEngineView *WebBrowser::newWindowRequested() {
  WebBrowser *target = nullptr;
  Q_EMIT NewWindow2(&target);
  return target ? target->view_.data() : nullptr;
}

QString WebBrowser::downloadPathRequested(const QString &suggestedFileName) {
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  FileChooser::Request request;
  request.mode = FileChooser::Mode::Save;
  request.owner = window().frame();
  request.types = {{u"すべてのファイル"_s, {u"*"_s}}};
  request.fileName = bareDownloadName(suggestedFileName);
  request.folder = QFileInfo::exists(downloads) ? downloads : QDir::homePath();
  // The engine would replace a file of that name without a word; the dialog asks first.
  request.confirmOverwrite = true;
  return FileChooser::current().choose(request).value_or(QString());
}

}  // namespace toolkit
