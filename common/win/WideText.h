#pragma once
// Paths inside the program are UTF-8 in std::string, on every platform: the
// portable core keeps one string type, POSIX takes them as they are, and
// Windows gets them through the wide functions, so that a folder outside the
// ANSI code page (C:\Users\Łukasz, an install folder in Cyrillic) still
// names the right file. The settings' own text stays ANSI; only paths go
// through here.

#include <string>

// UTF-8 to UTF-16 for a wide function. A text that is not UTF-8 is taken
// as ANSI, which is what a path from one of the A functions is.
std::wstring WideFromUtf8(const std::string& text);
// UTF-16 from a wide function to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(const std::wstring& text);
// A text in the given code page (CP_ACP, 932, ...) to UTF-16.
std::wstring WideFromCodePage(unsigned codePage, const std::string& text);
// A setting's ANSI text (a skin's name, a station's) that becomes part of a path.
std::string Utf8FromAnsi(const std::string& text);
