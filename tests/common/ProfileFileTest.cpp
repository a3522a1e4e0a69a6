/*
 * Runs ProfileFile on small settings files in a temporary folder and compares returned values,
 * buffer bytes and the file's text exactly. Tables cover reading and editing; separate tests cover
 * lists, numbers, the cached parse and failures. For the failures HeldFile puts itself in place of
 * the file system and the host, so that reads fail until the pauses taken have used up the hold,
 * and message boxes are collected instead of shown. Structs derived from it also refuse or count
 * the two ways a write can reach the file. Such an object has to live as long as the calls it is
 * to catch, since its destructor puts the previous ones back.
 */
#include "common/ProfileFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "TempDir.h"
#include "common/Host.h"

namespace {

// Another program has the file open without sharing (a backup tool, an
// indexer, an editor) for a while; the pauses the engine takes are the
// clock that lets it go.
class HeldFile : public FileSystem, public Host {
 public:
  // The members declared above these two, the hold time and the boxes, are already initialised
  // when the object registers itself, so a call arriving from then on finds them usable.
  HeldFile() : previousFs_(SetFileSystem(this)), previousHost_(SetHost(this)) {}
  ~HeldFile() override {
    SetFileSystem(previousFs_);
    SetHost(previousHost_);
  }
  // A held file gives false and an empty text together. A caller that looks only at the text would
  // take the file for an empty one, which is what the tests of a held file watch for.
  bool Read(const std::string& path, std::string& content) override {
    if (heldMs > 0) {
      content.clear();
      return false;
    }
    return FileSystem::Read(path, content);
  }
  int ShowMessage(const std::string& text, const std::string&, unsigned) override {
    boxes.push_back(text);
    return kBoxAnswerOk;
  }
  void Beep(unsigned, unsigned) override {}
  // No real time passes: a pause only takes its length off the hold and stops at zero, so a pause
  // of 50 with 30 left gives 0. A hold of 1 << 30 ms is about twelve days and outlasts any short
  // wait.
  void Pause(unsigned ms) override { heldMs = heldMs > static_cast<int>(ms) ? heldMs - static_cast<int>(ms) : 0; }

  int heldMs = 0;
  std::vector<std::string> boxes;

