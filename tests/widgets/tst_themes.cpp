// Windows under the schemes and fonts people choose: where a layout fixes a background, the
// text drawn on it reads (a contrast of 4.5 to 1 between the face and the strongest ink, as
// drawn) in a dark scheme and in high-contrast ones as in the standard one; the launcher's
// focus shows on its blue; a larger desktop font cuts no caption of a fixed-size window.

#include "forms/Form1.h"
#include "forms/Form2.h"
#include "forms/frmLogin.h"
#include "forms/frmMain.h"
#include "tests/support/TestSupport.h"
#include "toolkit/controls/Colors.h"
#include "toolkit/window/Window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <functional>
#include <memory>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

// The roles a scheme sets, from the text on windows to the text on the highlight.
QPalette scheme(QColor window, QColor text, QColor base, QColor button, QColor highlight, QColor onHighlight) {
  QPalette palette(button, window);
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
    palette.setColor(role, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, onHighlight);
  return palette;
}

// How a control is drawn: the colour most of it is (the face) and the contrast of the pixel
// that stands out from it most (the ink).
double inkContrast(QWidget *widget) {
  const QImage image = widget->grab().toImage();
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  QRgb face = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) most = it.value(), face = it.key();
  double best = 1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    best = std::max(best, contrastRatio(QColor(face), QColor(it.key())));
  return best;
}

using Make = std::function<Window *()>;
using Pick = std::function<QWidget *(Window &)>;

}  // namespace

Q_DECLARE_METATYPE(Make)
Q_DECLARE_METATYPE(Pick)

class tst_Themes : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void textOnFixedBackgroundsReads_data();
  void textOnFixedBackgroundsReads();
  void launcherFocusShows_data();
  void launcherFocusShows();
  void largerDesktopFontCutsNoCaption_data();
  void largerDesktopFontCutsNoCaption();
};

void tst_Themes::textOnFixedBackgroundsReads_data() {
  QTest::addColumn<QPalette>("palette");
  QTest::addColumn<Make>("make");
  QTest::addColumn<Pick>("control");
  // As Adwaita's dark variant gives it through Qt's GTK theme: white text, white on the highlight.
  const QPalette dark = scheme(QColor(0x35, 0x35, 0x35), QColor(0xEE, 0xEE, 0xEC), QColor(0x2D, 0x2D, 0x2D),
                               QColor(0x40, 0x40, 0x40), QColor(0x15, 0x53, 0x9E), Qt::white);
  const QPalette highContrast = scheme(Qt::black, Qt::white, Qt::black, Qt::black, Qt::cyan, Qt::black);
  const QPalette highContrastLight = scheme(Qt::white, Qt::black, Qt::white, Qt::white, Qt::blue, Qt::yellow);
  const Make about = [] { return new Form1; };
  const Make memo = [] { return new Form2; };
  const Make signIn = [] { return new frmLogin; };
  struct Row {
    const char *name;
    Make make;
    Pick control;
  };
  const Row rows[] = {
      {"About's name line", about, [](Window &w) { return static_cast<Form1 &>(w).Label1->widget(); }},
      {"About's rights line", about, [](Window &w) { return static_cast<Form1 &>(w).Label2->widget(); }},
      {"About's edition line", about, [](Window &w) { return static_cast<Form1 &>(w).Label3->widget(); }},
      {"About's close button", about, [](Window &w) { return static_cast<Form1 &>(w).Command1->widget(); }},
      {"memo's first hint", memo, [](Window &w) { return static_cast<Form2 &>(w).Label1->widget(); }},
      {"memo's second hint", memo, [](Window &w) { return static_cast<Form2 &>(w).Label2->widget(); }},
      {"sign-in's password label", signIn, [](Window &w) { return static_cast<frmLogin &>(w).lblLabels[1]->widget(); }},
  };
  for (const auto &[schemeName, palette] :
       {std::pair{"dark", dark}, std::pair{"high contrast", highContrast}, std::pair{"high contrast light", highContrastLight}})
    for (const Row &row : rows)
      QTest::addRow("%s: %s", schemeName, row.name) << palette << row.make << row.control;
}

void tst_Themes::textOnFixedBackgroundsReads() {
  QFETCH(QPalette, palette);
  QFETCH(Make, make);
  QFETCH(Pick, control);
  const testsupport::ScratchHome home;
  const QPalette standard = QApplication::palette();
  QApplication::setPalette(palette);
  std::unique_ptr<Window> window(make());
  window->show();
  const double contrast = inkContrast(control(*window));
  window->unload();
  QApplication::setPalette(standard);
  QVERIFY2(contrast >= 4.5, qPrintable(u"contrast %1 to 1"_s.arg(contrast, 0, 'f', 2)));
}

