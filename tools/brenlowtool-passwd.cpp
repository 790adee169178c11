// Sets the sign-in password: reads it twice without echo (once from standard input when
// that is not a terminal) and writes its Argon2id hash into the user's configuration.

#include "config/Config.h"
#include "toolkit/Failure.h"
#include "toolkit/files/BaseDirectories.h"
#include "toolkit/files/Files.h"
#include "toolkit/files/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sodium.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's modes while a prompt has echo off, for a signal that ends the tool there.
termios g_saved{};
volatile sig_atomic_t g_quiet = 0;
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void restoreAndEnd(int signal) {
  if (g_quiet) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, "\n", 1);
  // The handler was reset on entry: the signal ends the tool as it would have.
  ::raise(signal);
}

// One line from standard input; without echo when it is a terminal, which gets its echo back
// however the tool ends (Ctrl+C included).
bool readSecretLine(const char *prompt, std::string &line) {
  const bool terminal = isatty(STDIN_FILENO);
  if (terminal) {
    tcgetattr(STDIN_FILENO, &g_saved);
    struct sigaction action {};
    action.sa_handler = restoreAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : EndingSignals) {
      struct sigaction before {};
      if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
    termios quiet = g_saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    g_quiet = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    // Only now: what is typed once the prompt shows must not appear on the screen.
    std::fputs(prompt, stderr);
  }
  const bool ok = bool(std::getline(std::cin, line));
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    g_quiet = 0;
    std::fputs("\n", stderr);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return ok;
}

// The overwriting must come before clear(), which only resets the length. The compiler may not
// optimise sodium_memzero away.
void wipe(std::string &secret) {
  if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
  secret.clear();
}

int fail(const QString &message) {
  std::fprintf(stderr, "brenlowtool-passwd: %s\n", message.toLocal8Bit().constData());
  return 1;
}

}  // namespace

int main(int argc, char *argv[]) {
  toolkit::settleBaseDirectories();
  QCoreApplication app(argc, argv);
  if (sodium_init() < 0) return fail(QStringLiteral("libsodium を初期化できません。"));

  std::string first, second;
  if (!readSecretLine("新しいパスワード: ", first)) return fail(QStringLiteral("パスワードが入力されませんでした。"));
  if (first.empty()) return fail(QStringLiteral("空のパスワードは設定できません。"));
  if (const auto refusal = texts::Config::passwordRefusal(QByteArray::fromRawData(first.data(), qsizetype(first.size())))) {
    wipe(first);
    return fail(QStringLiteral("このパスワードはログオン画面で入力できないため、設定できません。パスワードは変更されていません。\n理由: %1")
                    .arg(*refusal));
  }
  if (isatty(STDIN_FILENO)) {
    if (!readSecretLine("もう一度入力してください: ", second) || second != first) {
      wipe(first);
      wipe(second);
      return fail(QStringLiteral("2 回の入力が一致しません。パスワードは変更されていません。"));
    }
  }
  char hash[crypto_pwhash_STRBYTES];
  const int hashed = crypto_pwhash_str(hash, first.data(), first.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE);
  wipe(first);
  wipe(second);
  if (hashed != 0) return fail(QStringLiteral("ハッシュを計算できません（メモリ不足）。"));

  const QString path = texts::Config::userFilePath();
  QByteArray old;
  try {
    if (const auto bytes = toolkit::readWholeFile(path)) old = *bytes;
  } catch (const toolkit::Failure &failure) {
    return fail(QStringLiteral("%1 を読めません。パスワードは変更されていません。\n理由: %2").arg(path, failure.description()));
  }
  toolkit::IniFile ini(old);
  ini.setValue(QStringLiteral("SignIn"), QStringLiteral("PasswordHash"), QString::fromLatin1(hash));
  QDir().mkpath(QFileInfo(path).absolutePath());
  try {
    // Only the user may read the hash: anyone who can could guess at it offline.
    toolkit::replaceFile(path, ini.bytes(),
                         {.permissionsAtMost = QFileDevice::ReadOwner | QFileDevice::WriteOwner});
  } catch (const toolkit::Failure &failure) {
    return fail(QStringLiteral("%1 に書き込めません。パスワードは変更されていません。\n理由: %2").arg(path, failure.description()));
  }
  std::fprintf(stderr, "パスワードを %s に設定しました。\n", path.toLocal8Bit().constData());
  return 0;
}
