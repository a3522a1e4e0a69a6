#pragma once
// The system code page, which the settings' text and so every channel name
// is in, and its crossing to and from UTF-8, which the other receivers'
// list formats are in. One per platform (CodePage_posix.cpp through iconv,
// win/CodePage_win.cpp through the system's conversions); a test installs
// another, as it installs a host.

#include <cstddef>
#include <memory>
#include <string>

class CodePage {
 public:
  enum class Kind { SingleByte, DoubleByte, Utf8 };
  virtual ~CodePage() = default;
  virtual Kind Characters() const = 0;
  // Only for DoubleByte: the byte begins a character of two bytes.
  virtual bool IsLeadByte(unsigned char byte) const = 0;
  // A byte that names no character of the code page becomes '?'.
  virtual std::string ToUtf8(const std::string& text) const = 0;
  // Well-formed UTF-8 in; a character the code page lacks becomes '?' (never
  // a look-alike) and is counted in `replaced`.
  virtual std::string FromUtf8(const std::string& utf8, int& replaced) const = 0;
};

// The code page Windows numbers so (1252, 932, 65001 for UTF-8); nullptr
// where the platform has none of that number.
std::unique_ptr<CodePage> NumberedCodePage(unsigned number);
// The platform's: Windows' ANSI code page; natively 1252.
CodePage& SystemCodePage();
// The code page in use: the system's until SetCodePage installs another.
CodePage& CurrentCodePage();
// nullptr restores the system's; returns the one installed before.
CodePage* SetCodePage(CodePage* codePage);

// At most maxBytes of a text in the current code page, never half a
// character: a name cut to its field must still be the name's letters.
std::string CutCharacters(const std::string& text, size_t maxBytes);
