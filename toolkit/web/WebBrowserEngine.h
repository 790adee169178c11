#pragma once
// What the browser control asks of a web engine, and how an engine's views report back.
// The web-engine plugin and the tests' scripted engine implement it. Both sides compile
// this header on their own, so it holds plain interfaces only: no moc, no toolkit types.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtPlugin>

class QWidget;

namespace toolkit {

class WebEngineView;

// Implemented by the browser control; a view calls it on the user-interface thread.
class WebEngineViewHost {
 public:
  // A navigation of the page (when its load ends) or of one of its frames completed.
  virtual void navigationCompleted(const QUrl &address) = 0;
  // A load of the page, or a file download, ended (finished, stopped or failed).
  virtual void downloadCompleted() = 0;
  // A link or script asks for a new window: the view to load it in, or nullptr for none.
  virtual WebEngineView *newWindowRequested() = 0;
  // Where to save a download: a path the user chose, or empty to not download it.
  virtual QString downloadPathRequested(const QString &suggestedFileName) = 0;
  // The page agreed to be closed (its leave handler ran and the user let it go).
  virtual void closeAgreed() = 0;

 protected:
  ~WebEngineViewHost() = default;
};

// One page view. It is a QObject (without meta-object of its own) so that the control can
// hold it by QPointer: the view is a child of the widget it was made for and dies with it.
class WebEngineView : public QObject {
 public:
  using QObject::QObject;
  // The widget that shows the page.
  virtual QWidget *widget() const = 0;
  // Starts loading; returns at once. The view is busy from here until the load ends.
  virtual void load(const QUrl &address) = 0;
  virtual bool canGoBack() const = 0;
  virtual bool canGoForward() const = 0;
  virtual void back() = 0;
  virtual void forward() = 0;
  virtual void reload() = 0;
  virtual void stop() = 0;
  // From a request to load until the load ends or fails; also while a download runs.
  virtual bool isBusy() const = 0;
  // The top-level page's display name and address; empty before the first page.
  virtual QString title() const = 0;
  virtual QUrl url() const = 0;
  // The window is being closed by the user: true when the page was asked (its leave handler
  // runs; closeAgreed follows if the user lets it go), false when there is nothing to ask.
  virtual bool requestClose() = 0;
};

class WebEngine {
 public:
  virtual ~WebEngine() = default;
  // Starts the engine ahead of the first view, so that it opens as fast as later ones. Holds
  // the user-interface thread for a quarter of a second or so: call it when nobody is acting.
  virtual void warmUp() = 0;
  // A new view inside parent (deleted with it) that reports to host; nullptr when the
  // engine cannot make one, with the reason in error.
  virtual WebEngineView *createView(WebEngineViewHost &host, QWidget *parent, QString &error) = 0;
};

}  // namespace toolkit

#define BRENLOW_WEBENGINE_IID "brenlowtool.WebEngine/3"
Q_DECLARE_INTERFACE(toolkit::WebEngine, BRENLOW_WEBENGINE_IID)
