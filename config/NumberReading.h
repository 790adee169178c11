#pragma once
// Reads a number the way the text loader does, in its two readings; knows nothing of
// windows. Results are 16-bit: a value outside -32768..32767 is no reading.

#include <QString>
#include <cstdint>
#include <optional>

namespace texts {

// The whole text must be one decimal number (blanks around it and a sign allowed, a
// fraction and an exponent too); the value is rounded half to even.
std::optional<std::int16_t> readStrict(const QString &text);

// The number at the start of the text, blanks anywhere ignored, read up to the first
// character that cannot continue it; no number at the start reads as 0.
std::optional<std::int16_t> readLenient(const QString &text);

}  // namespace texts
