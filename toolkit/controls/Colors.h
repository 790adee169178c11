#pragma once
// Colours as the layouts write them: &H8000000n& is system colour n of the user's
// scheme, any other value an RGB colour with red in the lowest byte.

#include <QColor>
#include <cstdint>

namespace toolkit {

namespace SystemColor {
constexpr std::uint32_t Desktop = 0x80000001;
constexpr std::uint32_t WindowBackground = 0x80000005;
constexpr std::uint32_t WindowText = 0x80000008;
constexpr std::uint32_t ActiveTitleBarText = 0x80000009;
constexpr std::uint32_t Highlight = 0x8000000D;
constexpr std::uint32_t HighlightText = 0x8000000E;
constexpr std::uint32_t ButtonFace = 0x8000000F;
constexpr std::uint32_t ButtonText = 0x80000012;
}  // namespace SystemColor

constexpr std::uint32_t rgb(int red, int green, int blue) {
  return std::uint32_t(red) | (std::uint32_t(green) << 8) | (std::uint32_t(blue) << 16);
}

// The QColor for a stored colour value; system colours follow the current palette where
// Qt has a matching role.
QColor toQColor(std::uint32_t value);

// How well one colour reads on another, from 1 (alike) to 21 (black and white), as the web's
// accessibility guidelines reckon it from the colours' luminance.
double contrastRatio(const QColor &a, const QColor &b);
// Text on a background a layout fixes, whatever the scheme: the scheme's text colour where it
// reads on it as body text should (4.5 to 1), else black or white, whichever reads better.
QColor readableOn(const QColor &background, const QColor &text);

}  // namespace toolkit
