// What picture headers say about the memory their decoding takes.

#include "tests/support/ImageFixtures.h"
#include "toolkit/picture/PictureHeader.h"

#include <QBuffer>
#include <QTest>
#include <climits>
#include <limits>

using toolkit::PictureDemand;
using namespace Qt::StringLiterals;

class tst_PictureHeader : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void demands_data();
  void demands();
  void scansAreCountedToTheEnd();
  void headersThatSayNothing_data();
  void headersThatSayNothing();
};

namespace {
// The bytes are taken by value because QBuffer works on the caller's array through a non-const
// pointer, so the array must outlive the buffer.
std::optional<PictureDemand> demandOf(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const std::optional<PictureDemand> demand = toolkit::headerDemand(buffer);
  // QVERIFY returns without a value and cannot stand in a function that returns one, hence qFatal.
  // The check runs for empty results too.
  if (buffer.pos() != 0) qFatal("the header reading moved the device");
  return demand;
}
}  // namespace

void tst_PictureHeader::demands_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<qint64>("pictureBytes");
  QTest::addColumn<qint64>("workingBytes");
  QTest::newRow("bitmap: four bytes a pixel") << testsupport::bitmapHeaderOnly(60000, 60000) << QSize(60000, 60000)
                                              << qint64(60000) * 60000 * 4 << qint64(0);
  QTest::newRow("bitmap claiming the largest sides: its size stops at the largest number")
      << testsupport::bitmapHeaderOnly(INT_MAX, INT_MAX) << QSize(INT_MAX, INT_MAX)
      << std::numeric_limits<qint64>::max() << qint64(0);
  QTest::newRow("bitmap stored top-down") << testsupport::bitmapHeaderOnly(300, -200) << QSize(300, 200)
                                          << qint64(300 * 200 * 4) << qint64(0);
  QTest::newRow("GIF: its whole screen, not its small frame")
      << testsupport::gifWithScreen(20000, 15000) << QSize(20000, 15000) << qint64(20000) * 15000 * 4 << qint64(0);
  QTest::newRow("grey JPEG in one scan: one byte a pixel, nothing beside")
      << testsupport::jpegHeaderOnly(30000, 30000, false, false) << QSize(30000, 30000) << qint64(30000) * 30000
      << qint64(0);
  QTest::newRow("colour JPEG in one scan: four bytes a pixel, nothing beside")
      << testsupport::jpegHeaderOnly(6000, 4000, true, false) << QSize(6000, 4000) << qint64(6000) * 4000 * 4
      << qint64(0);
  // 64 coefficients of two bytes for every 8 x 8 block of every component.
  QTest::newRow("progressive grey JPEG: two bytes a pixel beside")
      << testsupport::jpegHeaderOnly(16000, 16000, false, true) << QSize(16000, 16000) << qint64(16000) * 16000
      << qint64(16000) * 16000 * 2;
  QTest::newRow("progressive colour JPEG at 4:2:0: three bytes a pixel beside")
      << testsupport::jpegHeaderOnly(12000, 12000, true, true) << QSize(12000, 12000) << qint64(12000) * 12000 * 4
      << qint64(12000) * 12000 * 3;
  QTest::newRow("PBM: one bit a pixel, rows of whole words")
      << testsupport::netpbmHeaderOnly('4', 100001, 100000) << QSize(100001, 100000) << qint64(3126) * 4 * 100000
      << qint64(0);
  QTest::newRow("PBM in text") << testsupport::netpbmHeaderOnly('1', 40, 10) << QSize(40, 10) << qint64(8 * 10) << qint64(0);
  QTest::newRow("PGM: a byte a pixel") << testsupport::netpbmHeaderOnly('5', 60000, 60000) << QSize(60000, 60000)
                                       << qint64(60000) * 60000 << qint64(0);
  QTest::newRow("PGM of 16-bit samples") << testsupport::netpbmHeaderOnly('2', 60000, 60000, 65535)
                                         << QSize(60000, 60000) << qint64(60000) * 60000 * 2 << qint64(0);
  QTest::newRow("PPM: four bytes a pixel") << testsupport::netpbmHeaderOnly('6', 60000, 60000) << QSize(60000, 60000)
                                           << qint64(60000) * 60000 * 4 << qint64(0);
  QTest::newRow("PPM of 16-bit samples: eight") << testsupport::netpbmHeaderOnly('3', 30000, 30000, 65535)
                                                << QSize(30000, 30000) << qint64(30000) * 30000 * 8 << qint64(0);
  QTest::newRow("XPM of few colours: a byte a pixel") << testsupport::xpmHeaderOnly(60000, 60000, 2)
                                                      << QSize(60000, 60000) << qint64(60000) * 60000 << qint64(0);
  QTest::newRow("XPM of many colours: four") << testsupport::xpmHeaderOnly(60000, 60000, 300) << QSize(60000, 60000)
                                             << qint64(60000) * 60000 * 4 << qint64(0);
  QTest::newRow("icon: its bitmap's sides, the mask not counted")
      << testsupport::iconOf(testsupport::bitmapHeaderOnly(60000, 120000).mid(14)) << QSize(60000, 60000)
      << qint64(60000) * 60000 * 4 << qint64(0);
  QTest::newRow("icon: its PNG's sides") << testsupport::iconOf(testsupport::pngHeaderOnly(60000, 60000))
                                         << QSize(60000, 60000) << qint64(60000) * 60000 * 4 << qint64(0);
  QTest::newRow("Targa: four bytes a pixel") << testsupport::targaHeaderOnly(65535, 65535) << QSize(65535, 65535)
                                             << qint64(65535) * 65535 * 4 << qint64(0);
  QTest::newRow("Targa whose footer ends otherwise after its letters, as Qt reads it")
      << testsupport::targaHeaderOnly(65535, 65535).chopped(2).append("-x") << QSize(65535, 65535)
      << qint64(65535) * 65535 * 4 << qint64(0);
  QTest::newRow("Targa of 35 bytes whose footer overlaps its header, as Qt reads it")
      << testsupport::targaHeaderOnly(1000, 1000).left(17).append("TRUEVISION-XFILE.\0", 18) << QSize(1000, 1000)
      << qint64(1000) * 1000 * 4 << qint64(0);
  QTest::newRow("JPEG whose frame follows a photo's tags") << testsupport::withOrientation6(testsupport::jpegHeaderOnly(64, 48, true, false))
                                                << QSize(64, 48) << qint64(64 * 48 * 4) << qint64(0);
}

