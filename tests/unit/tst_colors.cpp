// Colours as the layouts write them: system colours follow the user's scheme, any other
// value is red, green and blue from the lowest byte up.

#include "toolkit/controls/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

using namespace toolkit;

class tst_Colors : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void storedValues_data();
  void storedValues();
  void textReadsOnAFixedBackground_data();
  void textReadsOnAFixedBackground();
};

// A scheme in which every role has a colour of its own, none of them the standard one.
void tst_Colors::initTestCase() {
  QPalette scheme;
  scheme.setColor(QPalette::Window, QColor(1, 2, 3));
  scheme.setColor(QPalette::Base, QColor(10, 20, 30));
  scheme.setColor(QPalette::Text, QColor(11, 21, 31));
  scheme.setColor(QPalette::Highlight, QColor(12, 22, 32));
  scheme.setColor(QPalette::HighlightedText, QColor(13, 23, 33));
  scheme.setColor(QPalette::Button, QColor(14, 24, 34));
  scheme.setColor(QPalette::ButtonText, QColor(15, 25, 35));
  QGuiApplication::setPalette(scheme);
}

void tst_Colors::storedValues_data() {
  QTest::addColumn<uint>("stored");
  QTest::addColumn<QColor>("shown");
  QTest::newRow("&H80000005& window interiors") << uint(0x80000005) << QColor(10, 20, 30);
  QTest::newRow("&H80000008& window text") << uint(0x80000008) << QColor(11, 21, 31);
  QTest::newRow("&H80000009& active title-bar text") << uint(0x80000009) << QColor(13, 23, 33);
  QTest::newRow("&H8000000D& highlight") << uint(0x8000000D) << QColor(12, 22, 32);
  QTest::newRow("&H8000000E& highlighted text") << uint(0x8000000E) << QColor(13, 23, 33);
  QTest::newRow("&H8000000F& button face") << uint(0x8000000F) << QColor(14, 24, 34);
  QTest::newRow("&H80000012& button text") << uint(0x80000012) << QColor(15, 25, 35);
  // Qt's palette has no desktop colour: the standard scheme's stands in.
  QTest::newRow("&H80000001& desktop") << uint(0x80000001) << QColor(0x3A, 0x6E, 0xA5);
  QTest::newRow("&H00C0E0FF& red lowest") << uint(0x00C0E0FF) << QColor(255, 224, 192);
  QTest::newRow("&H00000000& black") << uint(0) << QColor(0, 0, 0);
  QTest::newRow("&H00FFFFFF& white") << uint(0x00FFFFFF) << QColor(255, 255, 255);
}

void tst_Colors::storedValues() {
  QFETCH(uint, stored);
  QFETCH(QColor, shown);
  QCOMPARE(toQColor(stored), shown);
}

void tst_Colors::textReadsOnAFixedBackground_data() {
  const QColor peach(255, 224, 192), desktop(0x3A, 0x6E, 0xA5), white(Qt::white), black(Qt::black);
  QTest::addColumn<QColor>("background");
  QTest::addColumn<QColor>("text");
  QTest::addColumn<QColor>("shown");
  QTest::newRow("light scheme: black on peach stays") << peach << black << black;
  QTest::newRow("light scheme: dark grey on peach stays") << peach << QColor(0x30, 0x30, 0x30) << QColor(0x30, 0x30, 0x30);
  QTest::newRow("dark scheme: white on peach turns black") << peach << white << black;
  QTest::newRow("dark scheme: near-white on peach turns black") << peach << QColor(0xEE, 0xEE, 0xEC) << black;
  QTest::newRow("dark scheme: white on white turns black") << white << white << black;
  QTest::newRow("white on the desktop blue stays") << desktop << white << white;
  QTest::newRow("black on the desktop blue turns white") << desktop << black << white;
  QTest::newRow("high contrast: yellow on black stays") << black << QColor(Qt::yellow) << QColor(Qt::yellow);
  QTest::newRow("grey on grey turns white") << QColor(0x40, 0x40, 0x40) << QColor(0x60, 0x60, 0x60) << white;
}

void tst_Colors::textReadsOnAFixedBackground() {
  QFETCH(QColor, background);
  QFETCH(QColor, text);
  QFETCH(QColor, shown);
  QCOMPARE(readableOn(background, text), shown);
  QVERIFY(contrastRatio(background, readableOn(background, text)) >= 4.5);
}

// The palette needs a GUI application, though no window is shown.
QTEST_MAIN(tst_Colors)
#include "tst_colors.moc"
