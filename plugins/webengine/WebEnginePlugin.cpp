// The real web view behind the browser control, built as a plugin so that only windows
// that show web pages pay for the web engine. Loaded once, never unloaded.

#include "plugins/webengine/Downloads.h"
#include "plugins/webengine/EngineTexts.h"
#include "plugins/webengine/NoticePages.h"
#include "plugins/webengine/SceneGraphChoice.h"
#include "plugins/webengine/ScriptDialogs.h"
#include "toolkit/web/WebBrowserEngine.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QQuickRenderControl>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

// Chromium's longest address (url::kMaxURLChars).
constexpr qsizetype MaxAddressLength = 2 * 1024 * 1024;

class View;

// Whether a page's new-window request is being answered: the window it opens adopts the
// engine's own new page.
bool &pageOpensWindow() {
  static bool opening = false;
  return opening;
}

// Every view alive, in creation order.
std::vector<View *> &liveViews() {
  static std::vector<View *> views;
  return views;
}

// Qt 6.4 cannot name the page a download is for once that page is gone: which documents each
// page fetched tells the pages apart instead (see downloadOwner).
constexpr bool NoteFetchedDocuments = QT_VERSION < QT_VERSION_CHECK(6, 8, 0);

// The documents a page fetched lately (its loads, their redirects, the files its links
// download), without repeats, newest last.
class FetchedDocuments {
 public:
  void add(const QUrl &address) {
    addresses_.removeOne(address);
    if (addresses_.size() == Kept) addresses_.removeFirst();
    addresses_.push_back(address);
  }
  void add(const FetchedDocuments &other) {
    for (const QUrl &address : other.addresses_) add(address);
  }
  bool contains(const QUrl &address) const { return addresses_.contains(address); }

 private:
  static constexpr qsizetype Kept = 64;
  QList<QUrl> addresses_;
};

// What the pages of closed windows fetched: a download may still arrive for them.
FetchedDocuments &closedPagesDocuments() {
  static FetchedDocuments documents;
  return documents;
}

// Every request of one page passes here: its documents are noted (Qt 6.4), and local files
// are kept to what a local page may load of the files beside it: pictures, style sheets,
// fonts, media and scripts from its own folder and below. Nothing else of local files, so that
// no page can read what the user keeps there: no frames (a page reads its frames), no requests
// by script. (The engine's own switch for this, LocalContentCanAccessFileUrls, refuses a page
// even its own pictures.)
class PageRequests : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  const FetchedDocuments &documents() const { return documents_; }

  void interceptRequest(QWebEngineUrlRequestInfo &request) override {
    using Info = QWebEngineUrlRequestInfo;
    const Info::ResourceType type = request.resourceType();
    if (NoteFetchedDocuments && (type == Info::ResourceTypeMainFrame || type == Info::ResourceTypeSubFrame))
      documents_.add(request.requestUrl());
    if (!request.requestUrl().isLocalFile() || type == Info::ResourceTypeMainFrame) return;
    request.block(!mayLoad(request.firstPartyUrl(), request.requestUrl(), type));
  }

 private:
  static bool mayLoad(const QUrl &page, const QUrl &file, QWebEngineUrlRequestInfo::ResourceType type) {
    using Info = QWebEngineUrlRequestInfo;
    static const Info::ResourceType Shown[] = {Info::ResourceTypeImage, Info::ResourceTypeStylesheet,
                                               Info::ResourceTypeFontResource, Info::ResourceTypeMedia,
                                               Info::ResourceTypeScript, Info::ResourceTypeFavicon};
    if (!page.isLocalFile() || std::find(std::begin(Shown), std::end(Shown), type) == std::end(Shown)) return false;
    // By the files' real places: a link in the folder may point anywhere.
    const QString folder = QFileInfo(QFileInfo(page.toLocalFile()).absolutePath()).canonicalFilePath();
    const QString wanted = QFileInfo(file.toLocalFile()).canonicalFilePath();
    return !folder.isEmpty() && wanted.startsWith(folder + u'/');
  }

  FetchedDocuments documents_;
};

// A page of ours. Its frames report their finished documents through the console, from a
// script world the page's own scripts cannot reach; the token keeps the page from posing as
// a frame. Script dialogs are titled in Japanese.
class Page : public QWebEnginePage {
 public:
  Page(QWebEngineProfile *profile, View &view, const QString &frameToken, QWidget *parent)
      : QWebEnginePage(profile, parent), view_(view), frameToken_(frameToken), dialogs_(parent, this) {}