void tst_Themes::launcherFocusShows_data() {
  QTest::addColumn<QPalette>("palette");
  QTest::newRow("standard scheme") << QApplication::palette();
  QTest::newRow("dark scheme") << scheme(QColor(0x35, 0x35, 0x35), QColor(0xEE, 0xEE, 0xEC), QColor(0x2D, 0x2D, 0x2D),
                                         QColor(0x40, 0x40, 0x40), QColor(0x15, 0x53, 0x9E), Qt::white);
}

// Tab to the calculator button: what the focus changes on it must stand out, as a focus mark
// should (3 to 1), from what was there and from the launcher's blue round it, in at least as
// many pixels as the button is wide.
void tst_Themes::launcherFocusShows() {
  QFETCH(QPalette, palette);
  const testsupport::ScratchHome home;
  const QPalette standard = QApplication::palette();
  QApplication::setPalette(palette);
  frmMain launcher;
  launcher.show();
  QVERIFY(QTest::qWaitForWindowActive(launcher.frame()));
  QWidget *button = launcher.Command2->widget();
  const QImage before = button->grab().toImage();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), button);
  const QImage after = button->grab().toImage();
  const QColor desktop = toQColor(SystemColor::Desktop);
  int marked = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      const QColor now(after.pixel(x, y)), was(before.pixel(x, y));
      if (contrastRatio(now, was) >= 3 && contrastRatio(now, desktop) >= 3) ++marked;
    }
  launcher.unload();
  QApplication::setPalette(standard);
  QVERIFY2(marked >= button->width(), qPrintable(u"%1 pixels mark the focus"_s.arg(marked)));
}

void tst_Themes::largerDesktopFontCutsNoCaption_data() {
  QTest::addColumn<double>("points");
  QTest::addColumn<Make>("make");
  for (const double points : {9.0, 12.0, 14.0, 16.0, 20.0}) {
    QTest::addRow("launcher at %g pt", points) << points << Make([] { return new frmMain; });
    QTest::addRow("sign-in at %g pt", points) << points << Make([] { return new frmLogin; });
  }
}

// Each caption's ink inside the room its control gives it, in the font it is drawn in; a
// text box's line as high as a line of it; and none smaller than the layouts' 9 points where
// the desktop's is larger.
void tst_Themes::largerDesktopFontCutsNoCaption() {
  QFETCH(double, points);
  QFETCH(Make, make);
  const testsupport::ScratchHome home;
  const QFont standard = QApplication::font();
  QFont desktop = standard;
  desktop.setPointSizeF(points);
  QApplication::setFont(desktop);
  std::unique_ptr<Window> window(make());
  window->show();
  QStringList cut;
  for (QWidget *widget : window->frame()->findChildren<QWidget *>()) {
    if (!widget->isVisibleTo(window->frame())) continue;
    const QFontMetrics metrics(widget->font());
    QRect room;
    QString text;
    if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
      room = label->contentsRect();
      text = label->text().remove(u'&');
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
      QStyleOptionButton option;
      option.initFrom(button);
      room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      text = button->text().remove(u'&');
    } else if (auto *line = qobject_cast<QLineEdit *>(widget)) {
      if (metrics.height() > line->contentsRect().height() - 4) cut << u"a text box at %1 pt"_s.arg(widget->font().pointSizeF());
      continue;
    } else {
      continue;
    }
    // A line that stands centred may lend its leading to the room above and below.
    const bool centred = qobject_cast<QLabel *>(widget) && (qobject_cast<QLabel *>(widget)->alignment() & Qt::AlignVCenter);
    const QRect ink = centred ? metrics.tightBoundingRect(text) : metrics.boundingRect(text);
    if (ink.width() > room.width() || (centred ? ink.height() : metrics.height()) > room.height() || widget->font().pointSizeF() < std::min(points, 9.0) - 1.5)
      cut << u"%1 (%2 pt, %3 x %4 in %5 x %6)"_s.arg(text).arg(widget->font().pointSizeF()).arg(ink.width()).arg(metrics.height()).arg(room.width()).arg(room.height());
  }
  window->unload();
  QApplication::setFont(standard);
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
}

QTEST_MAIN(tst_Themes)
#include "tst_themes.moc"
