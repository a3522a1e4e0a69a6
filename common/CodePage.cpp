#include "common/CodePage.h"

#include "common/Installed.h"

namespace {
Installed<CodePage> codePages(&SystemCodePage);
}

CodePage& CurrentCodePage() {
  return codePages.Current();
}

CodePage* SetCodePage(CodePage* codePage) {
  return codePages.Install(codePage);
}

std::string CutCharacters(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  const CodePage& page = CurrentCodePage();
  size_t cut = maxBytes;
  switch (page.Characters()) {
    case CodePage::Kind::SingleByte:
      break;
    case CodePage::Kind::Utf8:
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      break;
    case CodePage::Kind::DoubleByte: {
      // A trail byte may look like a lead byte: only a walk from the start
      // tells where the characters begin.
      size_t at = 0;
      for (;;) {
        size_t next = at + (page.IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1);
        if (next > maxBytes) break;
        at = next;
      }
      cut = at;
      break;
    }
  }
  return text.substr(0, cut);
}
