#pragma once
// The toolkit's one failure type: every refused call throws it with an error number. The
// description is in Japanese: one that no handler takes is shown to the user as it stands.

#include <QString>
#include <stdexcept>

namespace toolkit {

// Error numbers the program relies on, in the toolkit's traditional numbering.
namespace err {
constexpr int Overflow = 6;             // a number outside its type's range
constexpr int OutOfMemory = 7;          // a picture too large to decode
constexpr int Stopped = 18;             // long work stopped early (the program is ending)
constexpr int TypeMismatch = 13;        // a text that is not a number
constexpr int FileNotFound = 53;        // no such file or program
constexpr int PermissionDenied = 70;    // a file the user may not read or write
constexpr int PathAccess = 75;          // a file or store that cannot be written
constexpr int ResourceNotFound = 326;   // no string-table entry with that number
constexpr int InvalidPropertyValue = 380;
constexpr int NoSuchProperty = 438;     // the object has no such property or method
constexpr int InvalidPicture = 481;
constexpr int Automation = 440;         // the web control refused the call
constexpr int DialogCancelled = 32755;  // the file dialog was cancelled
}  // namespace err

class Failure : public std::runtime_error {
 public:
  Failure(int number, const QString &description)
      : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

  int number() const noexcept { return number_; }
  const QString &description() const noexcept { return description_; }

 private:
  int number_;
  QString description_;
};

}  // namespace toolkit
