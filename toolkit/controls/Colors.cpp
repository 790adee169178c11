#include "toolkit/controls/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace toolkit {

QColor toQColor(std::uint32_t value) {
  if ((value & 0xFF000000u) == 0x80000000u) {
    const QPalette palette = QGuiApplication::palette();
    switch (value) {
      case SystemColor::Desktop: return QColor(0x3A, 0x6E, 0xA5);  // Qt has no role for it
      case SystemColor::WindowBackground: return palette.color(QPalette::Base);
      case SystemColor::WindowText: return palette.color(QPalette::Text);
      // Qt has no title-bar roles; the text on the highlight is what the text on an active
      // title bar is in most schemes (white in the standard one).
      case SystemColor::ActiveTitleBarText: return palette.color(QPalette::HighlightedText);
      case SystemColor::Highlight: return palette.color(QPalette::Highlight);
      case SystemColor::HighlightText: return palette.color(QPalette::HighlightedText);
      case SystemColor::ButtonFace: return palette.color(QPalette::Button);
      case SystemColor::ButtonText: return palette.color(QPalette::ButtonText);
      default: return palette.color(QPalette::Window);
    }
  }
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

namespace {

double luminance(const QColor &colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

constexpr double ReadableContrast = 4.5;

}  // namespace

double contrastRatio(const QColor &a, const QColor &b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &background, const QColor &text) {
  if (contrastRatio(background, text) >= ReadableContrast) return text;
  const QColor black(Qt::black), white(Qt::white);
  return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}

}  // namespace toolkit
