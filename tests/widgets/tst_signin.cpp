// Start-up and the sign-in window, driven as a user would: typing, Enter, Esc, the close box.

#include "app/Module1.h"
#include "config/Config.h"
#include "forms/frmMain.h"
#include "tests/support/Seams.h"
#include "tests/support/TestSupport.h"
#include "toolkit/files/SettingsStore.h"
#include "toolkit/running/System.h"
#include "toolkit/web/WebBrowserScripted.h"
#include "toolkit/window/Program.h"
#include "toolkit/window/Window.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Matched in two ways: runMain finds the sign-in window by this caption, and windowShowsTheLayout
// compares it with the title. If the window's caption changes, runMain aborts before a comparison
// can report it.
const QString ShownCaption = u"ﾛｸﾞｵﾝ"_s;
const QString BoxTitle = u"ﾛｸﾞｵﾝ・・・出来るかなぁ～？"_s;
const QString WrongPassword = u"ﾊﾟｽﾜｰﾄﾞが正しくありません。もう一度入力してください !"_s;

// Finds the child by object name, at any depth. An unknown name gives null, which the callers
// dereference unchecked.
QLineEdit *box(QWidget *window, const char *name) { return window->findChild<QLineEdit *>(QLatin1String(name)); }

// What the user does with the sign-in window.
using Act = std::function<void(QWidget *window)>;

// Runs Main while `user` acts on the sign-in window from inside its modal display.
void runMain(const Act &user) {
  // Queued before Main is called, because Main does not return while the modal window is up; the
  // timer fires once an event loop runs. The act is copied into the lambda, and qApp as context
  // keeps it on the GUI thread.
  QTimer::singleShot(0, qApp, [user] {
    QWidget *window = testsupport::waitForWindow(ShownCaption);
    if (!window) qFatal("no sign-in window");
    user(window);
  });
  // Returns after the act has left the window. A QVERIFY inside an act would return from the
  // lambda alone, so acts record what they see in locals and the tests check them after this call.
  Module1::Main();
}

// Adds to the text already in the box: setting focus this way selects nothing, so a caller that
// wants to replace the text clears the box first.
void typeInto(QWidget *window, const char *boxName, const QString &text) {
  QLineEdit *edit = box(window, boxName);
  edit->setFocus();
  QTest::keyClicks(edit, text);
}

// Runs Main while the user tries the shipped password, once, and then closes the window.
void tryTheShippedPassword(testsupport::BoxSeen &seen) {
  // The message box answer is arranged before Enter, since a modal box would hold up the key click
  // itself. The final close lets Main return after the refusal.
  runMain([&](QWidget *window) {
    typeInto(window, "txtPassword", u"opensesame"_s);
    testsupport::answerNextMessageBox(seen);
    QTest::keyClick(box(window, "txtPassword"), Qt::Key_Return);
    window->close();
  });
}

}  // namespace

// Lets a callable travel through a test data column, as addColumn and QFETCH need for Act. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Act)

class tst_SignIn : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Signing in warms the web engine: the scripted stand-in takes it, not the real one.
  void init();
  void cleanup();
  void refusals_data();
  void refusals();
  void enterInEitherBoxAccepts_data();
  void enterInEitherBoxAccepts();
  void enterPressesTheFocusedButton_data();
  void enterPressesTheFocusedButton();
  void waysOutEndTheProgram_data();
  void waysOutEndTheProgram();
  void windowShowsTheLayout();
  void userNameBoxShowsTheLogonName_data();
  void userNameBoxShowsTheLogonName();
  void withoutAUsableHashNobodyGetsIn_data();
  void withoutAUsableHashNobodyGetsIn();
  void unreadableConfigurationLetsNobodyIn_data();
  void unreadableConfigurationLetsNobodyIn();
  void passwordSetWhileTheWindowIsOpenCounts_data();
  void passwordSetWhileTheWindowIsOpenCounts();

 private:
  toolkit::ScriptedWebEngine engine_;
  const testsupport::ScopedWebEngine engineInPlace_{&engine_};
  std::unique_ptr<testsupport::ScratchHome> home_;
  std::optional<testsupport::ScopedConfig> config_;
};