 private:
  FileSystem* previousFs_;
  Host* previousHost_;
};

// One read and its outcome. The size is what the call is told, which may be less than the real
// buffer but must not exceed its 64 bytes; the expected return leaves out the terminating null.
struct StringCase {
  const char* label;
  const char* file;
  const char* section;
  const char* key;
  const char* def;
  size_t size;
  const char* expected;
  size_t expectedReturn;
};

// Found by the test library through the argument's namespace; a failing case then shows its label
// rather than the raw bytes of the struct.
void PrintTo(const StringCase& c, std::ostream* os) {
  *os << c.label;
}

class ProfileRead : public ::testing::TestWithParam<StringCase> {};

TEST_P(ProfileRead, ReadsAsWindowsDoes) {
  const StringCase& c = GetParam();
  TempDir dir;
  dir.Write("t.ini", c.file);
  ProfileFile ini(dir.File("t.ini"));
  char buf[64];
  // The filler makes a missing terminator visible: buf[n] would still be '#' instead of 0.
  std::fill(std::begin(buf), std::end(buf), '#');
  size_t n = ini.GetString(c.section, c.key, c.def, buf, c.size);
  EXPECT_EQ(n, c.expectedReturn);
  EXPECT_EQ(std::string(buf, n), c.expected);
  if (c.size > 0) {
    EXPECT_EQ(buf[n], 0);
  }
}

const char* kBasic = "[s]\r\nkey=value\r\n  spaced  =  a b  \r\nquoted=\" x \"\r\nodd=\"x'\r\n";

// A result that does not fit is cut to size - 1 characters and still terminated: val1 into 4 bytes
// gives val and returns 3, and into 1 byte gives only the terminator and returns 0. Of duplicate
// sections only the first is searched, so a key that stands only in the second gives the default.
INSTANTIATE_TEST_SUITE_P(
    Strings, ProfileRead,
    ::testing::Values(
        StringCase{"plain", kBasic, "s", "key", "d", 64, "value", 5},
        StringCase{"case_insensitive_names", kBasic, "S", "KEY", "d", 64, "value", 5},
        StringCase{"blanks_trimmed", kBasic, "s", "spaced", "d", 64, "a b", 3},
        StringCase{"caller_spaces_trimmed", kBasic, " s ", " key ", "d", 64, "value", 5},
        StringCase{"caller_tab_kept", kBasic, "s", "key\t", "d", 64, "d", 1},
        StringCase{"quotes_stripped", kBasic, "s", "quoted", "d", 64, " x ", 3},
        StringCase{"mixed_quotes_kept", kBasic, "s", "odd", "d", 64, "\"x'", 3},
        StringCase{"truncated", "[s]\nk=val1\n", "s", "k", "", 4, "val", 3},
        StringCase{"size_one", "[s]\nk=val1\n", "s", "k", "", 1, "", 0},
        StringCase{"default_trailing_spaces", "", "s", "k", "  x   ", 64, "  x", 3},
        StringCase{"null_default", "", "s", "k", nullptr, 64, "", 0},
        StringCase{"no_inline_comment", "[s]\npepsi=diet ;gag\n", "s", "pepsi", "", 64, "diet ;gag", 9},
        StringCase{"comment_line", "[s]\n;k=1\n", "s", ";k", "d", 64, "d", 1},
        StringCase{"hash_is_a_key", "[s]\n#a=1\n", "s", "#a", "d", 64, "1", 1},
        StringCase{"first_equals_splits", "[s]\n  a  = b=c  \n", "s", "a", "", 64, "b=c", 3},
        StringCase{"empty_key_name", "[s]\n=v\n", "s", "", "d", 64, "v", 1},
        StringCase{"line_without_equals", "[s]\nlonely\n", "s", "lonely", "d", 64, "d", 1},
        StringCase{"before_first_section", "k=1\n[s]\n", "", "k", "d", 64, "d", 1},
        StringCase{"empty_section_name", "k=1\n[]\nk=2\n", "", "k", "d", 64, "2", 1},
        StringCase{"first_duplicate_key", "[s]\nk=1\nk=2\n", "s", "k", "", 64, "1", 1},
        StringCase{"first_duplicate_section", "[s]\nk=1\n[s]\nk=2\nj=3\n", "s", "j", "d", 64, "d", 1},
        StringCase{"header_first_bracket", "[a]b]\nk=1\n", "a", "k", "", 64, "1", 1},
        StringCase{"header_without_bracket", "[open\nk=1\n", "open", "k", "", 64, "1", 1},
        StringCase{"text_after_bracket", "[s]k=v\nk=2\n", "s", "k", "", 64, "2", 1},
        StringCase{"cr_only_lines", "[s]\rk=1\rj=2", "s", "j", "", 64, "2", 1}),
    [](const auto& p) { return std::string(p.param.label); });

// Lists cannot be expressed as C strings in the table above; these check the
// exact bytes of the cut rule.
TEST(ProfileLists, SectionNamesCutAsWindows) {
  TempDir dir;
  dir.Write("t.ini", "[ section1 ]\r\n[section2]\r\n[section3]\r\n");
  ProfileFile ini(dir.File("t.ini"));
  // The whole list takes 3 * 9 + 1 = 28 bytes. With 29 the return is 27, all but the last null.
  // With 28 everything fits, yet the return is 26, size - 2, the same as for a cut list, so that
  // return alone does not prove a loss. With 27 the last name loses its final character and two
  // nulls still end the list.
  struct {
    size_t size, ret;
    std::string bytes;
  } cases[] = {
      {29, 27, std::string("section1\0section2\0section3\0\0", 28)},
      {28, 26, std::string("section1\0section2\0section3\0\0", 28)},
      {27, 25, std::string("section1\0section2\0section\0\0", 27)},
  };
  for (const auto& c : cases) {
    char buf[40];
    std::fill(std::begin(buf), std::end(buf), '#');
    EXPECT_EQ(ini.GetSectionNames(buf, c.size), c.ret) << c.size;
    // Compared with an explicit length, because the nulls between the names would end a C string
    // at the first one.
    EXPECT_EQ(std::string(buf, c.bytes.size()), c.bytes) << c.size;
  }
}

TEST(ProfileLists, SectionEntriesInFileOrderAndCut) {
  TempDir dir;
  dir.Write("t.ini", "[s]\r\nname1=val1\r\nname2=\r\n; note\r\nname3\r\n\r\nname4=val4\r\n[t]\r\nx=1\r\n");
  ProfileFile ini(dir.File("t.ini"));
  char buf[64];
  // The comment and the blank line are left out but name3, which has no equals sign, stays: 11 + 7
  // + 6 + 11 = 35 bytes, and the closing null makes 36.
  EXPECT_EQ(ini.GetSection("s", buf, sizeof buf), 35u);
  EXPECT_EQ(std::string(buf, 36), std::string("name1=val1\0name2=\0name3\0name4=val4\0\0", 36));
  // Cut to 24 bytes, two are kept for the closing nulls, which leaves 22: 11 for name1=val1, 7 for
  // name2= and 4 for what remains of name3.
  EXPECT_EQ(ini.GetSection("s", buf, 24), 22u);
  EXPECT_EQ(std::string(buf, 24), std::string("name1=val1\0name2=\0name\0\0", 24));
  EXPECT_EQ(ini.GetSection("missing", buf, sizeof buf), 0u);
  EXPECT_EQ(buf[0], '\0');
  // The form that returns a vector follows the same cut when given a size, so its last entry is
  // shortened too.
  EXPECT_EQ(ini.GetSection("s", 24), (std::vector<std::string>{"name1=val1", "name2=", "name"}));
}

TEST(ProfileLists, KeyNamesSkipCommentsAndLinesWithoutEquals) {
  TempDir dir;
  dir.Write("t.ini", "[s]\na=1\n;c=2\nb\nc=3\n");
  ProfileFile ini(dir.File("t.ini"));
  char buf[16];
  // A null key asks for the names of the keys. Unlike the section listing above, this one leaves
  // out the line without an equals sign, so a and c with their nulls make 4.
  EXPECT_EQ(ini.GetString("s", nullptr, "", buf, sizeof buf), 4u);
  EXPECT_EQ(std::string(buf, 5), std::string("a\0c\0\0", 5));
}

TEST(ProfileLists, MissingFileHasNoSections) {
  TempDir dir;
  ProfileFile ini(dir.File("none.ini"));
  // Filled beforehand, so the check of buf[0] proves that the call wrote an empty list even though
  // there was no file to read.
  char buf[8] = "#######";
  EXPECT_EQ(ini.GetSectionNames(buf, sizeof buf), 0u);
  EXPECT_EQ(buf[0], '\0');
}

TEST(ProfileInt, LeadingNumberAsWindows) {
  TempDir dir;
  dir.Write("t.ini",
            "[n]\nneg=-1\nplus=+1\nwrap=4294967296\nwrap1=4294967297\nmixed=42A94967297\n"
            "letters=B4294967297\nhex=0x1C2\noct=0o17\nbin=0b101\ndec0=010\nquoted=\"12\"\n"
            "empty=\nsemi=10290 ; Europa+\n");
  ProfileFile ini(dir.File("t.ini"));
  // Digits are read up to the first character that does not fit, so 42A94967297 is 42 and a value
  // starting with a letter is 0. Results wrap at 32 bits: -1 becomes 4294967295 and 4294967297
  // becomes 1. A leading zero alone does not mean octal, so 010 is 10. The default is used for a
  // missing key and for an empty value, not for text that is no number.
  struct {
    const char* key;
    unsigned expected;
  } cases[] = {
      {"neg", 4294967295u}, {"plus", 1},    {"wrap", 0},     {"wrap1", 1},    {"mixed", 42},
      {"letters", 0},       {"hex", 0x1C2}, {"oct", 15},     {"bin", 5},      {"dec0", 10},
      {"quoted", 12},       {"empty", 77},  {"missing", 77}, {"semi", 10290},
  };
  for (const auto& c : cases) EXPECT_EQ(ini.GetInt("n", c.key, 77), c.expected) << c.key;
  // A negative default comes back through the same unsigned type, so the caller has to convert it
  // to get -5 again.
  EXPECT_EQ(ini.GetInt("nosection", "neg", -5), static_cast<unsigned>(-5));
}

// An edit and the exact bytes it must leave, line ends included.
struct WriteCase {
  const char* label;
  const char* before;  // nullptr: no file
  std::function<void(ProfileFile&)> change;
  const char* after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.label;
}

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, EditsTheTextInPlace) {
  const WriteCase& c = GetParam();
  TempDir dir;
  // Without a starting text the file is not even created, so the edit itself has to make it.
  if (c.before) dir.Write("t.ini", c.before);
  ProfileFile ini(dir.File("t.ini"));
  c.change(ini);
  EXPECT_EQ(dir.Read("t.ini"), c.after);
}

