#include "tests/support/ScriptedChooser.h"

namespace testsupport {

std::optional<QString> ScriptedChooser::choose(const Request &request) {
  script_.requests.append(request);
  if (script_.answers.empty()) {
    ++script_.unexpected;
    return std::nullopt;
  }
  // Taken apart, since copying an optional QString here trips GCC 12's maybe-uninitialized check.
  const bool chosen = script_.answers.front().has_value();
  const QString path = script_.answers.front().value_or(QString());
  script_.answers.pop_front();
  if (!chosen) return std::nullopt;
  return path;
}

}  // namespace testsupport
