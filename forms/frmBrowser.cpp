#include "forms/frmBrowser.h"

#include "config/ApplyResourceTexts.h"
#include "config/Config.h"
#include "toolkit/controls/Layout.h"
#include "toolkit/Failure.h"
#include "toolkit/running/System.h"
#include "toolkit/StepTolerant.h"

#include <QImage>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

// The layout's caption, and the busy text while a load the window started runs.
const QString BusyText = u"トップページは「Brenlow」でｍ（．＿．）ｍ　ゴメン"_s;

// The toolbar, left to right: key, tool-tip (a string-table number until the texts load),
// picture number in imlToolbarIcons.
struct ButtonRow {
  QString key;
  QString toolTip;
  int image;
};
const ButtonRow Buttons[] = {
    {u"Back"_s, u"1005"_s, 1},    {u"Forward"_s, u"1006"_s, 2}, {u"Stop"_s, u"1007"_s, 3},
    {u"Refresh"_s, u"1008"_s, 4}, {u"Home"_s, u"1009"_s, 5},    {u"Search"_s, u"1010"_s, 6},
};
// 820 x 794 hundredths of a millimetre.
constexpr QSize ButtonPixels(31, 30);

// Pictures 1 to 6 of the image list, 24 x 24, light grey for transparent.
const char *const Pictures[] = {"back", "forward", "stop", "refresh", "home", "search"};
constexpr QRgb Transparent = qRgb(192, 192, 192);

}  // namespace

frmBrowser::frmBrowser()
    : Window({.caption = BusyText,
              .clientWidth = 6540,
              .clientHeight = 5130,
              .border = Border::Sizable,
              .minButton = true,
              .maxButton = true,
              .showInTaskbar = false,
              .startPosition = StartPosition::Manual,
              .left = 2730,
              .top = 495}) {}

void frmBrowser::createControls(Layout &layout) {
  //              member            name                 idx left top   width height caption            tag       tab
  layout.add(imlToolbarIcons, {u"imlToolbarIcons"_s, -1, 0,   0,    0,    0});
  layout.add(tbToolBar,       {u"tbToolBar"_s,       -1, 0,   0,    6540, 540,  {},                {},        3});
  layout.add(picAddress,      {u"picAddress"_s,      -1, 0,   540,  6540, 675,  {},                {},        4});
  layout.add(lblAddress,      {u"lblAddress"_s,      -1, 45,  60,   3075, 255,  u"ｱﾄﾞﾚｽ(&A):"_s, u"1011"_s, 1}, picAddress);
  layout.add(cboAddress,      {u"cboAddress"_s,      -1, 45,  300,  3795, 300,  {},                {},        2}, picAddress);
  layout.add(brwWebBrowser,   {u"brwWebBrowser"_s,   -1, 50,  1215, 5393, 3734, {},                {},        0});
  layout.add(timTimer,        {u"timTimer"_s,        -1, 0,   0,    0,    0});

  imlToolbarIcons->setMaskColor(Transparent);
  for (const char *picture : Pictures)
    imlToolbarIcons->add(QImage(u":/brenlowtool/art/tb-%1.bmp"_s.arg(QLatin1String(picture))));
  tbToolBar->setImageList(imlToolbarIcons);
  for (const ButtonRow &button : Buttons) tbToolBar->addButton(button.key, button.toolTip, button.image, ButtonPixels);
  picAddress->setBorder(false);
  picAddress->setAlign(Align::Top);
  timTimer->setInterval(5);
  brwWebBrowser->setAccessibleName(u"Web ページ"_s);

  const texts::Config &config = texts::Config::current();
  brwWebBrowser->setHomePage(config.userHomePage());
  brwWebBrowser->setSearchPage(config.searchPage());

  connectHandler(cboAddress, &ComboBox::Click, &frmBrowser::cboAddress_Click);
  connectHandler(cboAddress, &ComboBox::KeyPress, &frmBrowser::cboAddress_KeyPress);
  connectHandler(brwWebBrowser, &WebBrowser::NavigateComplete2, &frmBrowser::brwWebBrowser_NavigateComplete2);
  connectHandler(brwWebBrowser, &WebBrowser::DownloadComplete, &frmBrowser::brwWebBrowser_DownloadComplete);
  connectHandler(brwWebBrowser, &WebBrowser::NewWindow2, &frmBrowser::brwWebBrowser_NewWindow2);
  connectHandler(brwWebBrowser, &WebBrowser::EngineMissing, &frmBrowser::brwWebBrowser_EngineMissing);
  connectHandler(brwWebBrowser, &WebBrowser::NavigateRefused, &frmBrowser::brwWebBrowser_NavigateRefused);
  connectHandler(brwWebBrowser, &WebBrowser::WindowClosing, &frmBrowser::brwWebBrowser_WindowClosing);
  connectHandler(timTimer, &Timer::Tick, &frmBrowser::timTimer_Timer);
  connectHandler(tbToolBar, &Toolbar::ButtonClick, &frmBrowser::tbToolBar_ButtonClick);
}

void frmBrowser::Form_Load() {
  StepTolerant step;
  step([&] { Module1::ApplyResourceTexts(*this); });
  step([&] { show(); });
  step([&] { tbToolBar->refresh(); });
  step([&] { Form_Resize(); });
  step([&] { cboAddress->move(50, lblAddress->top() + lblAddress->height() + 15); });
  if (StartingAddress.size() == 0) return;
  step([&] { cboAddress->setText(StartingAddress); });
  step([&] { cboAddress->addItem(cboAddress->text()); });
  step([&] { timTimer->setEnabled(true); });
  step([&] { brwWebBrowser->Navigate(StartingAddress); });
}

