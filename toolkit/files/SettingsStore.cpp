#include "toolkit/files/SettingsStore.h"

#include "toolkit/Failure.h"
#include "toolkit/files/Files.h"
#include "toolkit/files/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <charconv>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace toolkit {

QString settingsFilePath(const QString &application) {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QLatin1Char('/') + application + QLatin1Char('/') + application + QLatin1String(".ini");
}

// Read and written through our own INI grammar rather than QSettings: QSettings renames a
// store whose last bytes found no room on a full disk, and rewrites one it cannot parse with
// only the key it was given.
namespace {
IniFile readStore(const QString &path) {
  try {
    if (const auto bytes = readWholeFile(path)) return IniFile(*bytes);
  } catch (const Failure &) {
  }
  return IniFile();
}
}  // namespace

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultText) {
  return readStore(settingsFilePath(application)).value(section, key).value_or(defaultText);
}

QStringList GetSettings(const QString &application, const QString &section,
                        const QList<std::pair<QString, QString>> &keysAndDefaults) {
  const IniFile store = readStore(settingsFilePath(application));
  QStringList texts;
  for (const auto &[key, defaultText] : keysAndDefaults) texts.append(store.value(section, key).value_or(defaultText));
  return texts;
}

void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &text) {
  SaveSettings(application, section, {{key, text}});
}

void SaveSettings(const QString &application, const QString &section,
                  const QList<std::pair<QString, QString>> &keysAndTexts) {
  const QString path = settingsFilePath(application);
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    throw Failure(err::PathAccess, u"%1 のフォルダーを作れません"_s.arg(path));
  // A store that is there but cannot be read cannot be merged with: it stays as it is.
  std::optional<QByteArray> old;
  try {
    old = readWholeFile(path);
  } catch (const Failure &failure) {
    throw Failure(err::PathAccess, failure.description());
  }
  IniFile store(old.value_or(QByteArray()));
  for (const auto &[key, text] : keysAndTexts) {
    store.setValue(section, key, text, IniFile::Quotes::AsNeeded);
    if (store.value(section, key) != text)
      throw Failure(err::InvalidPropertyValue, u"保存できない文字を含んでいます: %1"_s.arg(key));
  }
  replaceFile(path, store.bytes());
}

QString singleToText(float value) {
  if (value == 0) value = 0;  // negative zero is written "0", as any whole number is
  char buffer[64];
  std::to_chars_result result;
  if (std::isfinite(value) && value == std::trunc(value)) {
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  } else {
    result = std::to_chars(buffer, buffer + sizeof buffer, value);
  }
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

float textToSingle(const QString &text) {
  const QByteArray bytes = text.trimmed().toLatin1();
  const char *begin = bytes.constData();
  const char *end = begin + bytes.size();
  // from_chars takes no plus sign; one sign, not two ("+-1000" is no number).
  if (begin != end && *begin == '+' && ++begin != end && *begin == '-')
    throw Failure(err::TypeMismatch, QStringLiteral(u"数値ではありません: %1").arg(text));
  float value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc::result_out_of_range)
    throw Failure(err::Overflow, QStringLiteral(u"数値が範囲外です: %1").arg(text));
  if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value) ||
      text.trimmed().toLatin1() != text.trimmed().toUtf8())
    throw Failure(err::TypeMismatch, QStringLiteral(u"数値ではありません: %1").arg(text));
  return value;
}

}  // namespace toolkit
