#pragma once
// A hand-edited INI file as it stands: "key = value" lines under "[section]" headers,
// comments on lines of their own (";" or "#"). Section and key names match whatever their
// case; the last line of a key is the one that counts. Unlike QSettings it keeps a value's
// quotes, commas and semicolons, which commands and hashes need; a value wholly in double
// quotes loses just those two. Texts are UTF-8. Setting a value changes that one line and
// keeps every other byte as it was: comments in other encodings, a byte-order mark, each
// line's end (LF or CR LF; a new line takes the file's first). Shared by the configuration
// people edit and the settings store.

#include <QByteArray>
#include <QString>
#include <optional>

namespace toolkit {

class IniFile {
 public:
  explicit IniFile(const QByteArray &bytes = {});

  std::optional<QString> value(const QString &section, const QString &key) const;
  enum class Quotes {
    Always,    // so that other readers too take commas and semicolons as one value
    AsNeeded,  // only where the value would not read back as it is
  };
  void setValue(const QString &section, const QString &key, const QString &value, Quotes quotes = Quotes::Always);
  QByteArray bytes() const;

 private:
  struct Parsed;
  static Parsed parse(QByteArrayView line);
  // Each line's text (without its end) and where it starts and its end ends, in order.
  template <class Visit>
  void forEachLine(Visit &&visit) const;

  QByteArray bytes_;  // as read, with the values set since
};

}  // namespace toolkit