void tst_SignIn::init() {
  home_ = std::make_unique<testsupport::ScratchHome>();
  home_->writeConfig(u"[SignIn]\nPasswordHash=\"%1\"\n"_s.arg(testsupport::hashOf(u"opensesame"_s)));
  config_.emplace();
}

void tst_SignIn::cleanup() {
  toolkit::End();
  Module1::Shutdown();
  config_.reset();
  home_.reset();
}

// Near misses of "opensesame", so that ignoring case, trimming blanks or comparing a prefix would
// each let a row in.
void tst_SignIn::refusals_data() {
  QTest::addColumn<QString>("typed");
  QTest::newRow("case differs") << "OpenSesame";
  QTest::newRow("leading blank") << " opensesame";
  QTest::newRow("trailing blank") << "opensesame ";
  QTest::newRow("empty") << "";
  QTest::newRow("prefix only") << "opensesam";
}

void tst_SignIn::refusals() {
  QFETCH(QString, typed);
  testsupport::BoxSeen seen;
  bool stillShown = false, focusInPassword = false;
  // QLineEdit reports -1 when nothing is selected, so a start of 0 proves a selection that begins
  // at the first character.
  int selectionStart = -1, selectionLength = -1;
  QString textAfter;
  runMain([&](QWidget *window) {
    typeInto(window, "txtPassword", typed);
    testsupport::answerNextMessageBox(seen);
    // Space presses the button directly, a different route from the Enter key that
    // enterInEitherBoxAccepts covers.
    QTest::keyClick(window->findChild<QPushButton *>(u"cmdOK"_s), Qt::Key_Space);
    QLineEdit *password = box(window, "txtPassword");
    stillShown = window->isVisible();
    // Asks the window for its own focus child, which does not depend on the window being the
    // active one.
    focusInPassword = window->focusWidget() == password;
    selectionStart = password->selectionStart();
    selectionLength = int(password->selectedText().size());
    // The next keystroke replaces the whole selected text.
    QTest::keyClicks(password, u"x"_s);
    // For "opensesam" the nine characters are selected, so typing leaves "x"; without the
    // selection it would be "opensesamx".
    textAfter = password->text();
    QTest::keyClick(password, Qt::Key_Escape);
  });
  QVERIFY(seen.shown);
  QCOMPARE(seen.text, WrongPassword);
  QCOMPARE(seen.title, BoxTitle);
  QVERIFY(stillShown);
  QVERIFY(focusInPassword);
  // An empty box cannot hold a selection, so its start stays -1; the length check still applies
  // and expects 0.
  if (!typed.isEmpty()) QCOMPARE(selectionStart, 0);
  QCOMPARE(selectionLength, int(typed.size()));
  QCOMPARE(textAfter, u"x"_s);
  QVERIFY(!Module1::MainFormInstance);
}

void tst_SignIn::enterInEitherBoxAccepts_data() {
  QTest::addColumn<QString>("enterIn");
  QTest::addColumn<QString>("userName");
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  // Held as flags, because a data row takes its type from the value streamed in, and a bare
  // Qt::KeypadModifier would not match the column.
  const Qt::KeyboardModifiers none, keypad(Qt::KeypadModifier);
  QTest::newRow("Enter in the password box") << "txtPassword" << QString() << Qt::Key_Return << none;
  QTest::newRow("keypad Enter in the password box") << "txtPassword" << QString() << Qt::Key_Enter << keypad;
  // The edited name shows that the password alone decides: a name other than the logon name still
  // signs in.
  QTest::newRow("Enter in the user-name box, name edited") << "txtUserName" << "someone else" << Qt::Key_Return << none;
  QTest::newRow("keypad Enter in the user-name box") << "txtUserName" << QString() << Qt::Key_Enter << keypad;
}

