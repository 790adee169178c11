#include "toolkit/window/FailureBoundary.h"

#include "toolkit/Failure.h"
#include "toolkit/running/System.h"

#include <QtGlobal>
#include <new>

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

// What went wrong, for the user, and the error number where the toolkit gave one.
struct Reason {
  QString text;
  int number = 0;
};

Reason reasonOf(const std::exception_ptr &failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Failure &toolkitFailure) {
    return {toolkitFailure.description(), toolkitFailure.number()};
  } catch (const std::bad_alloc &) {
    return {u"メモリが足りません"_s, err::OutOfMemory};
  } catch (const std::exception &other) {
    return {u"プログラム内部のエラーです（%1）"_s.arg(QString::fromLocal8Bit(other.what()))};
  } catch (...) {
    return {u"プログラム内部のエラーです"_s};
  }
}

}  // namespace

void reportEscapedFailure(const std::exception_ptr &failure, const QString &title) {
  const Reason reason = reasonOf(failure);
  qWarning("A handler failed (%d): %s", reason.number, qUtf8Printable(reason.text));
  QString prompt = u"処理を最後まで続けられなかったため、途中で止めました。\n\n理由: %1"_s.arg(reason.text);
  if (reason.number != 0) prompt += u"\nエラー番号: %1"_s.arg(reason.number);
  MsgBox(prompt, title);
}

}  // namespace toolkit
