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

}  // namespace toolkit
