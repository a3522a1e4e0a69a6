#include <iconv.h>

#include <array>
#include <cerrno>
#include <mutex>

#include "common/CodePage.h"
#include "common/Utf8.h"

namespace {

// UTF-8 as the code page itself (Windows' 65001): nothing to convert.
class Utf8CodePage : public CodePage {
 public:
  Kind Characters() const override { return Kind::Utf8; }
  bool IsLeadByte(unsigned char) const override { return false; }
  std::string ToUtf8(const std::string& text) const override { return text; }
  std::string FromUtf8(const std::string& utf8, int&) const override { return utf8; }
};

// One character at a time through iconv, so that one it cannot convert
// costs that character only. ASCII passes as it is: every code page
// Windows uses for ANSI text keeps it.
class IconvCodePage : public CodePage {
 public:
  IconvCodePage(iconv_t toUtf8, iconv_t fromUtf8) : toUtf8_(toUtf8), fromUtf8_(fromUtf8) {
    for (unsigned b = 0x80; b < 0x100; ++b) {
      std::string out;
      lead_[b] = Convert(toUtf8_, std::string(1, static_cast<char>(b)), out) == Result::Incomplete;
      doubleByte_ = doubleByte_ || lead_[b];
    }
  }
  ~IconvCodePage() override {
    iconv_close(toUtf8_);
    iconv_close(fromUtf8_);
  }
  Kind Characters() const override { return doubleByte_ ? Kind::DoubleByte : Kind::SingleByte; }
  bool IsLeadByte(unsigned char byte) const override { return lead_[byte]; }

  std::string ToUtf8(const std::string& text) const override {
    std::string out;
    for (size_t at = 0; at < text.size();) {
      auto c = static_cast<unsigned char>(text[at]);
      size_t n = lead_[c] && at + 1 < text.size() ? 2 : 1;
      if (c < 0x80 || Convert(toUtf8_, text.substr(at, n), out) != Result::Done)
        out += c < 0x80 ? text[at] : '?';
      at += n;
    }
    return out;
  }

  std::string FromUtf8(const std::string& utf8, int& replaced) const override {
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
      auto c = static_cast<unsigned char>(utf8[at]);
      size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (c >= 0x80 && Convert(fromUtf8_, utf8.substr(at, n), out) != Result::Done) {
        out += '?';
        ++replaced;
      } else if (c < 0x80) {
        out += utf8[at];
      }
      at += n;
    }
    return out;
  }

 private:
  enum class Result { Done, Incomplete, Invalid };
  Result Convert(iconv_t cd, const std::string& in, std::string& out) const {
    std::lock_guard<std::mutex> hold(lock_);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* from = const_cast<char*>(in.data());
    size_t left = in.size();
    char* to = buffer;
    size_t room = sizeof buffer;
    if (iconv(cd, &from, &left, &to, &room) == static_cast<size_t>(-1))
      return errno == EINVAL ? Result::Incomplete : Result::Invalid;
    out.append(buffer, to);
    return Result::Done;
  }

  iconv_t toUtf8_;
  iconv_t fromUtf8_;
  std::array<bool, 256> lead_{};
  bool doubleByte_ = false;
  mutable std::mutex lock_;
};

}  // namespace

std::unique_ptr<CodePage> NumberedCodePage(unsigned number) {
  if (number == 65001) return std::make_unique<Utf8CodePage>();
  std::string name = "CP" + std::to_string(number);
  iconv_t toUtf8 = iconv_open("UTF-8", name.c_str());
  if (toUtf8 == reinterpret_cast<iconv_t>(-1)) return nullptr;
  iconv_t fromUtf8 = iconv_open(name.c_str(), "UTF-8");
  if (fromUtf8 == reinterpret_cast<iconv_t>(-1)) {
    iconv_close(toUtf8);
    return nullptr;
  }
  return std::make_unique<IconvCodePage>(toUtf8, fromUtf8);
}

CodePage& SystemCodePage() {
  // Never destroyed, as the statics that may convert at exit outlive it.
  static CodePage* system = [] {
    std::unique_ptr<CodePage> page = NumberedCodePage(1252);
    return page ? page.release() : new Utf8CodePage;
  }();
  return *system;
}