  ScriptDialogs &dialogs() { return dialogs_; }

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                int line, const QString &source) override;

  void javaScriptAlert(const QUrl &origin, const QString &message) override {
    dialogs_.ask(ScriptDialogs::Kind::Alert, dialogTitle(origin), message);
  }
  bool javaScriptConfirm(const QUrl &origin, const QString &message) override;
  bool javaScriptPrompt(const QUrl &origin, const QString &message, const QString &proposal,
                        QString *answer) override {
    const ScriptDialogs::Answer given =
        dialogs_.ask(ScriptDialogs::Kind::Prompt, dialogTitle(origin), message, proposal);
    if (given.ok && answer) *answer = given.text;
    return given.ok;
  }

 private:
  static QString dialogTitle(const QUrl &origin) { return u"ページからのメッセージ - %1"_s.arg(origin.toString()); }

  View &view_;
  QString frameToken_;
  ScriptDialogs dialogs_;
};

// The page's own menu, without the tab entries: here every link opens in a window.
class PageView : public QWebEngineView {
 public:
  using QWebEngineView::QWebEngineView;

 protected:
  void contextMenuEvent(QContextMenuEvent *event) override {
    QMenu *menu = createStandardContextMenu();
    for (QWebEnginePage::WebAction tab : {QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::OpenLinkInNewBackgroundTab})
      menu->removeAction(page()->action(tab));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
  }
};

