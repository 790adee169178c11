#pragma once
// Positions and sizes are kept in twips: 15 twips to one logical pixel (96 dpi);
// Qt scales logical pixels on high-density screens.

#include <cmath>

namespace toolkit {

constexpr int TwipsPerPixel = 15;

constexpr double pixelsToTwips(int pixels) { return double(pixels) * TwipsPerPixel; }

inline int twipsToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

}  // namespace toolkit
