#pragma once
// The characters of the radio data system's own table (IEC 62106 annex E:
// 0x91 is "ä", not Latin-1's), brought to the settings' code page.

#include <cstdint>
#include <string>

namespace rds {

// Where a RadioText shorter than its 64 characters ends.
constexpr uint8_t kEndOfText = 0x0D;

// The Unicode code point of a character of the table; 0 for a code that
// names none (the control codes, 0xFF).
unsigned CodePoint(uint8_t code);
// The code of a code point in the table; 0 when it has none.
uint8_t CodeOf(unsigned codePoint);
// The text in the current code page (common/CodePage.h), "?" for each
// character it lacks or the table does not name.
std::string TextOf(const std::string& codes);

}  // namespace rds
