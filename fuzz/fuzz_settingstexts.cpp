// Fuzzes the texts read at start-up: a stored placement number and the user's configuration
// file. Nothing may crash; every number text that reads back writes out the same number.
#include "config/Config.h"
#include "toolkit/Failure.h"
#include "toolkit/files/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *home = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  static QCoreApplication app(*argc, *argv);
  home = new QTemporaryDir;
  qputenv("XDG_CONFIG_HOME", home->path().toLocal8Bit());
  QDir().mkpath(home->path() + QStringLiteral("/brenlowtool"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  try {
    const float value = toolkit::textToSingle(QString::fromUtf8(bytes));
    if (toolkit::textToSingle(toolkit::singleToText(value)) != value) std::abort();
  } catch (const toolkit::Failure &) {
  }
  QFile config(texts::Config::userFilePath());
  if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  config.write(bytes);
  config.close();
  const texts::Config loaded = texts::Config::load();
  (void)loaded.hasPasswordHash();
  return 0;
}
