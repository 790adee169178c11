#include "texts/Config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>
#include <optional>
#include <sodium.h>

namespace texts {

namespace {

std::optional<Config> &slot() {
  static std::optional<Config> config;
  return config;
}

// Reads a hand-edited INI file as it stands: "key = value" lines under "[section]" headers,
// comments on lines of their own (";" or "#"). Unlike QSettings it keeps a value's quotes,
// commas and semicolons, which commands and hashes need; a value wholly in double quotes
// loses just those two.
QHash<QString, QString> readIni(const QString &path) {
  QHash<QString, QString> values;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return values;
  QString section;
  for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      section = line.mid(1, line.size() - 2).trimmed().toLower();
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0) continue;
    QString value = line.mid(equals + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')) &&
        value.count(QLatin1Char('"')) == 2)
      value = value.mid(1, value.size() - 2);
    values.insert(section + QLatin1Char('/') + line.left(equals).trimmed().toLower(), value);
  }
  return values;
}

// One value from the first file that has the key.
class Sources {
 public:
  Sources() {
    for (const QString &path : {Config::userFilePath(), Config::shippedFilePath()})
      if (!path.isEmpty() && QFileInfo::exists(path)) files_.push_back({path, readIni(path)});
  }

  struct Found {
    QString text;
    QString file;
  };

  std::optional<Found> value(const QString &key) const {
    for (const auto &[path, values] : files_) {
      const auto it = values.constFind(key.toLower());
      if (it != values.constEnd()) return Found{*it, path};
    }
    return std::nullopt;
  }

  QString address(const QString &key) const {
    const auto found = value(key);
    if (!found || found->text.isEmpty()) return {};
    const QUrl url(found->text);
    if (url.isValid() && url.scheme().size() > 1) return found->text;
    QString path = found->text;
    if (path.startsWith(QLatin1String("~/"))) path = QDir::homePath() + path.mid(1);
    return QUrl::fromLocalFile(QFileInfo(QFileInfo(found->file).dir(), path).absoluteFilePath())
        .toString();
  }

 private:
  std::vector<std::pair<QString, QHash<QString, QString>>> files_;
};

}  // namespace

QString Config::userFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QLatin1String("/brenlowtool/config.ini");
}

QString Config::shippedFilePath() {
  const QString dir = QCoreApplication::applicationDirPath();
  // Canonical, so that relative addresses resolve beside the real file even when it is reached
  // through a link.
  for (const QString &candidate : {dir + QLatin1String("/config.ini"),
                                   dir + QLatin1String("/../share/brenlowtool/config.ini")})
    if (QFileInfo::exists(candidate)) return QFileInfo(candidate).canonicalFilePath();
  return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                QStringLiteral("brenlowtool/config.ini"));
}

Config Config::load() {
  const Sources sources;
  Config config;
  if (const auto hash = sources.value(QStringLiteral("SignIn/PasswordHash"))) config.passwordHash_ = hash->text;
  config.homePage_ = sources.address(QStringLiteral("Launcher/HomePage"));
  config.userHomePage_ = sources.address(QStringLiteral("Browser/UserHomePage"));
  config.searchPage_ = sources.address(QStringLiteral("Browser/SearchPage"));
  if (const auto calculator = sources.value(QStringLiteral("Launcher/Calculator")))
    config.calculator_ = QProcess::splitCommand(calculator->text);
  return config;
}

const Config &Config::current() {
  if (!slot()) slot() = load();
  return *slot();
}

void Config::setCurrent(const Config &config) { slot() = config; }

bool Config::hasPasswordHash() const {
  if (!passwordHash_.startsWith(QLatin1String("$argon2id$")) ||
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
  // Wiped after the check and before the buffer is freed; sodium_memzero is not optimised away as
  // a plain memset could be.
  sodium_memzero(typed.data(), std::size_t(typed.size()));
  return match;
}

QString withIniValue(const QString &text, const QString &section, const QString &key,
                     const QString &value) {
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  const QString header = QLatin1Char('[') + section + QLatin1Char(']');
  const QRegularExpression keyLine(QLatin1Char('^') + QRegularExpression::escape(key) +
                                   QLatin1String("\\s*="));
  // Quoted, so that the commas of the value stay one value.
  const QString entry = key + QLatin1String("=\"") + value + QLatin1Char('"');
  qsizetype sectionAt = -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString trimmed = lines[i].trimmed();
    if (trimmed.startsWith(QLatin1Char('['))) {
      if (sectionAt >= 0) {  // the section ends without the key: add it there
        lines.insert(i, entry);
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
      }
      if (trimmed.compare(header, Qt::CaseInsensitive) == 0) sectionAt = i;
    } else if (sectionAt >= 0 && keyLine.match(trimmed).hasMatch()) {
      lines[i] = entry;
      return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
  }
  if (sectionAt < 0) {
    if (!lines.isEmpty()) lines.append(QString());
    lines.append(header);
  }
  lines.append(entry);
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace texts
