#pragma once
// The web browser control: the members a browser window uses, over a web engine that is
// loaded from a plugin (WebEngineLoader; the program itself does not link the web engine).
// Refused calls fail with err::Automation; a negative width or height with
// err::InvalidPropertyValue, as on every control.

#include "toolkit/controls/Control.h"
#include "toolkit/web/WebBrowserEngine.h"

#include <QPointer>

namespace toolkit {

class WebBrowser : public Control, private WebEngineViewHost {
  Q_OBJECT
 public:
  WebBrowser(Window &window, const Row &row, QWidget *parent);
  ~WebBrowser() override;
  QString kindName() const override { return QStringLiteral("WebBrowser"); }
  QWidget *widget() const override;
  bool takesFocus() const override { return true; }

  // The text as typed; a missing scheme is completed as browsers do. Fails when the text
  // names nothing this control can load.
  void Navigate(const QString &address);
  void GoBack();     // fails with no earlier page
  void GoForward();  // fails with no later page
  void GoHome();     // fails with no home page configured
  void GoSearch();   // fails with no search page configured
  void Refresh();
  void Stop();
  bool Busy() const;
  QString LocationName() const;
  QString LocationURL() const;
  // The user closes the window: true when the page's own leave handler is asked first
  // (WindowClosing follows if the user lets the page go), false when the window may close.
  bool RequestClose();

  // The user's home and search pages, handed in by the window that holds the control.
  void setHomePage(const QString &address) { homePage_ = address; }
  void setSearchPage(const QString &address) { searchPage_ = address; }

 Q_SIGNALS:
  // Once per completed navigation of the page and of each of its frames, with the address
  // reached; LocationName and LocationURL then describe the top-level page.
  void NavigateComplete2(const QString &address);
  void DownloadComplete();
  // A link or script asks for a new window; a handler sets target to the control to load it in.
  void NewWindow2(toolkit::WebBrowser **target);
  // No web engine could be loaded (file: the plugin tried first; reason: why): the control
  // shows no pages and refuses every call. Raised once the window is up.
  void EngineMissing(const QString &file, const QString &reason);
  // Navigate refused an address that is not blank (a scheme this control does not open):
  // raised once the call has returned, so that the window can say so.
  void NavigateRefused(const QString &address);
  // The page let the window close (after RequestClose).
  void WindowClosing();

 private:
  void navigationCompleted(const QUrl &address) override;
  void downloadCompleted() override;
  WebEngineView *newWindowRequested() override;
  QString downloadPathRequested(const QString &suggestedFileName) override;
  void closeAgreed() override;

  WebEngineView &view() const;  // fails without an engine
  void load(const QUrl &url);

  QPointer<QWidget> host_;
  QPointer<WebEngineView> view_;
  QString homePage_;
  QString searchPage_;
};

}  // namespace toolkit