class View : public toolkit::WebEngineView {
 public:
  View(toolkit::WebEngineViewHost &host, QWebEngineProfile *profile, const QString &frameToken,
       QWidget *parent)
      : WebEngineView(parent), host_(host), view_(new PageView(parent)) {
    page_ = new Page(profile, *this, frameToken, view_);
    QWebEngineSettings *settings = page_->settings();
    // New windows only from the user's click or key, as in browsers: a script on its own
    // could open them without end.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    requests_ = new PageRequests(page_);
    page_->setUrlRequestInterceptor(requests_);
    view_->setPage(page_);
    connect(page_, &QWebEnginePage::loadingChanged, this, &View::onLoadingChanged);
    connect(page_, &QWebEnginePage::urlChanged, this, &View::onUrlChanged);
    connect(page_, &QWebEnginePage::newWindowRequested, this, &View::onNewWindowRequested);
    connect(page_, &QWebEnginePage::certificateError, this, &View::onCertificateError);
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, &View::onRenderProcessTerminated);
    connect(page_, &QWebEnginePage::windowCloseRequested, this, &View::onWindowCloseRequested);
    liveViews().push_back(this);
  }

  // The page goes first, while the profile still lives; nothing reports back on the way.
  ~View() override {
    std::erase(liveViews(), this);
    UserGestures::instance().forget(view_);
    if (NoteFetchedDocuments && requests_) closedPagesDocuments().add(requests_->documents());
    if (page_) page_->dialogs().stop();
    if (view_) {
      QObject::disconnect(page_, nullptr, this, nullptr);
      delete view_.data();
    }
  }

  QWidget *widget() const override { return view_; }
  QWebEnginePage *page() const { return page_; }

  void load(const QUrl &address) override {
    // The engine drops a longer address without a word: nothing would ever end the wait.
    if (address.toEncoded().size() > MaxAddressLength) return;
    pending_ = true;
    userLoad_ = true;
    page_->load(address);
  }
  bool canGoBack() const override { return page_->history()->canGoBack(); }
  bool canGoForward() const override { return page_->history()->canGoForward(); }
  void back() override { trigger(QWebEnginePage::Back); }
  void forward() override { trigger(QWebEnginePage::Forward); }
  // A notice stands in for the page: its address is loaded again.
  void reload() override {
    if (std::exchange(notice_, false)) return load(page_->url());
    trigger(QWebEnginePage::Reload);
  }
  void stop() override {
    pending_ = false;
    page_->triggerAction(QWebEnginePage::Stop);
  }
  bool isBusy() const override { return pending_ || loading_ || downloads_ > 0; }
  QString title() const override { return page_->title(); }
  QUrl url() const override { return page_->url(); }

  bool requestClose() override {
    // A page held in its own boxes cannot run its leave handler: the user's close wins. A
    // second close while the first is still being asked goes through too.
    if (page_->dialogs().showing()) {
      page_->dialogs().stop();
      return false;
    }
    if (page_->url().isEmpty() || notice_ || std::exchange(closeAsked_, true)) return false;
    page_->triggerAction(QWebEnginePage::RequestClose);
    return true;
  }

  void frameCompleted(const QUrl &address) { host_.navigationCompleted(address); }

  // The user kept the page when it asked whether to leave it: the load asked for never starts.
  void leavingRefused() {
    if (!loading_) pending_ = false;
    closeAsked_ = false;
  }

  // Whether the user has just acted here (or asked for the load under way), so that a
  // download may be this page's.
  bool expectsDownload() const { return userLoad_ || UserGestures::instance().pending(view_); }
  bool fetched(const QUrl &address) const { return requests_ && requests_->documents().contains(address); }

  void download(QWebEngineDownloadRequest *request) {
    // Only on the user's own act: a page's script alone starts no download, and one act
    // puts up one save dialog.
    // A load the user asked for counts until its page arrives: then the page's scripts run.
    const bool asked = request->isSavePageDownload() || std::exchange(userLoad_, false) ||
                       UserGestures::instance().take(view_);
    if (!asked) return request->cancel();
    const QPointer<View> self(this);
    const QPointer<QWebEngineDownloadRequest> guard(request);
    const QString path = host_.downloadPathRequested(request->suggestedFileName());
    // The dialog ran an event loop: the window or the download may be gone.
    if (!guard) return;
    if (!self || path.isEmpty()) return request->cancel();
    const QFileInfo target(path);
    request->setDownloadDirectory(target.absolutePath());
    request->setDownloadFileName(target.fileName());
    ++downloads_;
    connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, request] {
      if (!request->isFinished()) return;
      --downloads_;
      host_.downloadCompleted();
    });
    request->accept();
    new DownloadWindow(request, view_->window());
  }

 private:
  // Busy from the request on: the engine's own start signal comes some milliseconds later.
  void trigger(QWebEnginePage::WebAction action) {
    pending_ = true;
    userLoad_ = true;
    page_->triggerAction(action);
  }

  void onLoadingChanged(const QWebEngineLoadingInfo &info) {
    switch (info.status()) {
      case QWebEngineLoadingInfo::LoadStartedStatus:
        loading_ = true;
        committed_ = false;
        notice_ = std::exchange(noticeLoading_, false);
        page_->dialogs().pageChanged();
        return;
      case QWebEngineLoadingInfo::LoadSucceededStatus:
      case QWebEngineLoadingInfo::LoadFailedStatus:  // an error page is a page reached too
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
            info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain && refusedCertificate_)
          return showNotice(notice::certificate(info.url(), *refusedCertificate_), info.url());
        loading_ = pending_ = false;
        // Reported when it arrived; else (the same address again) now.
        if (!std::exchange(committed_, false)) host_.navigationCompleted(page_->url());
        host_.downloadCompleted();
        return;
      case QWebEngineLoadingInfo::LoadStoppedStatus:
        loading_ = pending_ = false;
        committed_ = false;
        host_.downloadCompleted();
        return;
    }
  }

  // During a load, the address changes when the new page arrives: it is shown, though its
  // pictures may still be on their way (or never come). Reported once its title is in too.
  // Outside a load it is a move within the document (an anchor, history.pushState).
  void onUrlChanged(const QUrl &address) {
    if (loading_) {
      committed_ = true;
      userLoad_ = false;
      QTimer::singleShot(0, this, [this] { host_.navigationCompleted(page_->url()); });
      return;
    }
    pending_ = false;
    host_.navigationCompleted(address);
  }

  void onNewWindowRequested(QWebEngineNewWindowRequest &request);

  void onCertificateError(const QWebEngineCertificateError &error) {
    refusedCertificate_ = error;
    QWebEngineCertificateError refused = error;
    refused.rejectCertificate();
  }

  void onRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status, int) {
    if (status == QWebEnginePage::NormalTerminationStatus) return;
    // Out of the engine's signal: the page starts a new process to show the notice.
    QTimer::singleShot(0, this, [this, status] { showNotice(notice::stopped(page_->url(), status == QWebEnginePage::KilledTerminationStatus), page_->url()); });
  }

  // Shown under the page's address: the history, the address box and Refresh stay on it.
  void showNotice(const QString &html, const QUrl &address) {
    loading_ = committed_ = false;
    pending_ = true;
    noticeLoading_ = true;
    page_->setHtml(html, address);
  }

  void onWindowCloseRequested() {
    if (closeAsked_) host_.closeAgreed();
  }

  toolkit::WebEngineViewHost &host_;
  QPointer<QWebEngineView> view_;
  Page *page_ = nullptr;
  QPointer<PageRequests> requests_;  // the page's
  bool pending_ = false;
  bool loading_ = false;
  bool committed_ = false;  // the page of the load under way has arrived
  bool notice_ = false;     // a notice of ours stands in for the page
  bool userLoad_ = false;   // a load the user asked for, whose page has not arrived yet
  bool noticeLoading_ = false;
  bool closeAsked_ = false; // the page's leave handler is being asked before the window closes
  std::optional<QWebEngineCertificateError> refusedCertificate_;
  int downloads_ = 0;
};

