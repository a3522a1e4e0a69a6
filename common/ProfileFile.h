#pragma once
// The settings-file engine: reads and writes INI files ("Etheron.ini", skin
// files, profile sections) with the rules of the Windows profile functions
// (GetPrivateProfileString and friends), on every platform.
//
// Reads parse the file once and keep the result while the file's stamp is
// unchanged. Writes edit the file's text in place (untouched lines stay byte
// for byte); a value that keeps its length inside one sector is written into
// the file, any other change replaces it through a file written beside it,
// and where no file can be created beside, the file is rewritten in place.
// Buffer-filling calls follow the Windows functions' truncation rules exactly;
// the std::string forms are the same reads without a caller's buffer.

#include <cstddef>
#include <string>
#include <vector>

#include "FileSystem.h"

class ProfileFile {
 public:
  static constexpr unsigned kReadWaitMs = 500;
  static constexpr unsigned kReadRetryMs = 10;

  explicit ProfileFile(std::string path = {}) : path_(std::move(path)) {}
  ProfileFile(const ProfileFile&) = delete;
  ProfileFile& operator=(const ProfileFile&) = delete;

  const std::string& Path() const { return path_; }
  void SetPath(std::string path);

  // GetPrivateProfileString. A null section lists the section names, a null
  // key the key names of the section; a null default reads as "". Returns the
  // number of characters placed in buf (without the terminator).
  size_t GetString(const char* section, const char* key, const char* def, char* buf, size_t size);
  // The same read for a caller whose buffer holds size characters with the
  // terminator (size - 1 of text at most).
  std::string GetString(const char* section, const char* key, const char* def, size_t size = 65536);

  // GetPrivateProfileInt: the value's leading number (decimal, or hex after
  // "0x", octal after "0o", binary after "0b"), wrapping in 32 bits; the
  // default when the key or its value is missing or empty.
  unsigned GetInt(const char* section, const char* key, int def);

  // GetPrivateProfileSection: "entry\0" for each line of the first matching
  // section, then a closing "\0". Returns the offset of the closing terminator.
  size_t GetSection(const char* section, char* buf, size_t size);
  // The entries a size-character buffer would hold, as separate texts.
  std::vector<std::string> GetSection(const char* section, size_t size = 65536);

  // GetPrivateProfileSectionNames.
  size_t GetSectionNames(char* buf, size_t size);
  std::vector<std::string> GetSectionNames(size_t size = 65536);

  // WritePrivateProfileString: null value deletes the key, null key deletes
  // the section. False when the file could not be written (it is then left
  // as it was, and the host is told once until a write succeeds again). A
  // file that exists but cannot be read is never written: it is waited for
  // a moment, then the write is refused.
  bool WriteString(const char* section, const char* key, const char* value);
  bool WriteInt(const char* section, const char* key, int value);
  // WritePrivateProfileSection: the section's entries are replaced by the
  // given "key=value" texts; comments and blank lines inside it stay.
  bool WriteSection(const char* section, const std::vector<std::string>& entries);

 private:
  enum class Kind { Blank, Comment, Header, Key, Text };
  struct Line {
    std::string text;  // as in the file, without its line end
    std::string end;   // "\r\n", "\n", "\r", or "" on a last line without one
    Kind kind = Kind::Blank;
    std::string name;   // header or key name, trimmed
    std::string value;  // key value, trimmed, quotes kept
  };
  struct Section {
    std::string name;
    size_t header;  // index of the header line
    size_t end;     // one past the section's last line
  };

  // Brings the parsed file up to date; false when the file exists but could
  // not be read (the parse then holds its last good content).
  bool Refresh(bool forWrite);
  bool RefuseWrite();
  void Report(const char* what);
  void Parse(const std::string& content);
  void Reindex();
  static void Classify(Line& line);
  const Section* FindSection(const std::string& name) const;
  const Line* FindKey(const Section& section, const std::string& key) const;
  std::vector<std::string> KeyNames(const Section& section) const;
  std::vector<std::string> SectionEntries(const Section& section) const;
  std::string Serialize() const;
  bool Commit();
  static Line MakeLine(std::string text);
  void EnsureLastLineEnded();

  std::string path_;
  FileStamp stamp_;
  bool loaded_ = false;
  bool swept_ = false;
  bool readFailed_ = false;
  bool reported_ = false;
  FileStamp failedStamp_;
  // A write waited the whole wait for this version of the file in vain.
  bool readGaveUp_ = false;
  FileStamp gaveUpStamp_;
  bool writeFailed_ = false;
  FileStamp failedWriteStamp_;
  std::string good_;  // the content last read from or written to the file
  std::vector<Line> lines_;
  std::vector<Section> sections_;
};