void tst_SignIn::enterInEitherBoxAccepts() {
  QFETCH(QString, enterIn);
  QFETCH(QString, userName);
  QFETCH(Qt::Key, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  bool leftByTheKey = false;
  runMain([&](QWidget *window) {
    // A null name means the box is left as the window filled it.
    if (!userName.isNull()) {
      box(window, "txtUserName")->clear();
      typeInto(window, "txtUserName", userName);
    }
    typeInto(window, "txtPassword", u"opensesame"_s);
    QLineEdit *edit = box(window, enterIn.toLatin1().constData());
    edit->setFocus();
    QTest::keyClick(edit, key, modifiers);
    // Read before the fallback close, so that a window closed by the test cannot pass for one
    // closed by the key. The close itself keeps Main from waiting forever.
    leftByTheKey = !window->isVisible();
    if (!leftByTheKey) window->close();
  });
  QVERIFY(leftByTheKey);
  QVERIFY(Module1::MainFormInstance);
  QVERIFY(Module1::MainFormInstance->isLoaded());
  QCOMPARE(Module1::MainFormInstance->frame()->windowTitle(), u"brenlowtool"_s);
  // Polled, since the launcher may become visible only after Main has returned.
  QTRY_VERIFY(Module1::MainFormInstance->frame()->isVisible());
  // The sign-in window is gone: the launcher is the only loaded window.
  QCOMPARE(toolkit::Forms().count(), 1);
  QCOMPARE(toolkit::Forms().first(), Module1::MainFormInstance.get());
}

void tst_SignIn::enterPressesTheFocusedButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("signedIn");
  const Qt::KeyboardModifiers none, keypad(Qt::KeypadModifier);
  QTest::newRow("Enter on a focused ｷｬﾝｾﾙ cancels") << "cmdCancel" << Qt::Key_Return << none << false;
  QTest::newRow("keypad Enter on a focused ｷｬﾝｾﾙ cancels") << "cmdCancel" << Qt::Key_Enter << keypad << false;
  QTest::newRow("Enter on a focused OK signs in") << "cmdOK" << Qt::Key_Return << none << true;
  QTest::newRow("keypad Enter on a focused OK signs in") << "cmdOK" << Qt::Key_Enter << keypad << true;
}

