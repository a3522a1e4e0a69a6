#pragma once
// Small text rules shared by the settings readers and the windows.

#include <algorithm>
#include <cstddef>
#include <string>

// Leading and trailing space characters go; tabs stay.
std::string TrimSpaces(const std::string& text);

// A number taken from a text as the C library's atol does: leading white
// space, an optional sign, the leading decimal digits; 0 when there are none.
// Values beyond 32 bits saturate instead of overflowing.
int TextToNumber(const char* text);
inline int TextToNumber(const std::string& text) {
  return TextToNumber(text.c_str());
}

// "%02s" / "%05s": the text padded on the left with '0' to the width.
std::string ZeroPad(const std::string& text, size_t width);

// The text of a fixed-size field of a system structure, which may fill the
// whole field without a terminator: never read past the field.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, std::find(field, field + N, '\0'));
}
