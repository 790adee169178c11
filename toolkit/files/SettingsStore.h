#pragma once
// The per-user settings store: texts addressed by application, section and key, kept in
// $XDG_CONFIG_HOME/<application>/<application>.ini. Plus the number <-> text conversions
// the stored placement uses.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace toolkit {

// The stored text, or defaultText when the key is absent (or the store unreadable).
QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultText = QString());
// Several keys of one section, each with its default, from one reading of the store.
QStringList GetSettings(const QString &application, const QString &section,
                        const QList<std::pair<QString, QString>> &keysAndDefaults);
// Writes atomically; fails (error 75) when the store cannot be written, leaving the old file.
void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &text);
// Writes several keys of one section in one go: all of them, or (failing as above) none. A
// store that does not read as INI is no failure: its lines stay, and the keys are written.
void SaveSettings(const QString &application, const QString &section,
                  const QList<std::pair<QString, QString>> &keysAndTexts);
QString settingsFilePath(const QString &application);

// The shortest text that reads back to exactly this number; whole numbers as plain digits.
QString singleToText(float value);
// Reads a number text (blanks around allowed); fails on anything else or out of range.
float textToSingle(const QString &text);

}  // namespace toolkit
