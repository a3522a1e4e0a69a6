#include "common/CodePage.h"

#include <gtest/gtest.h>

#include "common/Utf8.h"

namespace {

// Installs a numbered code page for one test and gives the system's back.
class UsingCodePage {
 public:
  explicit UsingCodePage(unsigned number) : page_(NumberedCodePage(number)) {
    previous_ = SetCodePage(page_.get());
  }
  ~UsingCodePage() { SetCodePage(previous_); }
  bool Available() const { return page_ != nullptr; }
  const CodePage& Page() const { return *page_; }

 private:
  std::unique_ptr<CodePage> page_;
  CodePage* previous_ = nullptr;
};

struct CrossingCase {
  unsigned codePage;
  const char* utf8;
  const char* text;  // in the code page
  int replaced;
};

// What a name from a UTF-8 list becomes: the code page's own letters, and
// '?' for each character it lacks, never a look-alike ("L" for "Ł").
TEST(CodePage, NamesCrossBothWaysAndWhatIsMissingIsCounted) {
  const CrossingCase cases[] = {
      {1252, "Radio K\xC3\xB6ln", "Radio K\xF6ln", 0},
      {1252, "\xE2\x82\xAC 5", "\x80 5", 0},  // the euro sign
      {1252,
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "?\xF3"
       "d?",
       2},                                          // Łódź: no best fit
      {1252, "\xE6\x97\xA5\xE6\x9C\xAC", "??", 2},  // 日本
      {1252,
       "A\xF0\x9F\x98\x80"
       "B",
       "A?B", 1},                                                      // one character beyond 16 bits
      {932, "\xE6\x97\xA5\xE6\x9C\xAC FM", "\x93\xFA\x96\x7B FM", 0},  // 日本 FM
      {932, "K\xC3\xB6ln", "K?ln", 1},
      {65001, "K\xC3\xB6ln \xE6\x97\xA5", "K\xC3\xB6ln \xE6\x97\xA5", 0},
  };
  for (const CrossingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.codePage) + ": " + c.utf8);
    UsingCodePage page(c.codePage);
    ASSERT_TRUE(page.Available());
    int replaced = 0;
    EXPECT_EQ(CurrentCodePage().FromUtf8(c.utf8, replaced), c.text);
    EXPECT_EQ(replaced, c.replaced);
    if (c.replaced == 0) {
      EXPECT_EQ(CurrentCodePage().ToUtf8(c.text), c.utf8);
    }
  }
}

TEST(CodePage, EveryByteOfTheCodePageBecomesUtf8) {
  UsingCodePage page(1252);
  std::string all;
  for (int b = 0x20; b < 0x100; ++b) all += static_cast<char>(b);
  EXPECT_TRUE(IsUtf8(CurrentCodePage().ToUtf8(all)));
}

TEST(CodePage, TellsItsKindAndLeadBytes) {
  UsingCodePage japanese(932);
  EXPECT_EQ(japanese.Page().Characters(), CodePage::Kind::DoubleByte);
  EXPECT_TRUE(japanese.Page().IsLeadByte(0x93));
  EXPECT_FALSE(japanese.Page().IsLeadByte('a'));
  EXPECT_FALSE(japanese.Page().IsLeadByte(0xB1)) << "half-width katakana stand alone";
  EXPECT_EQ(UsingCodePage(1252).Page().Characters(), CodePage::Kind::SingleByte);
  EXPECT_EQ(UsingCodePage(65001).Page().Characters(), CodePage::Kind::Utf8);
}

struct CutCase {
  const char* label;
  unsigned codePage;
  std::string text;
  size_t maxBytes;
  std::string kept;
};

TEST(CodePage, ACutNeverSplitsACharacter) {
  const std::string a99(99, 'a');
  const CutCase cases[] = {
      {"short enough", 1252, "abc", 100, "abc"},
      {"one byte a letter", 1252, a99 + "\xC5\xE2\xF0", 100, a99 + "\xC5"},
      {"a double-byte letter across the limit", 932, a99 + "\x93\xFA", 100, a99},
      {"a double-byte letter inside", 932, std::string(98, 'a') + "\x93\xFA" + "b", 100,
       std::string(98, 'a') + "\x93\xFA"},
      // The trail byte 0x93 is also a lead byte: only a walk from the start
      // sees that the second 0x93 ends a letter.
      {"a trail byte that looks like a lead", 932, std::string(97, 'a') + "\x93\x93\x93\xFA", 100,
       std::string(97, 'a') + "\x93\x93"},
      {"half-width katakana are one byte", 932, a99 + "\xB1\xB2", 100, a99 + "\xB1"},
      {"UTF-8 as the code page", 65001, a99 + "\xC3\xA9", 100, a99},
      {"a three-byte letter in UTF-8", 65001, std::string(98, 'a') + "\xE6\x97\xA5", 100,
       std::string(98, 'a')},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.label);
    UsingCodePage page(c.codePage);
    ASSERT_TRUE(page.Available());
    EXPECT_EQ(CutCharacters(c.text, c.maxBytes), c.kept);
  }
}

}  // namespace
