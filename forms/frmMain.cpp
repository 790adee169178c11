#include "forms/frmMain.h"

#include "config/ApplyResourceTexts.h"
#include "config/Config.h"
#include "forms/Form1.h"
#include "forms/Form2.h"
#include "forms/Form3.h"
#include "forms/frmBrowser.h"
#include "toolkit/controls/Colors.h"
#include "toolkit/controls/Layout.h"
#include "toolkit/Failure.h"
#include "toolkit/files/SettingsStore.h"
#include "toolkit/running/ProgramStarter.h"
#include "toolkit/running/System.h"
#include "toolkit/window/Program.h"

#include <QStandardPaths>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

// Besides being the title, this is the application name the settings are stored under. Changing it
// would leave the saved placement behind.
const QString AppTitle = u"brenlowtool"_s;
const QString Section = u"Settings"_s;

// The stored placement, in the order it is applied and written.
struct PlacementRow {
  QString key;
  float defaultValue;
  // Pointers to Window members, called as (this->*row.get)() on the launcher. They let one loop
  // handle all the rows, so a further stored value needs only a row of its own.
  double (Window::*get)();
  void (Window::*set)(double);
};
const PlacementRow StoredPlacement[] = {
    {u"MainLeft"_s, 1000, &Window::left, &Window::setLeft},
    {u"MainTop"_s, 1000, &Window::top, &Window::setTop},
    {u"MainWidth"_s, 6500, &Window::width, &Window::setWidth},
    {u"MainHeight"_s, 6500, &Window::height, &Window::setHeight},
};

// Tried in this order when the configuration names no calculator.
const char *const UsualCalculators[] = {"gnome-calculator", "kcalc",    "galculator",
                                        "qalculate-gtk",    "mate-calc", "xcalc"};

// A configured command wins and is returned as it stands, without a check that it exists; a wrong
// one shows up only when it is started. Otherwise the first usual name found on the search path is
// taken: with only kcalc and xcalc installed, the answer is kcalc. An empty list means there is no
// calculator.
QStringList calculatorCommand() {
  QStringList command = texts::Config::current().calculator();
  if (!command.isEmpty()) return command;
  for (const char *name : UsualCalculators)
    if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty()) return {QString::fromLatin1(name)};
  return {};
}

}  // namespace

frmMain::frmMain()
    : Window({.caption = AppTitle,
              .clientWidth = 3495,
              .clientHeight = 1170,
              .border = Border::Sizable,
              .minButton = true,
              .maxButton = false,
              .showInTaskbar = true,
              .startPosition = StartPosition::Manual,
              .backColor = SystemColor::Desktop}) {}

void frmMain::createControls(Layout &layout) {
  //              member       name             idx left  top  width height caption         tag tab
  layout.add(sbStatusBar, {u"sbStatusBar"_s, -1, 0,    900, 3495, 270, {},               {}, 0});
  layout.add(Command1,    {u"Command1"_s,    -1, 120,  120, 1095, 375, u"終　　了"_s,     {}, 1});
  layout.add(Command2,    {u"Command2"_s,    -1, 1320, 120, 975,  375, u"電　　卓"_s,     {}, 2});
  layout.add(Command3,    {u"Command3"_s,    -1, 2400, 120, 975,  375, u"ブラウザ"_s,     {}, 3});
  layout.add(Command4,    {u"Command4"_s,    -1, 120,  600, 1095, 375, u"簡易メモ"_s,     {}, 4});
  layout.add(Command5,    {u"Command5"_s,    -1, 1320, 600, 975,  375, u"画　　像"_s,     {}, 5});
  layout.add(Command6,    {u"Command6"_s,    -1, 2400, 600, 975,  375, u"情　　報"_s,     {}, 6});

  //                      style                            text              min width  spring
  sbStatusBar->addPanel({StatusBar::PanelStyle::Text, u"ｽﾃｰﾀｽ"_s, 1440, true});
  sbStatusBar->addPanel({StatusBar::PanelStyle::Date, {}, 1440, false});
  sbStatusBar->addPanel({StatusBar::PanelStyle::Time, {}, 1440, false});
  sbStatusBar->setAccessibleName(u"ステータス バー"_s);

  connectHandler(Command1, &CommandButton::Click, &frmMain::Command1_Click);
  connectHandler(Command2, &CommandButton::Click, &frmMain::Command2_Click);
  connectHandler(Command3, &CommandButton::Click, &frmMain::Command3_Click);
  connectHandler(Command4, &CommandButton::Click, &frmMain::Command4_Click);
  connectHandler(Command5, &CommandButton::Click, &frmMain::Command5_Click);
  connectHandler(Command6, &CommandButton::Click, &frmMain::Command6_Click);
}

