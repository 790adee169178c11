#pragma once
// The configuration people edit: the sign-in password hash, the maker's home page, the
// calculator, the browser's home and search pages. The user's file
// ($XDG_CONFIG_HOME/brenlowtool/config.ini) wins key by key over the shipped one beside
// the program; the program never rewrites either. A user's file that is there but cannot be
// read lets nobody sign in: the shipped password must not stand in for the user's own.

#include <QString>
#include <QStringList>
#include <optional>

namespace texts {

class Config {
 public:
  // Reads both files now; missing files count as empty.
  static Config load();
  // The configuration read at start-up (loaded on first use).
  static const Config &current();
  static void setCurrent(const Config &config);

  static QString userFilePath();
  static QString shippedFilePath();

  // The user's file when it is there but cannot be read (unreadable, a folder, a dangling
  // or looping link), with the reason.
  struct Unreadable {
    QString file;
    QString reason;
  };
  std::optional<Unreadable> unreadableUserFile() const { return unreadable_; }

  // Whether a usable Argon2id hash is configured; never with an unreadable user file.
  bool hasPasswordHash() const;
  // Exact, case-sensitive, untrimmed comparison through the hash; false without a usable hash.
  // Takes about 0.2 s of work.
  bool passwordMatches(const QString &password) const;

  // Why the sign-in window could never type a password of these bytes (not UTF-8, control
  // characters, longer than its box takes), in Japanese; nothing when it could.
  static std::optional<QString> passwordRefusal(const QByteArray &password);
  // What the sign-in box takes (a single-line text box's limit), in UTF-16 units.
  static constexpr qsizetype PasswordMaxLength = 32767;

  // Addresses; a relative path in a file stands for a file beside that file.
  QString homePage() const { return homePage_; }
  QString userHomePage() const { return userHomePage_; }
  QString searchPage() const { return searchPage_; }
  // Program and arguments; empty when not configured (the launcher then picks one).
  QStringList calculator() const { return calculator_; }
  // Whether the web engine starts while the launcher is idle ([Browser] WarmUp; on unless
  // the file says false, no, off or 0).
  bool warmUp() const { return warmUp_; }

 private:
  QString passwordHash_;
  QString homePage_;
  QString userHomePage_;
  QString searchPage_;
  QStringList calculator_;
  bool warmUp_ = true;
  std::optional<Unreadable> unreadable_;
};

}  // namespace texts