bool Page::javaScriptConfirm(const QUrl &origin, const QString &message) {
  // The engine asks its "leave this page?" through here, in its own words.
  static const QString LeaveQuestion = QCoreApplication::translate(
      "QWebEnginePage", "Are you sure you want to leave this page? Changes that you made may not be saved.");
  const bool leaving = message == LeaveQuestion;
  const bool ok =
      dialogs_.ask(leaving ? ScriptDialogs::Kind::Leave : ScriptDialogs::Kind::Confirm, dialogTitle(origin), message).ok;
  if (!ok && leaving) view_.leavingRefused();
  return ok;
}

void Page::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                    int line, const QString &source) {
  if (message.startsWith(frameToken_)) return view_.frameCompleted(QUrl(message.mid(frameToken_.size())));
  QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
}

void View::onNewWindowRequested(QWebEngineNewWindowRequest &request) {
  // A local page's windows load on their own, in a page of ours (below).
  const QScopedValueRollback opening(pageOpensWindow(), !page_->url().isLocalFile());
  toolkit::WebEngineView *target = host_.newWindowRequested();
  for (View *view : liveViews()) {
    if (view != target) continue;
    // Local pages are one origin to the engine: a local page that kept its hold on the window
    // could read any file the user opens there. Its windows load the address on their own.
    if (page_->url().isLocalFile()) return view->load(request.requestedUrl());
    return request.openIn(view->page());
  }
}

// What decides whether OpenGL would render in software here; cheap: no GL library is loaded.
scenegraph::Facts graphicsFacts() {
  scenegraph::Facts facts;
  for (const char *name : {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QMLSCENE_DEVICE"})
    facts.userChose = facts.userChose || qEnvironmentVariableIsSet(name);
  // Read as Mesa reads it.
  const QByteArray forced = qgetenv("LIBGL_ALWAYS_SOFTWARE").toLower();
  facts.softwareForced = forced == "1" || forced == "true" || forced == "y" || forced == "yes";
  QStringList devices;
  for (const QString &node : QDir(u"/dev/dri"_s).entryList({u"renderD*"_s}, QDir::System))
    devices << u"/dev/dri/"_s + node;
  devices << u"/dev/nvidia0"_s;
  for (const QString &device : devices)
    facts.gpuDevice = facts.gpuDevice || access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0;
  if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    facts.x11 = true;
    xcb_connection_t *connection = x11->connection();
    std::vector<xcb_query_extension_cookie_t> asked;
    for (const char *name : {"DRI3", "DRI2", "NV-GLX"})
      asked.push_back(xcb_query_extension(connection, uint16_t(qstrlen(name)), name));
    for (xcb_query_extension_cookie_t cookie : asked) {
      xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookie, nullptr);
      facts.x11HandsOutGpu = facts.x11HandsOutGpu || (reply && reply->present);
      free(reply);
    }
  }
  return facts;
}

}  // namespace

// Keeps one view ready, so that the next window's page does not wait for a page process to
// start: each window's page runs in a process of its own, and a window takes the one ready,
// after which the next is made. The spare loads nothing (no page, no script, no history
// entry) and is never shown: a hidden widget of no window, outside the accessibility tree,
// until a window takes it.
class SpareView : public QObject {
 public:
  using QObject::QObject;

