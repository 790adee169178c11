#include "tests/support/WebEngineRun.h"

#include <QFile>
#include <unistd.h>

namespace testsupport {

WebEngineEnvironment::WebEngineEnvironment() {
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  qputenv("QT_QUICK_BACKEND", "software");
  qputenv("QT_XCB_GL_INTEGRATION", "none");
  QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
}

}  // namespace testsupport