void frmMain::Form_Load() {
  Module1::ApplyResourceTexts(*this);
  // The four read together: a large store is read once.
  QList<std::pair<QString, QString>> keys;
  for (const PlacementRow &row : StoredPlacement) keys.append({row.key, singleToText(row.defaultValue)});
  const QStringList texts = GetSettings(AppTitle, Section, keys);
  for (qsizetype i = 0; i < texts.size(); ++i) {
    const PlacementRow &row = StoredPlacement[std::size_t(i)];
    const QString &text = texts[i];
    // A hand-edited text that is no number, or a size the window cannot take, gives way
    // to the default rather than stopping the launcher.
    try {
      (this->*row.set)(textToSingle(text));
    } catch (const Failure &) {
      (this->*row.set)(row.defaultValue);
    }
  }
  // Kept from a larger or a second screen, it could stand where nobody can reach it.
  keepTitleBarReachable();
}

// The cancel argument is left unnamed because this handler never refuses to close.
void frmMain::Form_Unload(std::int16_t &) {
  // Counts down from the last index, since an unload may shorten the list and the lower indexes
  // then stay valid. The test inside covers an unload that takes further windows with it: with
  // four windows i starts at 3, and if two of them go at once, 2 is skipped and 1 follows. Index 0
  // is left alone.
  const std::int16_t n = std::int16_t(Forms().count() - 1);
  for (std::int16_t i = n; i >= 1; --i)
    if (i < Forms().count()) Forms().at(i)->unload();
  // A minimized window's place and size are not worth restoring, so the values saved earlier stay
  // in force.
  if (windowState() == WindowState::Minimized) return;
  // The four texts in their order, written together: all of them, or the old store stays.
  QList<std::pair<QString, QString>> texts;
  // Narrowed to float because the store holds single-precision text, which Form_Load reads back
  // with textToSingle.
  for (const PlacementRow &row : StoredPlacement) texts.append({row.key, singleToText(float((this->*row.get)()))});
  try {
    SaveSettings(AppTitle, Section, texts);
  } catch (const Failure &failure) {
    // The failure is only reported; the window still closes.
    MsgBox(u"ウィンドウの位置と大きさを保存できませんでした。\n%1 に書き込めません。\n理由: %2"_s.arg(
               settingsFilePath(AppTitle), failure.description()),
           AppTitle);
  }
}

void frmMain::Command1_Click() { End(); }

void frmMain::Command2_Click() {
  const QStringList command = calculatorCommand();
  try {
    if (command.isEmpty()) throw Failure(err::FileNotFound, u"電卓が見つかりません"_s);
    Shell(command.first(), command.mid(1));
  } catch (const Failure &) {
    MsgBox(command.isEmpty() ? u"電卓が見つかりません。設定ファイル %1 の [Launcher] Calculator で電卓を指定してください。"_s.arg(
                                   texts::Config::userFilePath())
                             : u"電卓 %1 を起動できませんでした。"_s.arg(command.first()),
           AppTitle);
  }
}

void frmMain::Command3_Click() {
  auto *browser = new frmBrowser;
  // No pointer is kept here, so the window has to delete itself once it is unloaded.
  browser->setDeleteWhenUnloaded(true);
  // Must be set before show(), because the browser's Form_Load reads it to decide whether to
  // navigate at all.
  browser->StartingAddress = texts::Config::current().homePage();
  browser->show();
}

// These three block the launcher until they are closed, unlike the browser windows, of which
// several can be open beside it.
void frmMain::Command4_Click() { SharedInstance<Form2>().showModal(this); }
void frmMain::Command5_Click() { SharedInstance<Form3>().showModal(this); }
void frmMain::Command6_Click() { SharedInstance<Form1>().showModal(this); }