  // Makes the spare, once the engine runs, unless one is ready.
  void prepare(QWebEngineProfile *profile, const QString &frameToken) {
    wanted_ = true;
    if ((spare_ && !spoiled_) || !profile) return;
    delete spare_.data();
    spoiled_ = false;
    if (!holder_) holder_ = new QWidget;
    relay_ = new Relay;
    spare_ = new View(*relay_, profile, frameToken, holder_);
    relay_->setParent(spare_);
    // A spare whose process ended would show the engine's notice, a page in its history.
    connect(spare_->page(), &QWebEnginePage::renderProcessTerminated, this, [this] { spoiled_ = true; });
    // Asking for its history sets the page up, which starts its process on an empty document.
    spare_->page()->history()->count();
  }

  // The spare, now inside parent and reporting to host; nullptr when none is ready.
  View *take(toolkit::WebEngineViewHost &host, QWidget *parent) {
    View *view = spare_.data();
    spare_.clear();
    if (!view) return nullptr;
    QObject::disconnect(view->page(), nullptr, this, nullptr);
    if (std::exchange(spoiled_, false)) {
      delete view;
      return nullptr;
    }
    relay_->host = &host;
    view->setParent(parent);
    view->widget()->setParent(parent);
    view->widget()->show();
    return view;
  }

  // At the end of the run: no more spares, and the one ready goes, page and widget.
  void drop() {
    wanted_ = false;
    delete spare_.data();
    delete holder_.data();
  }

  // Once a window has a view (and warming asked for spares), the next spare after a moment:
  // the window's page starts first.
  template <class Prepare>
  void viewTaken(Prepare prepare) {
    if (wanted_) QTimer::singleShot(SettleTime, this, prepare);
  }

 private:
  static constexpr std::chrono::milliseconds SettleTime{300};

  // Hands a spare's reports to the control that took it; before that there is nobody to tell.
  struct Relay : QObject, toolkit::WebEngineViewHost {
    void navigationCompleted(const QUrl &address) override {
      if (host) host->navigationCompleted(address);
    }
    void downloadCompleted() override {
      if (host) host->downloadCompleted();
    }
    toolkit::WebEngineView *newWindowRequested() override { return host ? host->newWindowRequested() : nullptr; }
    QString downloadPathRequested(const QString &suggestedFileName) override {
      return host ? host->downloadPathRequested(suggestedFileName) : QString();
    }
    void closeAgreed() override {
      if (host) host->closeAgreed();
    }
    toolkit::WebEngineViewHost *host = nullptr;
  };

  QPointer<View> spare_;
  Relay *relay_ = nullptr;  // the spare's, which it deletes
  QPointer<QWidget> holder_;  // never shown: the spare's widget is its child, no window of its own
  bool wanted_ = false;
  bool spoiled_ = false;  // the spare's process ended
};