// An edit changes only the lines it concerns. A replaced value keeps its line's own ending, while
// an added line ends in CR LF even in a file that uses LF alone. A new key goes straight after the
// last key of its section, before trailing comments and blank lines. Blanks around section and key
// names are dropped, but those in the value are written as given.
INSTANTIATE_TEST_SUITE_P(
    Writes, ProfileWrite,
    ::testing::Values(
        WriteCase{"new_file", nullptr, [](ProfileFile& f) { f.WriteString("App", "key", ""); },
                  "[App]\r\nkey=\r\n"},
        WriteCase{"replace_keeps_place_and_rest", "; top\n[s]\n  a = 1 \n\n b=2\n[t]\nx=1\n",
                  [](ProfileFile& f) { f.WriteString("S", "A", "9"); },
                  "; top\n[s]\na=9\n\n b=2\n[t]\nx=1\n"},
        WriteCase{"append_after_last_key", "[s]\r\na=1\r\n; c\r\n\r\n[t]\r\n",
                  [](ProfileFile& f) { f.WriteString("s", "b", "2"); },
                  "[s]\r\na=1\r\nb=2\r\n; c\r\n\r\n[t]\r\n"},
        WriteCase{"append_to_empty_section", "[s]\r\n[t]\r\n",
                  [](ProfileFile& f) { f.WriteString("s", "b", "2"); }, "[s]\r\nb=2\r\n[t]\r\n"},
        WriteCase{"new_section_after_unended_line", "[s]\r\na=1",
                  [](ProfileFile& f) { f.WriteString(" t ", " k ", " v "); },
                  "[s]\r\na=1\r\n[t]\r\nk= v \r\n"},
        WriteCase{"keys_in_call_order", "",
                  [](ProfileFile& f) {
                    f.WriteString("s", "one", "1");
                    f.WriteInt("s", "two", -2);
                  },
                  "[s]\r\none=1\r\ntwo=-2\r\n"},
        WriteCase{"delete_key", "[s]\na=1\nb=2\n", [](ProfileFile& f) { f.WriteString("s", "a", nullptr); },
                  "[s]\nb=2\n"},
        WriteCase{"delete_last_key_keeps_header", "[s]\na=1\n",
                  [](ProfileFile& f) { f.WriteString("s", "a", nullptr); }, "[s]\n"},
        WriteCase{"delete_section", "[s]\na=1\n;c\n[t]\nb=2\n",
                  [](ProfileFile& f) { f.WriteString("s", nullptr, nullptr); }, "[t]\nb=2\n"},
        WriteCase{"first_duplicate_changes", "[s]\na=1\n[s]\na=2\n",
                  [](ProfileFile& f) { f.WriteString("s", "a", "3"); }, "[s]\na=3\n[s]\na=2\n"},
        WriteCase{"section_replaced_comments_stay", "[c]\nK1=1\n; keep\nK2=2\nlonely\n[d]\nx=1\n",
                  [](ProfileFile& f) {
                    // The new entries go where the section's keys began, and the kept comment
                    // follows them. The line without an equals sign counts as an entry and goes.
                    // K2 is written anew although its value is the same, so it now ends in CR LF.
                    f.WriteSection("c", {"K2=2", "K3=3"});
                  },
                  "[c]\nK2=2\r\nK3=3\r\n; keep\n[d]\nx=1\n"},
        WriteCase{"section_created", "[d]\nx=1", [](ProfileFile& f) { f.WriteSection("c", {"K1=1"}); },
                  "[d]\nx=1\r\n[c]\r\nK1=1\r\n"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(ProfileCache, SeesChangesMadeBehindItsBack) {
  TempDir dir;
  dir.Write("t.ini", "[s]\nk=1\n");
  ProfileFile ini(dir.File("t.ini"));
  EXPECT_EQ(ini.GetInt("s", "k", 0), 1u);
  dir.Write("t.ini", "[s]\nk=22\n");  // another size
  EXPECT_EQ(ini.GetInt("s", "k", 0), 22u);
  ProfileFile other(dir.File("t.ini"));
  // 22 becomes 33 without a change of length, so a cache that compared sizes alone would go on
  // answering 22.
  other.WriteString("s", "k", "33");  // the same size, another file object
  EXPECT_EQ(ini.GetInt("s", "k", 0), 33u);
}

TEST(ProfileCache, AnUnchangedValueLeavesTheFileAlone) {
  TempDir dir;
  dir.Write("t.ini", "[s]\r\nFreq=10290\r\n");
  ProfileFile ini(dir.File("t.ini"));
  FileStamp before = StampFile(dir.File("t.ini"));
  // The key is found whatever its case, and an equal value counts as a success without a write.
  // The unchanged stamp shows this where comparing the text could not.
  EXPECT_TRUE(ini.WriteString("s", "FREQ", "10290"));
  EXPECT_EQ(StampFile(dir.File("t.ini")), before);
  EXPECT_TRUE(ini.WriteString("s", "Freq", "9975"));
  EXPECT_EQ(dir.Read("t.ini"), "[s]\r\nFreq=9975\r\n");
}

TEST(ProfileFailure, UnwritableFileIsLeftIntactAndReadsGoOn) {
  TempDir dir;
  // Nothing is held in this test; the object is here to collect the message boxes.
  HeldFile host;
  ProfileFile missingFolder(dir.File("no/such/folder.ini"));
  EXPECT_FALSE(missingFolder.WriteString("s", "k", "v"));
  EXPECT_FALSE(missingFolder.WriteString("s", "k2", "v"));
  EXPECT_EQ(missingFolder.GetString("s", "k", "d"), "d");
  ASSERT_EQ(host.boxes.size(), 1u) << "said once, not per write";
  EXPECT_NE(host.boxes[0].find("could not be written"), std::string::npos) << host.boxes[0];

  ProfileFile noPath("");
  EXPECT_FALSE(noPath.WriteString("s", "k", "v"));
  EXPECT_EQ(noPath.GetInt("s", "k", 7), 7u);
  EXPECT_EQ(host.boxes.size(), 1u) << "a file without a path is no file to warn of";
}

TEST(ProfileFailure, NoTemporaryFileIsLeftBehind) {
  TempDir dir;
  ProfileFile ini(dir.File("t.ini"));
  // Twenty writes to the same file, after which the folder may hold that one file and nothing
  // else.
  for (int i = 0; i < 20; ++i) ini.WriteInt("s", ("k" + std::to_string(i)).c_str(), i);
  EXPECT_EQ(ini.GetSection("s").size(), 20u);
  auto entries = std::distance(std::filesystem::directory_iterator(dir.Path()), {});
  EXPECT_EQ(entries, 1);
}

constexpr const char* kSettings =
    "[Etheron]\r\nSkin=Amber\r\nChannel=2\r\nStereo=0\r\nFreq=10290\r\nxy=40,60\r\n"
    "[Channels]\r\nK1=10470 ; Rock Line\r\nK2=10650\r\n";
constexpr const char* kAppended = "K3=9850 ; Dance Wave\r\n";

// The fault seen: a line appended, the file held for 300 ms, one grid step
// (its "Freq" write) meanwhile, and the file afterwards held only the step.
TEST(ProfileHeldByAnotherProgram, AReadThatFailsIsNeverTakenForAnEmptyFile) {
  // One hold and what must come of it. A write is expected to succeed when the hold ends within
  // the time the engine is ready to wait, 300 ms here, and to be refused otherwise.
  struct Case {
    const char* label;
    bool readBefore;  // the engine has parsed the file before the lock
    int heldMs;
    bool written;
    bool readDuringHold = false;  // a read in passing meets the holder first
  } cases[] = {
      {"held_300_ms_after_a_read", true, 300, true},
      {"held_300_ms_before_any_read", false, 300, true},
      {"held_300_ms_with_a_read_meanwhile", true, 300, true, true},
      {"held_longer_than_the_wait", true, 1 << 30, false},
      {"held_longer_before_any_read", false, 1 << 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.Write("Etheron.ini", kSettings);
    HeldFile held;
    ProfileFile ini(dir.File("Etheron.ini"));
    if (c.readBefore) {
      ASSERT_EQ(ini.GetString("Etheron", "Skin", ""), "Amber");
    }
    // Another program's line arrives after the first parse, if there was one. A write built on
    // that older parse would drop the line.
    dir.Write("Etheron.ini", std::string(kSettings) + kAppended);
    // Set only now, so that the earlier read went through and the hold meets what follows.
    held.heldMs = c.heldMs;
    if (c.readDuringHold) {
      // Channel is 2 both before and after the appended line, so the answer is right from either
      // text. What matters is the write after it, which must still pick up the appended line and
      // not rely on the older parse.
      EXPECT_EQ(ini.GetString("Etheron", "Channel", ""), "2");
    }
    EXPECT_EQ(ini.WriteInt("Etheron", "Freq", 10295), c.written);
    // Only a case that neither read the file before nor got its write through has no text to
    // answer from, so it gives the caller's default.
    EXPECT_EQ(ini.GetString("Etheron", "Skin", ""), c.readBefore || c.written ? "Amber" : "");
    std::string expected = std::string(kSettings) + kAppended;
    if (c.written) {
      // Both texts are 10 characters long, and the appended line must still be there after them.
      expected.replace(expected.find("Freq=10290"), 10, "Freq=10295");
    }
    EXPECT_EQ(dir.Read("Etheron.ini"), expected);
    if (c.written) {
      EXPECT_TRUE(held.boxes.empty());
      continue;
    }
    // Refused, said once however often the radio writes, and written again
    // as soon as the file can be read.
    EXPECT_FALSE(ini.WriteInt("Etheron", "Freq", 10300));
    EXPECT_FALSE(ini.WriteString("Channels", "K4", "10000"));
    ASSERT_EQ(held.boxes.size(), 1u);
    EXPECT_NE(held.boxes[0].find(dir.File("Etheron.ini")), std::string::npos) << held.boxes[0];
    EXPECT_EQ(dir.Read("Etheron.ini"), expected);
    held.heldMs = 0;
    EXPECT_TRUE(ini.WriteInt("Etheron", "Freq", 10300));
    // The expected text still holds 10290 here, because the refused writes never reached the file.
    expected.replace(expected.find("Freq=10290"), 10, "Freq=10300");
    EXPECT_EQ(dir.Read("Etheron.ini"), expected);
    // The write that succeeds adds no message to the one already shown.
    EXPECT_EQ(held.boxes.size(), 1u);
  }
}

// A write the file system refuses leaves the parse at what the file holds,
// not at the change that was not saved.
TEST(ProfileHeldByAnotherProgram, AFailedReplaceIsNotWhatLaterReadsSee) {
  // Reading still works, but both ways of saving fail, so the parse is made and the change to it
  // is lost on the way to the file.
  struct Refusing : HeldFile {
    ReplaceResult Replace(const std::string&, const std::string&, bool) override { return ReplaceResult::Failed; }
    bool Rewrite(const std::string&, const InPlaceEdit&, bool, bool) override { return false; }
  };
  TempDir dir;
  dir.Write("Etheron.ini", kSettings);
  Refusing fs;
  ProfileFile ini(dir.File("Etheron.ini"));
  EXPECT_FALSE(ini.WriteInt("Etheron", "Freq", 10295));
  // From here on the file cannot be read again, so the answer has to come from memory. It must be
  // 10290, as in the file, and not the 10295 that was refused.
  fs.heldMs = 1 << 30;
  EXPECT_EQ(ini.GetString("Etheron", "Freq", ""), "10290");
  EXPECT_EQ(dir.Read("Etheron.ini"), kSettings);
}

// Which way a write reaches the file: into the file itself for a value that
// keeps its length inside one sector, or where no file can be created beside
// it (Program Files to a standard user); else through a replace.
TEST(ProfileWriteWays, InPlaceWhereItIsSafeOrTheOnlyWayElseReplaced) {
  // Counts the calls for either way and otherwise lets them through to the real file. Answering
  // that no file can be made beside the settings is what sends a write on to the rewrite in place.
  struct Ways : HeldFile {
    ReplaceResult Replace(const std::string& path, const std::string& content, bool wait) override {
      ++replaces;
      return noFileBeside ? ReplaceResult::NoFileBeside : HeldFile::Replace(path, content, wait);
    }
    bool Rewrite(const std::string& path, const InPlaceEdit& edit, bool flush, bool wait) override {
      ++rewrites;
      flushed = flush;
      if (!fileWritable) return false;
      // The other program's text lands after the engine has worked out its edit and before the
      // edit is applied, the moment when a remembered position can be out of date. It is cleared
      // afterwards, so it happens once per case.
      if (!meanwhile.empty()) std::ofstream(path, std::ios::binary) << meanwhile;
      meanwhile.clear();
      return HeldFile::Rewrite(path, edit, flush, wait);
    }
    bool noFileBeside = false, fileWritable = true, flushed = false;
    std::string meanwhile;  // what another program writes just before the rewrite
    int replaces = 0, rewrites = 0;
  };
  const std::string settings = kSettings;
  auto withFreq = [&](const std::string& freq) {
    return std::string(settings).replace(settings.find("10290"), 5, freq);
  };
  // Places a value at a chosen offset. The text around the name takes 5 + 5 + 7 = 17 bytes, so
  // with 495 letters the Freq value starts at byte 512, the first of the second 512-byte sector.
  // With 600 letters the name itself runs from byte 10 to 609 and crosses that border.
  auto named = [](char c, size_t n, const char* freq) {
    return "[s]\r\nName=" + std::string(n, c) + "\r\nFreq=" + freq + "\r\n";
  };
  // The counts tell the route taken. A replace and a rewrite that is flushed mean that no file
  // could be made beside the settings and the whole text went in place. In the last case the
  // rewrite comes first, unflushed, finds other bytes than expected, and the replace then does the
  // work.
  struct Case {
    const char* label;
    std::string before;
    const char* section;
    const char* key;
    std::string value;  // empty: the key is deleted
    bool noFileBeside, fileWritable;
    std::string meanwhile;
    bool written;
    int replaces, rewrites;
    bool flushed;
    std::string after;
  } cases[] = {
      {"same length: in place, unflushed", settings, "Etheron", "Freq", "10295", false, true, "", true, 0, 1,
       false, withFreq("10295")},
      {"shorter: replaced", settings, "Etheron", "Freq", "9975", false, true, "", true, 1, 0, false,
       withFreq("9975")},
      {"same length past the first sector, inside the second", named('a', 495, "10290"), "s", "Freq", "10295",
       false, true, "", true, 0, 1, false, named('a', 495, "10295")},
      {"same length across two sectors: replaced", named('b', 600, "10290"), "s", "Name", std::string(600, 'c'),
       false, true, "", true, 1, 0, false, named('c', 600, "10290")},
      {"no file beside: a longer value rewritten in place, flushed", settings, "Etheron", "Freq", "101000", true,
       true, "", true, 1, 1, true, withFreq("101000")},
      {"no file beside: a deleted key rewritten in place", settings, "Etheron", "Stereo", "", true, true, "",
       true, 1, 1, true, std::string(settings).replace(settings.find("Stereo=0\r\n"), 10, "")},
      {"no file beside and the file refuses writing", settings, "Etheron", "Freq", "101000", true, false, "",
       false, 1, 1, true, settings},
      {"a line inserted meanwhile: never bytes at a shifted place", settings, "Etheron", "Freq", "10295", false,
       true, "[A]\r\n" + settings, true, 1, 1, false, withFreq("10295")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.Write("Etheron.ini", c.before);
    Ways ways;
    ways.noFileBeside = c.noFileBeside;
    ways.fileWritable = c.fileWritable;
    ways.meanwhile = c.meanwhile;
    ProfileFile ini(dir.File("Etheron.ini"));
    // A null value is what deletes a key, so the table's mark for a deletion is turned into one
    // here.
    const char* value = c.value.empty() ? nullptr : c.value.c_str();
    EXPECT_EQ(ini.WriteString(c.section, c.key, value), c.written);
    EXPECT_EQ(ways.replaces, c.replaces);
    EXPECT_EQ(ways.rewrites, c.rewrites);
    // Without a rewrite the flag was never set and says nothing.
    if (c.rewrites) {
      EXPECT_EQ(ways.flushed, c.flushed);
    }
    EXPECT_EQ(dir.Read("Etheron.ini"), c.after);
    EXPECT_EQ(ways.boxes.size(), c.written ? 0u : 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "nothing left beside";
    // A later read has to agree with the file: the new value after a write, the default after a
    // deletion, and the old 10290 after a refusal.
    EXPECT_EQ(ini.GetString(c.section, c.key, "gone"), c.written && value ? c.value : (c.written ? "gone" : "10290"));
  }
}

// Whether the settings file is open in this process, as another program
// finds out: on Windows an open that shares nothing is refused.
bool HeldOpenHere(const std::string& path) {
#ifdef _WIN32
  // Sharing nothing conflicts with a handle that is already open, which shows as a sharing
  // violation. If the open succeeds, nobody had the file, and the probe's own handle is closed at
  // once so that it does not hold the file itself.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(h);
  return false;
#else
  std::error_code ec;
  // Goes through this process's open descriptors and compares the files they lead to, not the
  // names. Descriptors that are no files, such as pipes, set the error code and count as
  // different.
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd"))
    if (std::filesystem::equivalent(std::filesystem::read_symlink(fd.path(), ec), path, ec)) return true;
  return false;
#endif
}

// A sweep's "Freq" writes go into a file kept open between them; whatever
// another program or a longer value does to the file meanwhile, each write
// reaches the file the name leads to, and the file is let go at the end.
TEST(ProfileWriteWays, AFileKeptOpenForASweepFollowsTheNameAndIsLetGo) {
  TempDir dir;
  const std::string path = dir.File("Etheron.ini");
  const std::string settings = kSettings;
  // Changes the first match in a copy of the text. The searched text must be there, since
  // replacing at a position that was not found throws.
  auto with = [&](const char* from, const char* to, std::string text) {
    return text.replace(text.find(from), std::string(from).size(), to);
  };
  dir.Write("Etheron.ini", settings);
  ProfileFile ini(path);
  {
    // The file is kept open for as long as this object lives, so the block's end is what lets it
    // go.
    RewrittenFileKeptOpen sweep;
    ASSERT_TRUE(ini.WriteInt("Etheron", "Freq", 10295));
    EXPECT_EQ(dir.Read("Etheron.ini"), with("10290", "10295", settings));
    EXPECT_TRUE(HeldOpenHere(path)) << "kept open between the writes";
    ASSERT_TRUE(ini.WriteInt("Etheron", "Freq", 10300));
    EXPECT_EQ(dir.Read("Etheron.ini"), with("10290", "10300", settings));

    // Another program replaces the file with one of the same size.
    std::string theirs = with("Stereo=0", "Stereo=1", with("10290", "10300", settings));
    dir.Write("Etheron.ini.theirs", theirs);
    std::error_code refused;
    std::filesystem::rename(dir.File("Etheron.ini.theirs"), path, refused);
#ifdef _WIN32
    // Windows refuses to rename over a file that is open: that replace has
    // to wait for the sweep's end.
    ASSERT_TRUE(refused);
    std::filesystem::remove(dir.File("Etheron.ini.theirs"));
    // The rename did not happen here, so the expected text is taken from the file as it stands,
    // and the checks below serve both platforms.
    theirs = dir.Read("Etheron.ini");
#else
    ASSERT_FALSE(refused) << refused.message();
#endif
    // Where the rename went through, the descriptor kept open still leads to the old file, which
    // no longer has a name. A write through it would succeed and be lost, so the name has to be
    // followed again.
    ASSERT_TRUE(ini.WriteInt("Etheron", "Freq", 10305));
    EXPECT_EQ(dir.Read("Etheron.ini"), with("10300", "10305", theirs)) << "written into the file that replaced it";

    // A value whose length changes replaces the file; the next goes in place.
    ASSERT_TRUE(ini.WriteInt("Etheron", "Freq", 9975));
    ASSERT_TRUE(ini.WriteInt("Etheron", "Freq", 9980));
    EXPECT_EQ(dir.Read("Etheron.ini"), with("10300", "9980", theirs));

    // Another program edits it in place, then the next write.
    std::string edited = with("Skin=Amber", "Skin=Ocean", with("10300", "9980", theirs));
    dir.Write("Etheron.ini", edited);
    ASSERT_TRUE(ini.WriteInt("Etheron", "Freq", 9985));
    EXPECT_EQ(dir.Read("Etheron.ini"), with("9980", "9985", edited));
  }
  EXPECT_FALSE(HeldOpenHere(path)) << "let go when the sweep ends";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "nothing left beside";
}

#ifndef _WIN32
// A write killed between making its file and moving it over leaves that file;
// the next write of the settings clears it, and nothing it did not make.
TEST(ProfileFailure, ALaterWriteClearsWhatAnInterruptedOneLeft) {
  TempDir dir;
  dir.Write("t.ini", "[s]\r\nk=1\r\n");
  // Forked only to obtain a process number that is no longer in use. The child leaves through
  // _exit, so it runs none of the test program's own cleanup, and waiting for it removes it from
  // the process table.
  pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);  // a process that has ended
  // The parent of the test process serves as a number that belongs to a running process.
  std::string dead = std::to_string(child), live = std::to_string(getppid());
  std::vector<std::string> kept = {
      "t.ini." + live + ".tmp",  // a running process may be writing
      "t.ini.tmp",               // none of these are the engine's names
      "t.ini.0" + dead + ".tmp",
      "t.ini." + dead + "x.tmp",
      "t.ini." + dead + ".tmp.bak",
      "other.ini." + dead + ".tmp",
  };
  // Only this name has the engine's exact form and the number of an ended process, so it alone may
  // be cleared. Its text is cut off halfway, as an interrupted write would leave it.
  dir.Write("t.ini." + dead + ".tmp", "[s]\r\nk=half");
  for (const auto& name : kept) dir.Write(name, "mine");

  ProfileFile ini(dir.File("t.ini"));
  ASSERT_TRUE(ini.WriteString("s", "k", "2"));
  EXPECT_FALSE(dir.Exists("t.ini." + dead + ".tmp"));
  // The content is compared as well as the presence, so a file that was overwritten would be
  // noticed too.
  for (const auto& name : kept) EXPECT_EQ(dir.Read(name), "mine") << name;
  EXPECT_EQ(dir.Read("t.ini"), "[s]\r\nk=2\r\n");
}
#endif

}  // namespace
