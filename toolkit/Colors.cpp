#include "toolkit/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace toolkit {

QColor toQColor(std::uint32_t value) {
  if ((value & 0xFF000000u) == 0x80000000u) {
    const QPalette palette = QGuiApplication::palette();
    switch (value & 0xFFu) {
      case 1: return QColor(0x3A, 0x6E, 0xA5);  // desktop: Qt has no role for it
      case 5: return palette.color(QPalette::Base);
      case 8: return palette.color(QPalette::Text);
      case 9: return QColor(Qt::white);  // title-bar text: white in the standard scheme
      case 13: return palette.color(QPalette::Highlight);
      case 14: return palette.color(QPalette::HighlightedText);
      case 15: return palette.color(QPalette::Button);
      case 18: return palette.color(QPalette::ButtonText);
      default: return palette.color(QPalette::Window);
    }
  }
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

}  // namespace toolkit
