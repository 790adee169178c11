// The picture viewer's open-and-save path (toolkit LoadPicture + SavePicture) against
// ImageMagick's convert on the same JPEG, in alternating rounds; each run is a fresh process
// whose wall time and peak memory are read from wait4.
//
//   picture_bench generate OUT.jpg WIDTH HEIGHT    a photo-like JPEG (gradients, shapes, grain)
//   picture_bench convert IN OUT.bmp               one open and save, as the viewer does it
//   picture_bench compare ROUNDS IN.jpg OUTDIR     the rows: ours, convert, ratio, peak memory

#include "toolkit/Failure.h"
#include "toolkit/picture/Picture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int generate(const QString &out, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QLinearGradient sky(0, 0, width, height);
  sky.setColorAt(0, QColor(40, 90, 160));
  sky.setColorAt(0.6, QColor(200, 170, 120));
  sky.setColorAt(1, QColor(60, 110, 40));
  QPainter painter(&image);
  painter.fillRect(image.rect(), sky);
  painter.setRenderHint(QPainter::Antialiasing);
  QRandomGenerator random(24);
  for (int i = 0; i < 400; ++i) {
    painter.setBrush(QColor::fromHsv(random.bounded(360), 60 + random.bounded(160), 60 + random.bounded(190)));
    painter.setPen(Qt::NoPen);
    const int r = 20 + random.bounded(std::max(21, width / 12));
    painter.drawEllipse(QPoint(random.bounded(width), random.bounded(height)), r, r * 2 / 3);
  }
  painter.end();
  // Sensor grain, so the JPEG has the detail of a photo rather than of flat shapes.
  for (int y = 0; y < height; ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int n = int(random.bounded(17)) - 8;
      const QRgb p = line[x];
      line[x] = qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255), std::clamp(qBlue(p) + n, 0, 255));
    }
  }
  QImageWriter writer(out, "jpg");
  writer.setQuality(90);
  if (!writer.write(image)) {
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(out), qPrintable(writer.errorString()));
    return 1;
  }
  return 0;
}

int openAndSave(const QString &in, const QString &out) {
  try {
    toolkit::SavePicture(toolkit::LoadPicture(in), out);
  } catch (const toolkit::Failure &failure) {
    std::fprintf(stderr, "%s\n", qPrintable(failure.description()));
    return 1;
  }
  return 0;
}

struct Run {
  double millis;
  long peakKb;
};

Run runOnce(const std::vector<std::string> &command) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char *> argv;
    for (const std::string &a : command) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", command[0].c_str());
    std::exit(1);
  }
  return {millis, usage.ru_maxrss};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int compare(const char *self, int rounds, const std::string &in, const std::string &outDir) {
  const std::vector<std::string> ours{self, "convert", in, outDir + "/ours.bmp"};
  const std::vector<std::string> theirs{"/usr/bin/convert", in, outDir + "/convert.bmp"};
  std::vector<double> oursMs, theirsMs;
  long oursKb = 0, theirsKb = 0;
  runOnce(ours);  // both once unmeasured, so the file and the libraries are in the cache
  runOnce(theirs);
  for (int i = 0; i < rounds; ++i) {
    const Run a = runOnce(ours);
    const Run b = runOnce(theirs);
    oursMs.push_back(a.millis);
    theirsMs.push_back(b.millis);
    oursKb = std::max(oursKb, a.peakKb);
    theirsKb = std::max(theirsKb, b.peakKb);
  }
  // Both wrote a bitmap of the picture's full size.
  QImageReader mine(QString::fromStdString(ours.back())), reference(QString::fromStdString(theirs.back()));
  mine.setDecideFormatFromContent(true);
  if (mine.format() != "bmp" || !mine.size().isValid() || mine.size() != reference.size()) {
    std::fprintf(stderr, "the bitmaps differ: %s %dx%d against %dx%d\n", mine.format().constData(),
                 mine.size().width(), mine.size().height(), reference.size().width(), reference.size().height());
    return 1;
  }
  const double ms = median(oursMs), refMs = median(theirsMs);
  const double megapixels = double(mine.size().width()) * mine.size().height() / 1e6;
  const std::string name = "open " + std::to_string(int(megapixels + 0.5)) + " MP JPEG, save as BMP";
  std::printf("%-52s %7.0f ms %7.0f ms %7.2fx %8s\n", name.c_str(), ms, refMs, ms / refMs, "<1.00x");
  std::printf("%-52s %7.0f MB %7.0f MB %7.2fx %8s\n", "... peak memory (max over rounds)", oursKb / 1024.0,
              theirsKb / 1024.0, double(oursKb) / double(theirsKb), "-");
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: picture_bench generate OUT.jpg WIDTH HEIGHT\n"
               "       picture_bench convert IN OUT.bmp\n"
               "       picture_bench compare ROUNDS IN.jpg OUTDIR\n");
  return 2;
}

}  // namespace

int main(int argc, char *argv[]) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "generate" && argc == 5) {
    QGuiApplication app(argc, argv);  // QPainter needs the font machinery
    return generate(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  }
  if (mode == "convert" && argc == 4) {
    QCoreApplication app(argc, argv);
    return openAndSave(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (mode == "compare" && argc == 5) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    self[length] = '\0';
    return compare(self, std::atoi(argv[2]), argv[3], argv[4]);
  }
  return usage();
}
