#pragma once
// Small text rules shared by the settings readers and the windows.

#include <algorithm>
#include <cstddef>
#include <string>

// The characters of `chars` go from both ends of the text.
std::string TrimChars(const std::string& text, const char* chars);
// Leading and trailing space characters go; tabs stay.
inline std::string TrimSpaces(const std::string& text) {
  return TrimChars(text, " ");
}

// Letter case as the profile functions fold it: ASCII letters only, since a
// byte above 0x7F is a letter of whichever code page the text is in.
char LowerAscii(char c);
std::string LowerAscii(std::string text);
std::string UpperAscii(std::string text);
bool EqualNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
bool EndsWithNoCase(const std::string& text, const std::string& suffix);
// <0, 0 or >0 as strcmp, letters folded; a prefix sorts first.
int CompareNoCase(const std::string& a, const std::string& b);

// One or more of '0' to '9' and nothing else.
bool AllDigits(const std::string& text);

// A number taken from a text as the C library's atol does: leading white
// space, an optional sign, the leading decimal digits; 0 when there are none.
// Values beyond 32 bits saturate instead of overflowing.
int TextToNumber(const char* text);
inline int TextToNumber(const std::string& text) {
  return TextToNumber(text.c_str());
}

// "%02s" / "%05s": the text padded on the left with '0' to the width.
std::string ZeroPad(const std::string& text, size_t width);

// A text as one line holds it: control characters (line breaks, tabs) as
// spaces, and the spaces around it gone.
std::string OneLine(const std::string& text);

// The text of a fixed-size field of a system structure, which may fill the
// whole field without a terminator: never read past the field.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, std::find(field, field + N, '\0'));
}
