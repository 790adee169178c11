#pragma once
// A hand-edited INI file as it stands: "key = value" lines under "[section]" headers,
// comments on lines of their own (";" or "#"). Section and key names match whatever their
// case; the last line of a key is the one that counts. Unlike QSettings it keeps a value's
// quotes, commas and semicolons, which commands and hashes need; a value wholly in double
// quotes loses just those two. A byte-order mark before the first line is no part of it.
// Setting a value changes that one line and keeps every other line as it was, comments
// included. Shared by the configuration people edit and the settings store.

#include <QString>
#include <QStringList>
#include <optional>

namespace toolkit {

class IniFile {
 public:
  explicit IniFile(const QString &text = {});

  std::optional<QString> value(const QString &section, const QString &key) const;
  enum class Quotes {
    Always,    // so that other readers too take commas and semicolons as one value
    AsNeeded,  // only where the value would not read back as it is
  };
  void setValue(const QString &section, const QString &key, const QString &value, Quotes quotes = Quotes::Always);
  QString text() const;

 private:
  struct Line {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    QString name;   // the section's or the key's, lowercased
    QString value;  // an entry's, as read
  };
  static Line parse(const QString &line);

  QStringList lines_;
};

}  // namespace toolkit