class WebEnginePlugin : public QObject, public toolkit::WebEngine {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID BRENLOW_WEBENGINE_IID)
  Q_INTERFACES(toolkit::WebEngine)

 public:
  WebEnginePlugin() {
    // Qt 6.4 crashes when the engine starts from a plugin with this log on.
    QLoggingCategory::setFilterRules(u"qt.webenginecontext.info=false"_s);
    // Chromium refuses to run as root with its sandbox on; for everyone else it stays on.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // On Linux the engine hides the page from screen readers unless told: the view then reads
    // as an unnamed, empty document. The page is read out only while assistive technology
    // listens, so nobody else pays for it.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
      qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    // Each window's page runs in a process of its own (the engine's default; a window a page
    // opens shares its opener's). One process per site would take less memory, but a process
    // runs one script at a time: a page that never returns would hold every window of its site
    // and outlive its own window. The engine's own texts (error pages, the page menu, script dialogs) speak Japanese like the
    // rest of the program, whatever the system's locale.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--lang=")) flags += " --lang=ja";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    QCoreApplication::installTranslator(new EngineTexts(qApp));
    // Before the first Qt Quick window, which the first view makes.
    if (scenegraph::chooseSoftware(graphicsFacts())) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    instance_ = this;
  }

  // The engine first; the spare view in a turn of its own, so that neither holds the
  // user-interface thread for the sum of both.
  void warmUp() override {
    if (released_) return;
    if (!profile_) startProfile();
    QTimer::singleShot(0, this, &WebEnginePlugin::prepareSpare);
  }

  toolkit::WebEngineView *createView(toolkit::WebEngineViewHost &host, QWidget *parent,
                                     QString &error) override {
    if (released_) {
      error = u"終了処理中です"_s;
      return nullptr;
    }
    if (!profile_) startProfile();
    releaseBeforeQtQuick();
    // A window a page opens takes the engine's own new page instead: no spare for it.
    View *view = pageOpensWindow() ? nullptr : spares_->take(host, parent);
    if (!view) view = new View(host, profile_, frameToken_, parent);
    spares_->viewTaken([this] { prepareSpare(); });
    return view;
  }

 private:
  void startProfile() {
    frameToken_ = u"brenlowtool-frame-%1 "_s.arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    // Off the record: the program keeps no cookies, cache or history of its own on disk.
    profile_ = new QWebEngineProfile();
    QWebEngineScript frames;
    frames.setName(u"brenlowtool-frames"_s);
    frames.setInjectionPoint(QWebEngineScript::DocumentReady);
    frames.setWorldId(QWebEngineScript::ApplicationWorld);
    frames.setRunsOnSubFrames(true);
    frames.setSourceCode(u"if (window.top !== window) console.log('%1' + location.href);"_s.arg(frameToken_));
    profile_->scripts()->insert(frames);
    connect(profile_, &QWebEngineProfile::downloadRequested, this, &WebEnginePlugin::onDownloadRequested);
    // Runs before the engine's own clean-up, which was registered while the profile started.
    qAddPostRoutine(&WebEnginePlugin::release);
  }

  void prepareSpare() {
    if (released_ || !profile_) return;
    releaseBeforeQtQuick();
    spares_->prepare(profile_, frameToken_);
  }

  // Qt Quick drops its scene graph's context in a clean-up routine registered as its first
  // render control is made, and such routines run last registered first: a view deleted
  // after that crashes Qt Quick 6.8. Made here, before any view, the context is there
  // already, and ours, registered again, runs ahead of Qt Quick's.
  void releaseBeforeQtQuick() {
    if (std::exchange(releaseOrdered_, true)) return;
    { QQuickRenderControl first; }
    qRemovePostRoutine(&WebEnginePlugin::release);
    qAddPostRoutine(&WebEnginePlugin::release);
  }

  // A download goes to the view whose page asked for it, which lets it through only on the
  // user's act; a download of a page that is gone goes nowhere.
  void onDownloadRequested(QWebEngineDownloadRequest *request) {
    if (View *view = downloadOwner(request)) return view->download(request);
    request->cancel();
  }

  static View *downloadOwner(QWebEngineDownloadRequest *request) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    const QWebEnginePage *asking = request->page();
    for (View *view : liveViews())
      if (asking && view->page() == asking) return view;
    return nullptr;
#else
    // Qt 6.4 dereferences a null pointer in page() when the page that started the download is
    // gone (its window closed while the download was on its way): only a view the user has
    // just acted in may own it, the one that fetched its address first, and an address only a
    // closed page fetched is that page's. The page is asked for only to tell apart views that
    // fetched nothing of it (a script's blob: or data: address).
    std::vector<View *> expecting;
    for (View *view : liveViews())
      if (view->expectsDownload() || request->isSavePageDownload()) expecting.push_back(view);
    for (View *view : expecting)
      if (view->fetched(request->url())) return view;
    if (closedPagesDocuments().contains(request->url())) return nullptr;
    if (expecting.size() == 1) return expecting.front();
    for (View *view : expecting)
      if (view->page() == request->page()) return view;
    return nullptr;
#endif
  }

  // Pages that outlived their windows go before the profile, and the profile before the
  // application (either order the other way round crashes).
  static void release() {
    WebEnginePlugin *self = instance_;
    if (!self) return;
    self->released_ = true;
    self->spares_->drop();
    DownloadWindow::cancelAll();
    const std::vector<View *> views = liveViews();
    for (View *view : views) delete view;
    delete self->profile_;
    self->profile_ = nullptr;
  }

  static inline WebEnginePlugin *instance_ = nullptr;
  QWebEngineProfile *profile_ = nullptr;
  SpareView *spares_ = new SpareView(this);
  QString frameToken_;
  bool released_ = false;
  bool releaseOrdered_ = false;
};

#include "WebEnginePlugin.moc"
