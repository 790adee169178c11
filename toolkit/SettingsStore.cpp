#include "toolkit/SettingsStore.h"

#include "toolkit/Failure.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <charconv>
#include <cmath>
#include <limits>

namespace toolkit {

QString settingsFilePath(const QString &application) {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QLatin1Char('/') + application + QLatin1Char('/') + application + QLatin1String(".ini");
}

namespace {
QString settingsKey(const QString &section, const QString &key) {
  return section + QLatin1Char('/') + key;
}
}  // namespace

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultText) {
  const QSettings settings(settingsFilePath(application), QSettings::IniFormat);
  const QVariant value = settings.value(settingsKey(section, key));
  if (!value.isValid()) return defaultText;
  // A hand-edited value with commas reads back as a list; take it as the text it was.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
  return value.toString();
}

void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &text) {
  const QString path = settingsFilePath(application);
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    throw Failure(err::PathAccess, QStringLiteral("cannot create the folder of %1").arg(path));
  QSettings settings(path, QSettings::IniFormat);
  settings.setValue(settingsKey(section, key), text);
  settings.sync();
  if (settings.status() != QSettings::NoError)
    throw Failure(err::PathAccess, QStringLiteral("cannot write %1").arg(path));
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
    throw Failure(err::TypeMismatch, QStringLiteral("not a number: %1").arg(text));
  float value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc::result_out_of_range)
    throw Failure(err::Overflow, QStringLiteral("number out of range: %1").arg(text));
  if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value) ||
      text.trimmed().toLatin1() != text.trimmed().toUtf8())
    throw Failure(err::TypeMismatch, QStringLiteral("not a number: %1").arg(text));
  return value;
}

}  // namespace toolkit
