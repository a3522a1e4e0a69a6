#pragma once
// The rules data exchange applies to a field's text, without any window, so
// that they are tested natively.

#include <optional>
#include <string>

// A decimal integer: optional blanks, an optional sign, digits, optional
// blanks; nothing else, and within 32 bits.
std::optional<int> ParseIntegerField(const std::string& text);

// The messages a refused field shows.
std::string IntegerFieldMessage();
std::string RangeFieldMessage(int minimum, int maximum);
std::string LengthFieldMessage(size_t maxChars);
