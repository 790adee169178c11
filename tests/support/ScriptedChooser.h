#pragma once
// Stands in for the file dialogs: answers each request from a list the test wrote, and
// keeps every request for the test to read.

#include "toolkit/controls/CommonDialog.h"

#include <QList>
#include <QString>
#include <deque>
#include <optional>

namespace testsupport {

// The answers still to give (a path, or nothing for a cancel) and what was asked so far.
struct DialogScript {
  std::deque<std::optional<QString>> answers;
  QList<toolkit::FileChooser::Request> requests;
  int unexpected = 0;  // requests that came when no answer was left; each was cancelled
};

class ScriptedChooser : public toolkit::FileChooser {
 public:
  explicit ScriptedChooser(DialogScript &script) : script_(script) {}
  std::optional<QString> choose(const Request &request) override;

 private:
  DialogScript &script_;
};

}  // namespace testsupport
