#include <windows.h>

#include "common/CodePage.h"
#include "common/win/WideText.h"

namespace {

class WindowsCodePage : public CodePage {
 public:
  explicit WindowsCodePage(UINT number) : number_(number) {
    CPINFO info{};
    kind_ = number == CP_UTF8                                   ? Kind::Utf8
            : GetCPInfo(number, &info) && info.MaxCharSize == 2 ? Kind::DoubleByte
                                                                : Kind::SingleByte;
  }
  Kind Characters() const override { return kind_; }
  bool IsLeadByte(unsigned char byte) const override { return IsDBCSLeadByteEx(number_, byte) != FALSE; }
  std::string ToUtf8(const std::string& text) const override {
    return kind_ == Kind::Utf8 ? text : Utf8FromWide(WideFromCodePage(number_, text));
  }

  std::string FromUtf8(const std::string& utf8, int& replaced) const override {
    if (kind_ == Kind::Utf8) return utf8;
    std::wstring wide = WideFromUtf8(utf8);
    bool usedDefault = false;
    std::string text = Narrow(wide.data(), wide.size(), usedDefault);
    if (!usedDefault) return text;
    // The system says only that some character was replaced: each one is
    // converted by itself to count them (a pair of surrogates is one).
    text.clear();
    for (size_t at = 0; at < wide.size();) {
      size_t n =
          IS_HIGH_SURROGATE(wide[at]) && at + 1 < wide.size() && IS_LOW_SURROGATE(wide[at + 1]) ? 2 : 1;
      bool replacedOne = false;
      std::string one = Narrow(wide.data() + at, n, replacedOne);
      if (replacedOne) {
        text += '?';
        ++replaced;
      } else {
        text += one;
      }
      at += n;
    }
    return text;
  }

 private:
  std::string Narrow(const wchar_t* wide, size_t length, bool& usedDefault) const {
    BOOL used = FALSE;
    int units = static_cast<int>(length);
    int bytes = WideCharToMultiByte(number_, WC_NO_BEST_FIT_CHARS, wide, units, nullptr, 0, "?", &used);
    if (bytes <= 0) {
      usedDefault = length > 0;
      return {};
    }
    std::string text(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(number_, WC_NO_BEST_FIT_CHARS, wide, units, &text[0], bytes, "?", &used);
    usedDefault = used != FALSE;
    return text;
  }

  UINT number_;
  Kind kind_;
};

}  // namespace

std::unique_ptr<CodePage> NumberedCodePage(unsigned number) {
  if (number != CP_UTF8 && !IsValidCodePage(number)) return nullptr;
  return std::make_unique<WindowsCodePage>(number);
}

CodePage& SystemCodePage() {
  // Never destroyed, as the statics that may convert at exit outlive it.
  static CodePage* system = new WindowsCodePage(GetACP());
  return *system;
}
