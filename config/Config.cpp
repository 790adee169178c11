#include "config/Config.h"

#include "toolkit/Failure.h"
#include "toolkit/files/Files.h"
#include "toolkit/files/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUrl>
#include <optional>
#include <sodium.h>

using namespace Qt::StringLiterals;

namespace texts {

namespace {

std::optional<Config> &slot() {
  static std::optional<Config> config;
  return config;
}

using toolkit::IniFile;

// One value from the first file that has the key.
class Sources {
 public:
  Sources() {
    for (const QString &path : {Config::userFilePath(), Config::shippedFilePath()}) {
      if (path.isEmpty()) continue;
      try {
        if (const auto bytes = toolkit::readWholeFile(path)) files_.push_back({path, IniFile(*bytes)});
      } catch (const toolkit::Failure &failure) {
        if (path == Config::userFilePath()) unreadable_ = Config::Unreadable{path, failure.description()};
      }
    }
  }

  const std::optional<Config::Unreadable> &unreadable() const { return unreadable_; }

  struct Found {
    QString text;
    QString file;
  };

  std::optional<Found> value(const QString &section, const QString &key) const {
    for (const auto &[path, ini] : files_)
      if (const auto text = ini.value(section, key)) return Found{*text, path};
    return std::nullopt;
  }

  QString address(const QString &section, const QString &key) const {
    const auto found = value(section, key);
    if (!found || found->text.isEmpty()) return {};
    const QUrl url(found->text);
    if (url.isValid() && url.scheme().size() > 1) return found->text;
    QString path = found->text;
    if (path.startsWith(QLatin1String("~/"))) path = QDir::homePath() + path.mid(1);
    return QUrl::fromLocalFile(QFileInfo(QFileInfo(found->file).dir(), path).absoluteFilePath())
        .toString();
  }

 private:
  std::vector<std::pair<QString, IniFile>> files_;
  std::optional<Config::Unreadable> unreadable_;
};

}  // namespace

QString Config::userFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QLatin1String("/brenlowtool/config.ini");
}

QString Config::shippedFilePath() {
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString &candidate : {dir + QLatin1String("/config.ini"),
                                   dir + QLatin1String("/../share/brenlowtool/config.ini")})
    if (QFileInfo::exists(candidate)) return QFileInfo(candidate).canonicalFilePath();
  return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                QStringLiteral("brenlowtool/config.ini"));
}

Config Config::load() {
  const Sources sources;
  Config config;
  config.unreadable_ = sources.unreadable();
  if (const auto hash = sources.value(u"SignIn"_s, u"PasswordHash"_s)) config.passwordHash_ = hash->text;
  config.homePage_ = sources.address(u"Launcher"_s, u"HomePage"_s);
  config.userHomePage_ = sources.address(u"Browser"_s, u"UserHomePage"_s);
  config.searchPage_ = sources.address(u"Browser"_s, u"SearchPage"_s);
  if (const auto calculator = sources.value(u"Launcher"_s, u"Calculator"_s))
    config.calculator_ = QProcess::splitCommand(calculator->text);
  if (const auto warmUp = sources.value(u"Browser"_s, u"WarmUp"_s))
    config.warmUp_ = !QStringList{u"false"_s, u"no"_s, u"off"_s, u"0"_s}.contains(warmUp->text.trimmed().toLower());
  return config;
}

const Config &Config::current() {
  if (!slot()) slot() = load();
  return *slot();
}

void Config::setCurrent(const Config &config) { slot() = config; }

bool Config::hasPasswordHash() const {
  if (unreadable_ || !passwordHash_.startsWith(QLatin1String("$argon2id$")) ||
      passwordHash_.size() >= crypto_pwhash_STRBYTES || sodium_init() < 0)
    return false;
  // -1 means the text is no well-formed hash string at all.
  return crypto_pwhash_str_needs_rehash(passwordHash_.toLatin1().constData(), crypto_pwhash_OPSLIMIT_MIN,
                                        crypto_pwhash_MEMLIMIT_MIN) != -1;
}

bool Config::passwordMatches(const QString &password) const {
  if (!hasPasswordHash() || sodium_init() < 0) return false;
  const QByteArray hash = passwordHash_.toLatin1();
  QByteArray typed = password.toUtf8();
  const bool match = crypto_pwhash_str_verify(hash.constData(), typed.constData(),
                                              std::size_t(typed.size())) == 0;
  sodium_memzero(typed.data(), std::size_t(typed.size()));
  return match;
}

std::optional<QString> Config::passwordRefusal(const QByteArray &password) {
  // The window compares the UTF-8 of what was typed: other bytes could never match.
  QString text = QString::fromUtf8(password);
  QByteArray again = text.toUtf8();
  const auto wiped = qScopeGuard([&text, &again] {
    sodium_memzero(text.data(), std::size_t(text.size()) * sizeof(QChar));
    sodium_memzero(again.data(), std::size_t(again.size()));
  });
  if (again != password)
    return u"UTF-8 の文字として読めないバイトが含まれています（Latin-1 など、ほかの文字コードで入力されていませんか）。"_s;
  for (const QChar c : text)
    if (c.category() == QChar::Other_Control)
      return u"制御文字（U+%1）が含まれています。"_s.arg(int(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
  if (text.size() > PasswordMaxLength)
    return u"長すぎます（%1 文字。ログオン画面に入力できるのは %2 文字までです）。"_s.arg(text.size()).arg(PasswordMaxLength);
  return std::nullopt;
}

}  // namespace texts
