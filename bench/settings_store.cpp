// The launcher's placement read and write (four keys of the settings store) on stores of a
// normal size and of 100 MB in three shapes: many short lines, one long comment line, and
// Japanese comment lines. Prints the median of several rounds in ms for each.
//
//   bench_settings_store [ROUNDS]

#include "toolkit/files/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QList<std::pair<QString, QString>> Placement = {
    {"MainLeft", "1845"}, {"MainTop", "675"}, {"MainWidth", "4515"}, {"MainHeight", "3330"}};
constexpr qsizetype Large = 100 * 1024 * 1024;

QByteArray store(const QByteArray &filler) {
  QByteArray bytes;
  bytes.reserve(filler.isEmpty() ? 100 : Large + 200);
  while (!filler.isEmpty() && bytes.size() < Large) bytes.append(filler);
  bytes.append("[Settings]\nMainLeft=1\nMainTop=2\nMainWidth=3\nMainHeight=4\n");
  return bytes;
}

double medianMs(int rounds, const std::function<void()> &before, const std::function<void()> &work) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    before();
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
  QDir().mkpath(home.path() + "/bench");
  const QString path = toolkit::settingsFilePath("bench");
  const std::pair<const char *, QByteArray> shapes[] = {
      {"normal store (4 keys)", QByteArray()},
      {"100 MB of short lines", QByteArray("Key=a value of some length\n")},
      {"100 MB in one comment line", QByteArray("; ") + QByteArray(64 * 1024, 'x')},
      {"100 MB of Japanese comment lines", QString::fromUtf8("; 日本語のコメント行です\n").toUtf8()},
  };
  std::printf("%-36s %12s %12s %12s\n", "store", "read 4 keys", "read 1 by 1", "write 4 keys");
  for (const auto &[name, filler] : shapes) {
    const QByteArray bytes = store(filler);
    const auto put = [&] {
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) std::abort();
    };
    put();
    const double together = medianMs(rounds, [] {}, [] { (void)toolkit::GetSettings("bench", "Settings", Placement); });
    const double oneByOne = medianMs(rounds, [] {}, [] {
      for (const auto &[key, text] : Placement) (void)toolkit::GetSetting("bench", "Settings", key, text);
    });
    const double write = medianMs(rounds, put, [] { toolkit::SaveSettings("bench", "Settings", Placement); });
    std::printf("%-36s %9.1f ms %9.1f ms %9.1f ms\n", name, together, oneByOne, write);
  }
  return 0;
}
