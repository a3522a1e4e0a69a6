#pragma once
// The bits of UTF-8 the list readers need: the JSON and XML escapes name
// characters by code point, and a long name is cut on a character boundary.

#include <cstddef>
#include <string>

void AppendUtf8(unsigned code, std::string& out);
// True when the bytes are well-formed UTF-8 (plain ASCII is).
bool IsUtf8(const std::string& text);
// At most maxBytes of the text; in UTF-8 text never half a character.
std::string CutText(const std::string& text, size_t maxBytes);
