#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dice {

// Reads the integer at the start of a caption: skips the six C white-space
// characters, takes one optional sign that must touch the digits, then digits
// up to the first non-digit. No digits give 0; values past the 32-bit range
// saturate instead of wrapping.
std::int32_t ParseLeadingInt(std::string_view text);

// Base-10 text with a leading '-' for negatives and no padding.
std::string DecimalText(std::int32_t value);

}  // namespace dice
