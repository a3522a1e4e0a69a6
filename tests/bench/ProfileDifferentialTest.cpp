// Our settings-file engine against the Windows profile functions: the same
// operations on two copies of the same file must give the same results and
// leave the same bytes. Where Wine is known to differ from Windows, the case
// names the difference and our engine follows Windows (checked natively).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "common/ProfileFile.h"

namespace {

enum class OpType { String, Int, Section, Names, Write, WriteSection };

struct Op {
  OpType type;
  const char* section = nullptr;
  const char* key = nullptr;
  const char* text = nullptr;  // default of a read, value of a write
  size_t size = 64;
  std::vector<std::string> entries = {};
};

struct Case {
  const char* label;
  const char* file;  // nullptr: no file at all
  std::vector<Op> ops;
  // Wine rewrites the whole file on every write (normalised spacing, no blank
  // lines); then only what the file reads back is compared, not its bytes.
  bool wineRewrites = false;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.label;
}

Op Str(const char* s, const char* k, const char* def, size_t size = 64) {
  return {OpType::String, s, k, def, size};
}
Op Int(const char* s, const char* k, int def) {
  return {OpType::Int, s, k, reinterpret_cast<const char*>(static_cast<intptr_t>(def))};
}
Op Sec(const char* s, size_t size = 64) {
  return {OpType::Section, s, nullptr, nullptr, size};
}
Op Names(size_t size = 64) {
  return {OpType::Names, nullptr, nullptr, nullptr, size};
}
Op Put(const char* s, const char* k, const char* v) {
  return {OpType::Write, s, k, v};
}
Op PutSection(const char* s, std::vector<std::string> e) {
  return {OpType::WriteSection, s, nullptr, nullptr, 0, e};
}

// What one operation gave: its return value and the bytes it left in the
// buffer up to the terminators that matter.
std::string RunOp(const Op& op, const std::string& path, bool windows, ProfileFile& ours) {
  std::vector<char> buf(op.size + 8, '#');
  const char* p = path.c_str();
  long ret = 0;
  switch (op.type) {
    case OpType::String:
      ret = windows ? static_cast<long>(GetPrivateProfileStringA(op.section, op.key, op.text, buf.data(),
                                                                 static_cast<DWORD>(op.size), p))
                    : static_cast<long>(ours.GetString(op.section, op.key, op.text, buf.data(), op.size));
      break;
    case OpType::Int: {
      int def = static_cast<int>(reinterpret_cast<intptr_t>(op.text));
      unsigned v =
          windows ? GetPrivateProfileIntA(op.section, op.key, def, p) : ours.GetInt(op.section, op.key, def);
      return "int " + std::to_string(v);
    }
    case OpType::Section:
      ret = windows ? static_cast<long>(
                          GetPrivateProfileSectionA(op.section, buf.data(), static_cast<DWORD>(op.size), p))
                    : static_cast<long>(ours.GetSection(op.section, buf.data(), op.size));
      break;
    case OpType::Names:
      ret =
          windows
              ? static_cast<long>(GetPrivateProfileSectionNamesA(buf.data(), static_cast<DWORD>(op.size), p))
              : static_cast<long>(ours.GetSectionNames(buf.data(), op.size));
      break;
    case OpType::Write: {
      bool ok = windows ? WritePrivateProfileStringA(op.section, op.key, op.text, p) != 0
                        : ours.WriteString(op.section, op.key, op.text);
      return ok ? "written" : "failed";
    }
    case OpType::WriteSection: {
      std::string list;
      for (const auto& e : op.entries) list += e + '\0';
      list += '\0';
      bool ok = windows ? WritePrivateProfileSectionA(op.section, list.data(), p) != 0
                        : ours.WriteSection(op.section, op.entries);
      return ok ? "written" : "failed";
    }
  }
  size_t shown = std::min(op.size, static_cast<size_t>(ret) + 2);
  // A list cut short ends in two terminators on Windows; Wine writes only the
  // first of them, so the buffer's last byte is not compared.
  bool list = op.type != OpType::String || op.section == nullptr || op.key == nullptr;
  if (list && op.size >= 2 && static_cast<size_t>(ret) == op.size - 2) shown = op.size - 1;
  return "ret " + std::to_string(ret) + " [" + std::string(buf.data(), shown) + "]";
}

// Everything a reader can get from a file, read by the Windows functions.
std::string Dump(const std::string& path) {
  std::string out;
  char names[4096];
  DWORD n = GetPrivateProfileSectionNamesA(names, sizeof names, path.c_str());
  for (const char* s = names; s < names + n && *s; s += strlen(s) + 1) {
    out += std::string("[") + s + "]\n";
    char keys[4096];
    DWORD k = GetPrivateProfileStringA(s, nullptr, "", keys, sizeof keys, path.c_str());
    for (const char* key = keys; key < keys + k && *key; key += strlen(key) + 1) {
      char value[512];
      GetPrivateProfileStringA(s, key, "<none>", value, sizeof value, path.c_str());
      out += std::string(key) + "=" + value + "\n";
    }
  }
  return out;
}

class ProfileDifferential : public ::testing::TestWithParam<Case> {};

TEST_P(ProfileDifferential, AgreesWithTheWindowsFunctions) {
  const Case& c = GetParam();
  TempDir dir;
  if (c.file) {
    dir.Write("ours.ini", c.file);
    dir.Write("windows.ini", c.file);
  }
  ProfileFile ours(dir.File("ours.ini"));
  for (size_t i = 0; i < c.ops.size(); ++i) {
    const Op& op = c.ops[i];
    EXPECT_EQ(RunOp(op, dir.File("ours.ini"), false, ours), RunOp(op, dir.File("windows.ini"), true, ours))
        << "operation " << i;
    if (op.type == OpType::Write || op.type == OpType::WriteSection) {
      if (c.wineRewrites)
        EXPECT_EQ(Dump(dir.File("ours.ini")), Dump(dir.File("windows.ini"))) << "after operation " << i;
      else
        EXPECT_EQ(dir.Read("ours.ini"), dir.Read("windows.ini")) << "after operation " << i;
    }
  }
}

const char* kCanonical =
    "[Etheron]\r\nSkin=Default\r\nFreq=10290\r\nChannel=3\r\n"
    "[Channels]\r\nK1=10290 ; Europa+\r\nK2=10170 ; Radio 7\r\nk7=8800 ;\r\nK07=9000\r\n"
    "[Philips SECAM]\r\nI2C=0xC2\r\nSS_FM=1\r\nFL1=7700\r\n";

const char* kHandEdited =
    "; settings\r\n\r\n[ Etheron ]\r\n  Skin  =  Default  \r\nTitle=\" spaced \"\r\nOdd=\"x'\r\n"
    "pepsi=diet ;gag\r\n#a=1\r\nlonely\r\n  a  = b=c  \r\n\r\n[Etheron]\r\nSkin=Second\r\n"
    "[Numbers]\r\nneg=-1\r\nplus=+1\r\nwrap=4294967296\r\nwrap1=4294967297\r\nmixed=42A94967297\r\n"
    "letters=B4294967297\r\nhex=0x1C2\r\nHEX=0X1C2\r\ndec0=010\r\nquoted=\"12\"\r\nempty=\r\n"
    "semi=10290 ; Europa+\r\nsp=   7\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileDifferential,
    ::testing::Values(
        Case{"canonical_reads",
             kCanonical,
             {Str("Etheron", "Skin", "x"),
              Str("ETHERON", "skin", "x"),
              Str(" Etheron ", " Freq ", "x"),
              Str("Etheron", "Missing", "  dflt   "),
              Str("Etheron", "Missing", nullptr),
              Str("Etheron", "Skin", "", 4),
              Str("Etheron", "Skin", "", 1),
              Str("Etheron", nullptr, ""),
              Str("Etheron", nullptr, "", 10),
              Str(nullptr, nullptr, ""),
              Str("Nowhere", "Skin", "d"),
              Int("Etheron", "Freq", 5),
              Int("Etheron", "Missing", -3),
              Int("Channels", "K1", 0),
              Int("Channels", "k7", 0),
              Int("Philips SECAM", "I2C", 0),
              Sec("Channels"),
              Sec("Channels", 30),
              Sec("Channels", 2),
              Sec("Missing"),
              Names(),
              Names(20),
              Names(2)}},
        Case{"hand_edited_reads", kHandEdited, {Str("Etheron", "Skin", "x"), Str("Etheron", "Title", "x"),
                                                Str("Etheron", "Odd", "x"),  Str("Etheron", "pepsi", "x"),
                                                Str("Etheron", "#a", "x"),   Str("Etheron", "lonely", "x"),
                                                Str("Etheron", "a", "x"),    Str("Etheron", ";", "x"),
                                                Str("Etheron", nullptr, ""), Names(),
                                                Int("Numbers", "neg", 0),    Int("Numbers", "plus", 0),
                                                Int("Numbers", "wrap", 0),   Int("Numbers", "wrap1", 0),
                                                Int("Numbers", "mixed", 0),  Int("Numbers", "letters", 9),
                                                Int("Numbers", "hex", 0),    Int("Numbers", "HEX", 0),
                                                Int("Numbers", "dec0", 0),   Int("Numbers", "quoted", 0),
                                                Int("Numbers", "empty", 9),  Int("Numbers", "semi", 0),
                                                Int("Numbers", "sp", 0)}},
        Case{"hand_edited_section_read", kHandEdited, {Sec("Etheron", 200)}},
        Case{"canonical_writes",
             kCanonical,
             {Put("Etheron", "Freq", "9975"), Put("etheron", "NEW", "1"), Put(" Channels ", "K9", "spaced"),
              Put("Added", "Key", "v"), Put("Channels", "K2", nullptr), Put("Channels", "K404", nullptr),
              Put("Philips SECAM", nullptr, nullptr), Put("Missing", nullptr, nullptr),
              Str("Channels", "K9", "x"), Names()}},
        Case{"new_file", nullptr, {Put("App", "key", ""), Put("App", "two", "2"), Put("Other", "k", "v")}},
        Case{"unended_last_line", "[s]\r\na=1", {Put("s", "b", "2")}},
        Case{"unended_new_section", "[s]\r\na=1", {Put("t", "b", "2")}},
        Case{"section_replace_canonical",
             kCanonical,
             {PutSection("Channels", {"K2=10170 ; Radio 7", "K3=9000 ; X"}), Sec("Channels"),
              PutSection("Fresh", {"a=1"}), Names()}},
        Case{"hand_edited_writes",
             kHandEdited,
             {Put("Etheron", "Skin", "New"), Put("Etheron", "Extra", "1"), Put("Numbers", "hex", nullptr)},
             true},
        Case{"duplicate_key_and_section",
             "[s]\r\nk=1\r\nk=2\r\n[s]\r\nj=3\r\n",
             {Str("s", "k", "d"), Str("s", "j", "d"), Names(), Sec("s")}}),
    // Where Wine is known to differ from Windows the Windows rule is checked
    // natively, in tests/common/ProfileFileTest.cpp: a tab around the
    // caller's key is kept (caller_tab_kept), a written value keeps its
    // blanks (new_section_after_unended_line), a header ends at its first
    // ']' (header_first_bracket), a '[' line without ']' is a key line
    // (header_without_bracket), and lines before the first section belong
    // to the section "" (before_first_section).
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