void tst_PictureHeader::demands() {
  QFETCH(QByteArray, bytes);
  QFETCH(QSize, size);
  QFETCH(qint64, pictureBytes);
  QFETCH(qint64, workingBytes);
  const std::optional<PictureDemand> demand = demandOf(bytes);
  // Ends the row here when there is no demand, before the lines below dereference it.
  QVERIFY(demand);
  QCOMPARE(demand->size, size);
  QCOMPARE(demand->pictureBytes(), pictureBytes);
  QCOMPARE(demand->workingBytes, workingBytes);
}

void tst_PictureHeader::scansAreCountedToTheEnd() {
  // 100 x 100 blocks, in a DC scan and 49 of the AC band.
  const std::optional<PictureDemand> demand = demandOf(testsupport::manyScanJpeg(800, 800, 50));
  QVERIFY(demand);
  QCOMPARE(demand->scans, 50);
  QCOMPARE(demand->scanBlocks, qint64(50) * 100 * 100);
  // A picture in one scan is not read through.
  const std::optional<PictureDemand> baseline = demandOf(testsupport::flatGreyJpeg(64, 64));
  QVERIFY(baseline);
  QCOMPARE(baseline->scans, 1);
  QCOMPARE(baseline->scanBlocks, 0);
}

void tst_PictureHeader::headersThatSayNothing_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("a PNG: Qt's reader tells its size") << testsupport::pngHeaderOnly(100, 100);
  QTest::newRow("text") << QByteArray("just some text");
  QTest::newRow("nothing") << QByteArray();
  QTest::newRow("a bitmap cut inside its header") << testsupport::bitmapHeaderOnly(100, 100).left(20);
  QTest::newRow("a JPEG cut before its frame") << testsupport::jpegHeaderOnly(64, 48, true, false).left(10);
  QTest::newRow("a JPEG segment that says it is shorter than its length")
      << QByteArray::fromHex("ffd8ffe00001ffc0");
  QTest::newRow("a Targa header without the footer Qt needs") << testsupport::targaHeaderOnly(65535, 65535).chopped(26);
  QTest::newRow("a netpbm header with a word in it") << QByteArray("P6\n100 wide\n255\n");
  QTest::newRow("a netpbm header cut short") << QByteArray("P6\n100 ");
  QTest::newRow("an icon of no pictures") << QByteArray("\0\0\1\0\0\0", 6);
  QTest::newRow("an icon whose picture is beyond its end")
      << testsupport::iconOf(testsupport::pngHeaderOnly(100, 100)).replace(18, 4, QByteArray("\xFF\xFF\0\0", 4));
  QTest::newRow("a JPEG frame of no components") << QByteArray::fromHex("ffd8ffc0000808003000400000ffda0002");
}

void tst_PictureHeader::headersThatSayNothing() {
  QFETCH(QByteArray, bytes);
  QVERIFY(!demandOf(bytes));
}

QTEST_GUILESS_MAIN(tst_PictureHeader)
#include "tst_pictureheader.moc"