void tst_SignIn::enterPressesTheFocusedButton() {
  QFETCH(QString, button);
  QFETCH(Qt::Key, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, signedIn);
  QString focused;
  bool leftByTheKey = false;
  runMain([&](QWidget *window) {
    typeInto(window, "txtPassword", u"opensesame"_s);
    // Tab from the password box, as a user reaches a button; the keys go through the window.
    const auto focusName = [] {
      return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    // Six tabs at most, so a button that cannot take the focus ends the loop; the comparison of
    // the focused name then reports it.
    for (int tabs = 0; tabs < 6 && focusName() != button; ++tabs)
      QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    focused = focusName();
    // Sent to the window's handle, so it reaches whichever widget has the focus, as a real key
    // would. A click aimed at the button would prove nothing about focus.
    QTest::keyClick(window->windowHandle(), key, modifiers);
    leftByTheKey = !window->isVisible();
    if (!leftByTheKey) window->close();
  });
  QCOMPARE(focused, button);
  QVERIFY(leftByTheKey);
  QCOMPARE(bool(Module1::MainFormInstance), signedIn);
  // Cancelling ends the program and makes no launcher; signing in does the reverse.
  QCOMPARE(toolkit::Program::hasEnded(), !signedIn);
}

void tst_SignIn::waysOutEndTheProgram_data() {
  QTest::addColumn<Act>("leave");
  // Wrapped in Act because a lambda's own type would not match the column.
  QTest::newRow("Esc") << Act([](QWidget *window) { QTest::keyClick(box(window, "txtPassword"), Qt::Key_Escape); });
  QTest::newRow("cancel button")
      << Act([](QWidget *window) { window->findChild<QPushButton *>(u"cmdCancel"_s)->click(); });
  QTest::newRow("close box") << Act([](QWidget *window) { window->close(); });
}

void tst_SignIn::waysOutEndTheProgram() {
  QFETCH(Act, leave);
  runMain([&](QWidget *window) {
    // With the right password already typed, a way out that accepted the entry by mistake would
    // create the launcher and fail the checks.
    typeInto(window, "txtPassword", u"opensesame"_s);
    leave(window);
  });
  QVERIFY(!Module1::MainFormInstance);
  QVERIFY(toolkit::Program::hasEnded());
  QVERIFY(toolkit::Forms().isEmpty());
  // Leaving at sign-in must not write the program's settings file.
  QVERIFY(!QFile::exists(toolkit::settingsFilePath(u"brenlowtool"_s)));
}

void tst_SignIn::windowShowsTheLayout() {
  QString caption, userName, ok, cancel, shownPassword, readPassword;
  bool passwordHidden = false, readAsPassword = false, imeOff = false, focusInPassword = false, fixed = false;
  runMain([&](QWidget *window) {
    caption = window->windowTitle();
    userName = box(window, "txtUserName")->text();
    QLineEdit *password = box(window, "txtPassword");
    passwordHidden = password->echoMode() == QLineEdit::Password;
    QTest::keyClicks(password, u"secret"_s);
    shownPassword = password->displayText();
    // Qt creates and owns this interface, so it is not deleted here.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(password);
    readPassword = reader->text(QAccessible::Value);
    readAsPassword = reader->state().passwordEdit;
    imeOff = !box(window, "txtPassword")->testAttribute(Qt::WA_InputMethodEnabled);
    focusInPassword = window->focusWidget() == box(window, "txtPassword");
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    fixed = window->minimumSize() == window->maximumSize();
    ok = window->findChild<QPushButton *>(u"cmdOK"_s)->text();
    cancel = window->findChild<QPushButton *>(u"cmdCancel"_s)->text();
    window->findChild<QPushButton *>(u"cmdCancel"_s)->click();
  });
  QCOMPARE(caption, ShownCaption);
  QCOMPARE(userName, toolkit::logonName());
  // Without this, an empty box would match an empty logon name and the comparison above would
  // prove nothing.
  QVERIFY(!userName.isEmpty());
  QVERIFY(passwordHidden);
  // Masked with the layout's "*"; a screen reader reads the mask, never the password.
  QCOMPARE(shownPassword, u"******"_s);
  QVERIFY(readAsPassword);
  QVERIFY2(!readPassword.contains(u"secret"_s), qPrintable(readPassword));
  QVERIFY(imeOff);
  QVERIFY(focusInPassword);
  QVERIFY(fixed);
  QCOMPARE(ok, u"OK"_s);
  QCOMPARE(cancel, u"ｷｬﾝｾﾙ"_s);
}

void tst_SignIn::userNameBoxShowsTheLogonName_data() {
  QTest::addColumn<QString>("logonName");
  QTest::addColumn<QString>("shown");
  QTest::newRow("a logon name") << u"someone"_s << u"someone"_s;
  QTest::newRow("a Japanese logon name") << u"山田太郎"_s << u"山田太郎"_s;
  QTest::newRow("no logon name leaves the box empty") << QString() << QString();
  // The request's buffer holds 255 characters, the terminating zero included.
  QTest::newRow("a name of 254 characters fits") << u"n"_s.repeated(254) << u"n"_s.repeated(254);
  // 255 characters and the terminating zero need 256 places, one too many; the name is then
  // dropped whole, not cut short.
  QTest::newRow("a longer name leaves the box empty") << u"n"_s.repeated(255) << QString();
}

void tst_SignIn::userNameBoxShowsTheLogonName() {
  QFETCH(QString, logonName);
  QFETCH(QString, shown);
  const testsupport::ScopedLogonName name(logonName);
  QString userName = u"not read"_s;
  runMain([&](QWidget *window) {
    userName = box(window, "txtUserName")->text();
    // Whatever the box shows, the sign-in goes on as usual.
    typeInto(window, "txtPassword", u"opensesame"_s);
    QTest::keyClick(box(window, "txtPassword"), Qt::Key_Return);
    if (window->isVisible()) window->close();
  });
  QCOMPARE(userName, shown);
  QVERIFY(Module1::MainFormInstance);
}

void tst_SignIn::withoutAUsableHashNobodyGetsIn_data() {
  QTest::addColumn<QString>("config");
  QTest::newRow("empty hash") << "[SignIn]\nPasswordHash=\n";
  QTest::newRow("corrupt hash") << "[SignIn]\nPasswordHash=$argon2id$v=19$garbage\n";
  // The stored text equals the typed password, so falling back to a plain comparison would let
  // this row in.
  QTest::newRow("plain text instead of a hash") << "[SignIn]\nPasswordHash=opensesame\n";
}

void tst_SignIn::withoutAUsableHashNobodyGetsIn() {
  QFETCH(QString, config);
  home_->writeConfig(config);
  const testsupport::ScopedConfig asWritten;
  testsupport::BoxSeen seen;
  tryTheShippedPassword(seen);
  QVERIFY(seen.shown);
  QVERIFY(seen.text.contains(texts::Config::userFilePath()));
  QCOMPARE(seen.title, BoxTitle);
  QVERIFY(!Module1::MainFormInstance);
}

void tst_SignIn::unreadableConfigurationLetsNobodyIn_data() { testsupport::addUnreadableRows(); }

void tst_SignIn::unreadableConfigurationLetsNobodyIn() {
  QFETCH(testsupport::Unreadable, entry);
  const QString path = texts::Config::userFilePath();
  QFile::remove(path);
  testsupport::letOthersIn({home_->configHome(), QFileInfo(path).path()});
  entry.put(path);
  // The shipped password, which the user's own file would have replaced.
  testsupport::BoxSeen seen;
  {
    const testsupport::AsOrdinaryUser user;
    tryTheShippedPassword(seen);
  }
  QVERIFY(!Module1::MainFormInstance);
  QVERIFY(seen.shown);
  QCOMPARE(seen.title, BoxTitle);
  // It names the file and why, and does not blame the typing.
  QVERIFY2(seen.text.contains(path) && seen.text.contains(entry.reason), qPrintable(seen.text));
  QVERIFY(!seen.text.contains(WrongPassword));
}

void tst_SignIn::passwordSetWhileTheWindowIsOpenCounts_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("the new password gets in") << u"n3w secret"_s << true;
  QTest::newRow("the old one no longer does") << u"opensesame"_s << false;
}

void tst_SignIn::passwordSetWhileTheWindowIsOpenCounts() {
  QFETCH(QString, typed);
  QFETCH(bool, accepted);
  testsupport::BoxSeen seen;
  runMain([&](QWidget *window) {
    // What the password tool writes, after the window has read the old file.
    home_->writeConfig(u"[SignIn]\nPasswordHash=\"%1\"\n"_s.arg(testsupport::hashOf(u"n3w secret"_s)));
    typeInto(window, "txtPassword", typed);
    testsupport::answerNextMessageBox(seen);
    QTest::keyClick(box(window, "txtPassword"), Qt::Key_Return);
    if (window->isVisible()) window->close();
  });
  QCOMPARE(bool(Module1::MainFormInstance), accepted);
  QCOMPARE(seen.shown, !accepted);
  if (!accepted) QCOMPARE(seen.text, WrongPassword);
}

// Creates the QApplication that the widgets need. The moc include below is required because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_SignIn)
#include "tst_signin.moc"