void frmBrowser::Form_Resize() {
  StepTolerant step;
  step([&] { cboAddress->setWidth(clientWidth() - 100); });
  step([&] { brwWebBrowser->setWidth(clientWidth() - 100); });
  step([&] { brwWebBrowser->setHeight(clientHeight() - (picAddress->top() + picAddress->height()) - 100); });
}

// Not step-tolerant: a refused address ends the handler. A pick from the list has no
// handler above it to take the failure, so it stops here.
void frmBrowser::cboAddress_Click() {
  try {
    navigateToAddressText();
  } catch (const Failure &) {
  }
}

void frmBrowser::navigateToAddressText() {
  if (SuppressNavigate) return;
  timTimer->setEnabled(true);
  const QString address = cboAddress->text();
  brwWebBrowser->Navigate(address);
}

// The key is not consumed: the box still receives it, Enter included.
void frmBrowser::cboAddress_KeyPress(int keyAscii) {
  StepTolerant step;
  step([&] {
    if (keyAscii == KeyReturn) navigateToAddressText();
  });
}

void frmBrowser::brwWebBrowser_NavigateComplete2() {
  StepTolerant step;
  step([&] { setCaption(brwWebBrowser->LocationName()); });
  int match = -1;
  int count = 0;
  step([&] { count = cboAddress->listCount(); });
  for (int i = 0; i < count && match < 0; ++i)
    step([&] {
      if (cboAddress->list(i) == brwWebBrowser->LocationURL()) match = i;
    });
  step([&] { SuppressNavigate = true; });
  if (match >= 0) step([&] { cboAddress->removeItem(match); });
  step([&] { cboAddress->insertItem(brwWebBrowser->LocationURL(), 0); });
  step([&] { cboAddress->setListIndex(0); });
  step([&] { SuppressNavigate = false; });
}

void frmBrowser::brwWebBrowser_DownloadComplete() {
  StepTolerant step;
  step([&] { setCaption(brwWebBrowser->LocationName()); });
}

// A link or script that asks for a new window gets a browser window of ours, empty until
// the page loads into it.
void frmBrowser::brwWebBrowser_NewWindow2(WebBrowser **target) {
  auto *browser = new frmBrowser;
  browser->setDeleteWhenUnloaded(true);
  browser->show();
  *target = browser->brwWebBrowser;
}

void frmBrowser::brwWebBrowser_EngineMissing(const QString &file, const QString &reason) {
  MsgBox(u"Webページを表示する部品を読み込めなかったため、このウィンドウにはページを表示できません。\n\n"
         u"部品: %1\n理由: %2\n\nブラウザ以外の機能はそのままお使いいただけます。"_s.arg(file, reason),
         u"brenlowtool"_s);
}

// An address the window does not open is said so, rather than left in the box over the old page.
void frmBrowser::brwWebBrowser_NavigateRefused(const QString &address) {
  constexpr qsizetype Shown = 200;
  const QString shown = address.size() > Shown ? address.left(Shown) + u'…' : address;
  MsgBox(u"このアドレスは開きません。\n\nアドレス: %1\n\nこのウィンドウで開くのは、http:// または https:// で始まる"
         u"Webページと、file:// で始まるファイルです。"_s.arg(shown),
         u"brenlowtool"_s);
}

// Closing the window asks the page's own question, as leaving it for another address does.
void frmBrowser::Form_QueryUnload(std::int16_t &cancel) {
  if (!closeAgreed_ && brwWebBrowser && brwWebBrowser->RequestClose()) cancel = 1;
}

void frmBrowser::brwWebBrowser_WindowClosing() {
  closeAgreed_ = true;
  unload();
}

// Not step-tolerant. Our control reads Busy and LocationName without failing; should one
// fail, the timer stops rather than fail on every tick.
void frmBrowser::timTimer_Timer() {
  try {
    if (!brwWebBrowser->Busy()) {
      timTimer->setEnabled(false);
      setCaption(brwWebBrowser->LocationName());
    } else {
      setCaption(BusyText);
    }
  } catch (const Failure &) {
    timTimer->setEnabled(false);
  }
}

void frmBrowser::tbToolBar_ButtonClick(const ToolbarButton &button) {
  StepTolerant step;
  step([&] { timTimer->setEnabled(true); });
  QString key;
  step([&] { key = button.key(); });
  if (key == u"Back"_s) {
    step([&] { brwWebBrowser->GoBack(); });
  } else if (key == u"Forward"_s) {
    step([&] { brwWebBrowser->GoForward(); });
  } else if (key == u"Refresh"_s) {
    step([&] { brwWebBrowser->Refresh(); });
  } else if (key == u"Home"_s) {
    step([&] { brwWebBrowser->GoHome(); });
  } else if (key == u"Search"_s) {
    step([&] { brwWebBrowser->GoSearch(); });
  } else if (key == u"Stop"_s) {
    step([&] { timTimer->setEnabled(false); });
    step([&] { brwWebBrowser->Stop(); });
    step([&] { setCaption(brwWebBrowser->LocationName()); });
  }
}
