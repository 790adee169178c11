#include "forms/frmLogin.h"

#include "config/ApplyResourceTexts.h"
#include "config/Config.h"
#include "toolkit/controls/Colors.h"
#include "toolkit/controls/Layout.h"
#include "toolkit/running/Busy.h"
#include "toolkit/running/System.h"

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {
const QString LayoutCaption = QStringLiteral(u"ﾛｸﾞｵﾝ・・・出来るかなぁ～？");
const QString WrongPassword = QStringLiteral(u"ﾊﾟｽﾜｰﾄﾞが正しくありません。もう一度入力してください !");
const QString NoPasswordConfigured = QStringLiteral(
    u"ﾊﾟｽﾜｰﾄﾞが設定されていないため、ﾛｸﾞｵﾝできません。\n"
    u"設定ファイル %1 の [SignIn] PasswordHash を brenlowtool-passwd で設定してください。");
const QString UnreadableConfig = QStringLiteral(
    u"設定ファイル %1 を読めないため、ﾛｸﾞｵﾝできません。\n理由: %2\n"
    u"ファイルの種類と読み取りの権限を確かめてください。");

// Why a refused password was refused.
QString refusal(const texts::Config &config) {
  // Tested first, since a file that cannot be read says nothing about whether a hash was set in
  // it. The two-argument arg() fills both places in one pass, so a percent sign in the file name
  // is not taken for a placeholder.
  if (const auto unreadable = config.unreadableUserFile()) return UnreadableConfig.arg(unreadable->file, unreadable->reason);
  // Without a usable hash nobody gets in; say where it is set instead of blaming the typing.
  if (!config.hasPasswordHash()) return NoPasswordConfigured.arg(texts::Config::userFilePath());
  return WrongPassword;
}
}  // namespace

frmLogin::frmLogin()
    : Window({.caption = LayoutCaption,
              .tag = QStringLiteral("1000"),
              .clientWidth = 3750,
              .clientHeight = 1590,
              .border = Border::FixedDialog,
              .minButton = false,
              .maxButton = false,
              .showInTaskbar = false,
              .startPosition = StartPosition::CenterScreen,
              .backColor = SystemColor::Desktop}) {}

void frmLogin::createControls(Layout &layout) {
  //              member          name           idx  left  top   width  height caption                       tag     tab
  layout.add(lblLabels[1], {u"lblLabels"_s,  1, 105,  540, 1080, 248, u"ﾊﾟｽﾜｰﾄﾞ(&P):"_s, u"1002"_s, 0});
  layout.add(txtPassword,  {u"txtPassword"_s, -1, 1305, 525, 2325, 270, {},                {},         1});
  layout.add(lblLabels[0], {u"lblLabels"_s,  0, 105,  150, 1080, 248, u"ﾕｰｻﾞｰ名(&U):"_s,  u"1001"_s, 2});
  layout.add(txtUserName,  {u"txtUserName"_s, -1, 1305, 135, 2325, 270, {},                {},         3});
  layout.add(cmdOK,        {u"cmdOK"_s,      -1, 495, 1020, 1140, 360, u"OK"_s,           u"1003"_s, 4});
  layout.add(cmdCancel,    {u"cmdCancel"_s,  -1, 2100, 1020, 1140, 360, u"ｷｬﾝｾﾙ"_s,        u"1004"_s, 5});

  for (Label *label : lblLabels) {
    label->setBackColor(SystemColor::Desktop);
    label->setForeColor(SystemColor::HighlightText);
  }
  txtPassword->setPasswordChar(u'*');
  txtPassword->setImeEnabled(false);
  cmdOK->setDefault(true);
  cmdCancel->setCancel(true);
  connectHandler(cmdOK, &CommandButton::Click, &frmLogin::cmdOK_Click);
  connectHandler(cmdCancel, &CommandButton::Click, &frmLogin::cmdCancel_Click);
}

void frmLogin::Form_Load() {
  Module1::ApplyResourceTexts(*this);
  // The call gets 255 blanks to write into, and length goes in as the room available and comes
  // back as the result's length. The name ends at the first NUL, or at length if there is none.
  // For "ann" plus a NUL with length 4, end is 3 and the smaller of 3 and 4 keeps "ann". A length
  // of 0 gives an empty box.
  QString buffer(255, u' ');
  std::int32_t length = std::int32_t(buffer.size());
  GetUserName(buffer, length);
  if (length > 0) {
    const qsizetype end = buffer.indexOf(QChar(u'\0'));
    txtUserName->setText(buffer.left(std::min<qsizetype>(end < 0 ? length : end, length)));
  } else {
    txtUserName->setText(QString());
  }
}

void frmLogin::cmdOK_Click() {
  // The file as it is now: a password set while the window was open counts.
  texts::Config::setCurrent(texts::Config::load());
  const texts::Config &config = texts::Config::current();
  const QString typed = txtPassword->text();
  // The check takes a moment of work: the windows keep painting meanwhile.
  if (runAside([&config, &typed] { return config.passwordMatches(typed); })) {
    OK = -1;
    hide();
    return;
  }
  MsgBox(refusal(config), LayoutCaption);
  txtPassword->setFocus();
  txtPassword->setSelStart(0);
  txtPassword->setSelLength(int(txtPassword->text().size()));
}

void frmLogin::cmdCancel_Click() {
  // Written even though the field starts at 0: if the window is shown again after an accepted
  // password, the old -1 must not survive a cancel.
  OK = 0;
  hide();
}
