#pragma once
// The bits of UTF-8 the core needs: the JSON and XML escapes name characters
// by code point, and the UTF-8 list formats are checked before their names
// cross into the system code page (common/CodePage.h).

#include <string>

void AppendUtf8(unsigned code, std::string& out);
// True when the bytes are well-formed UTF-8 (plain ASCII is).
bool IsUtf8(const std::string& text);
