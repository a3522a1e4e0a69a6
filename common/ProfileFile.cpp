#include "ProfileFile.h"

#include <algorithm>
#include <cstring>

#include "Host.h"
#include "Text.h"

namespace {

std::string TrimBlanks(const std::string& s) {
  return TrimChars(s, " \t\v");
}

// Names the caller passes lose spaces only, not tabs.
std::string TrimCallerName(const char* s) {
  return TrimSpaces(s);
}

std::string Unquote(const std::string& v) {
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

size_t FillText(const std::string& text, char* buf, size_t size) {
  if (size == 0) return 0;
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
  return n;
}

// A list of texts, each with its terminator, and a closing terminator. When
// it does not fit, it is cut so that the last two characters of the buffer
// are terminators and size - 2 is returned.
size_t FillList(const std::vector<std::string>& items, char* buf, size_t size) {
  if (size == 0) return 0;
  if (size == 1) {
    buf[0] = '\0';
    return 0;
  }
  size_t total = 0;
  for (const auto& item : items) total += item.size() + 1;
  size_t limit = total > size - 2 ? size - 2 : total;
  size_t pos = 0;
  for (const auto& item : items) {
    if (pos >= limit) break;
    size_t n = std::min(item.size(), limit - pos);
    std::memcpy(buf + pos, item.data(), n);
    pos += n;
    if (pos < limit) buf[pos++] = '\0';
  }
  buf[limit] = '\0';
  if (total > size - 2) buf[size - 1] = '\0';
  return limit;
}

std::vector<std::string> SplitList(const char* buf, size_t length) {
  std::vector<std::string> items;
  size_t pos = 0;
  while (pos < length && buf[pos] != '\0') {
    size_t n = std::strlen(buf + pos);
    items.emplace_back(buf + pos, n);
    pos += n + 1;
  }
  return items;
}

// Base-0 conversion of the Windows profile reader: blanks and control
// characters skipped, a sign, a 0x / 0o / 0b prefix, digits until the first
// one out of range, unsigned 32-bit arithmetic, the sign applied last.
unsigned ProfileNumber(const char* s) {
  while (*s != '\0' && static_cast<unsigned char>(*s) <= ' ') ++s;
  bool negative = false;
  if (*s == '+') {
    ++s;
  } else if (*s == '-') {
    negative = true;
    ++s;
  }
  unsigned base = 10;
  if (s[0] == '0') {
    if (s[1] == 'x')
      base = 16, s += 2;
    else if (s[1] == 'o')
      base = 8, s += 2;
    else if (s[1] == 'b')
      base = 2, s += 2;
  }
  unsigned value = 0;
  for (;; ++s) {
    unsigned digit;
    char c = *s;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'z')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'Z')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else
      break;
    if (digit >= base) break;
    value = value * base + digit;
  }
  return negative ? 0u - value : value;
}

}  // namespace

void ProfileFile::SetPath(std::string path) {
  if (path == path_) return;
  path_ = std::move(path);
  loaded_ = false;
  swept_ = false;
  readFailed_ = false;
  readGaveUp_ = false;
  writeFailed_ = false;
  reported_ = false;
  good_.clear();
  Parse(good_);
}

bool ProfileFile::Refresh(bool forWrite) {
  FileSystem& fs = CurrentFileSystem();
  FileStamp now = fs.Stamp(path_);
  if (loaded_ && now == stamp_) return true;
  std::string content;
  bool read = !now.exists || fs.Read(path_, content);
  // A backup tool, an indexer or an editor holds the file for a moment: a
  // write waits for it, since it must not replace what it could not read.
  // A refusal that outlasts the wait is not waited out again until the file
  // changes, so that a file that stays locked does not stall every write.
  // Only a write's wait counts: a read in passing that met the holder must
  // not cost the next write its wait.
  if (!read && forWrite && !(readGaveUp_ && now == gaveUpStamp_)) {
    for (unsigned waited = 0; !read && waited < kReadWaitMs; waited += kReadRetryMs) {
      CurrentHost().Pause(kReadRetryMs);
      now = fs.Stamp(path_);
      content.clear();
      read = !now.exists || fs.Read(path_, content);
    }
  }
  if (!read) {
    // The last good content stays what reads see.
    if (!readFailed_ || now != failedStamp_) Parse(good_);
    readFailed_ = true;
    failedStamp_ = now;
    if (forWrite) {
      readGaveUp_ = true;
      gaveUpStamp_ = now;
    }
    return false;
  }
  Parse(content);
  good_ = std::move(content);
  stamp_ = now;
  loaded_ = true;
  readFailed_ = false;
  readGaveUp_ = false;
  return true;
}

bool ProfileFile::RefuseWrite() {
  Report(" could not be read; another program may have it open.\nChanges are not saved until it can be read again.");
  return false;
}

// Once, not a box per write: a survey writes hundreds of values, and a file
// that refuses one refuses them all. A write that succeeds ends the episode.
void ProfileFile::Report(const char* what) {
  if (reported_ || path_.empty()) return;
  reported_ = true;
  CurrentHost().ShowMessage("The settings file " + path_ + what, "Etheron", kBoxOk | kBoxIconWarning);
}

void ProfileFile::Classify(Line& line) {
  std::string t = TrimBlanks(line.text);
  line.name.clear();
  line.value.clear();
  if (t.empty()) {
    line.kind = Kind::Blank;
  } else if (t[0] == ';') {
    line.kind = Kind::Comment;
  } else if (t[0] == '[') {
    line.kind = Kind::Header;
    size_t close = t.find(']');
    line.name = TrimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  } else {
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      line.kind = Kind::Text;
      line.name = t;
    } else {
      line.kind = Kind::Key;
      line.name = TrimBlanks(t.substr(0, eq));
      line.value = TrimBlanks(t.substr(eq + 1));
    }
  }
}

void ProfileFile::Parse(const std::string& content) {
  lines_.clear();
  size_t pos = 0;
  while (pos < content.size()) {
    size_t stop = content.find_first_of("\r\n", pos);
    Line line;
    if (stop == std::string::npos) {
      line.text = content.substr(pos);
      pos = content.size();
    } else {
      line.text = content.substr(pos, stop - pos);
      size_t endLen =
          (content[stop] == '\r' && stop + 1 < content.size() && content[stop + 1] == '\n') ? 2 : 1;
      line.end = content.substr(stop, endLen);
      pos = stop + endLen;
    }
    Classify(line);
    lines_.push_back(std::move(line));
  }
  Reindex();
}

void ProfileFile::Reindex() {
  sections_.clear();
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Kind::Header) continue;
    if (!sections_.empty()) sections_.back().end = i;
    sections_.push_back({lines_[i].name, i, lines_.size()});
  }
}

const ProfileFile::Section* ProfileFile::FindSection(const std::string& name) const {
  for (const auto& s : sections_)
    if (EqualNoCase(s.name, name)) return &s;
  return nullptr;
}

const ProfileFile::Line* ProfileFile::FindKey(const Section& section, const std::string& key) const {
  if (!key.empty() && key[0] == ';') return nullptr;
  for (size_t i = section.header + 1; i < section.end; ++i)
    if (lines_[i].kind == Kind::Key && EqualNoCase(lines_[i].name, key)) return &lines_[i];
  return nullptr;
}

std::vector<std::string> ProfileFile::KeyNames(const Section& section) const {
  std::vector<std::string> names;
  for (size_t i = section.header + 1; i < section.end; ++i)
    if (lines_[i].kind == Kind::Key) names.push_back(lines_[i].name);
  return names;
}

std::vector<std::string> ProfileFile::SectionEntries(const Section& section) const {
  std::vector<std::string> entries;
  for (size_t i = section.header + 1; i < section.end; ++i) {
    const Line& l = lines_[i];
    if (l.kind == Kind::Key)
      entries.push_back(l.name + "=" + l.value);
    else if (l.kind == Kind::Text)
      entries.push_back(l.name);
  }
  return entries;
}

size_t ProfileFile::GetString(const char* section, const char* key, const char* def, char* buf, size_t size) {
  Refresh(false);
  if (section == nullptr) return GetSectionNames(buf, size);
  const Section* s = FindSection(TrimCallerName(section));
  if (key == nullptr) return FillList(s ? KeyNames(*s) : std::vector<std::string>{}, buf, size);
  if (s) {
    if (const Line* line = FindKey(*s, TrimCallerName(key))) return FillText(Unquote(line->value), buf, size);
  }
  std::string fallback = def ? def : "";
  size_t e = fallback.find_last_not_of(' ');
  fallback.resize(e == std::string::npos ? 0 : e + 1);
  return FillText(fallback, buf, size);
}

std::string ProfileFile::GetString(const char* section, const char* key, const char* def, size_t size) {
  std::vector<char> buf(size + 1, '\0');
  size_t n = GetString(section, key, def, buf.data(), size);
  return std::string(buf.data(), n);
}

unsigned ProfileFile::GetInt(const char* section, const char* key, int def) {
  char buf[30];
  if (GetString(section, key, "", buf, sizeof buf) == 0) return static_cast<unsigned>(def);
  return ProfileNumber(buf);
}

size_t ProfileFile::GetSection(const char* section, char* buf, size_t size) {
  Refresh(false);
  const Section* s = section ? FindSection(TrimCallerName(section)) : nullptr;
  std::vector<std::string> entries;
  if (s) entries = SectionEntries(*s);
  if (entries.empty() && size >= 2) buf[1] = '\0';  // an empty list ends in two terminators
  return FillList(entries, buf, size);
}

std::vector<std::string> ProfileFile::GetSection(const char* section, size_t size) {
  std::vector<char> buf(size + 2, '\0');
  size_t n = GetSection(section, buf.data(), size);
  return SplitList(buf.data(), n);
}

size_t ProfileFile::GetSectionNames(char* buf, size_t size) {
  Refresh(false);
  std::vector<std::string> names;
  for (const auto& s : sections_) names.push_back(s.name);
  return FillList(names, buf, size);
}

std::vector<std::string> ProfileFile::GetSectionNames(size_t size) {
  std::vector<char> buf(size + 2, '\0');
  size_t n = GetSectionNames(buf.data(), size);
  return SplitList(buf.data(), n);
}

ProfileFile::Line ProfileFile::MakeLine(std::string text) {
  Line line;
  line.text = std::move(text);
  line.end = "\r\n";
  Classify(line);
  return line;
}

void ProfileFile::EnsureLastLineEnded() {
  if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = "\r\n";
}

std::string ProfileFile::Serialize() const {
  std::string out;
  for (const auto& l : lines_) {
    out += l.text;
    out += l.end;
  }
  return out;
}

bool ProfileFile::Commit() {
  FileSystem& fs = CurrentFileSystem();
  std::string content = Serialize();
  // A refusal that outlasted the wait (a denied ACL, a holder that stays)
  // is not waited out again until a write succeeds or the file changes.
  bool wait = !(writeFailed_ && stamp_ == failedWriteStamp_);
  bool ok = false;
  if (!path_.empty()) {
    // good_ is what the file holds: Refresh has just read or confirmed it.
    const bool onDisk = loaded_ && stamp_.exists;
    InPlaceEdit edit = EditBetween(good_, content);
    edit.stamp = stamp_;
    // A value that keeps its length inside one sector is written into the
    // file: the disk writes the sector whole, so a kill or a power cut
    // leaves the old value or the new one, and nothing else moves. It costs
    // no file beside, no flush and no rename ("Freq" on every scan step).
    if (onDisk && InOneBlock(edit)) ok = fs.Rewrite(path_, edit, false, wait);
    if (!ok) {
      ReplaceResult replaced = fs.Replace(path_, content, wait);
      ok = replaced == ReplaceResult::Replaced;
      // Where no file can be created beside (Program Files to a standard
      // user, the file granting writing), the file is rewritten in place as
      // Windows' own profile functions do.
      if (replaced == ReplaceResult::NoFileBeside && onDisk) ok = fs.Rewrite(path_, edit, true, wait);
    }
  }
  // The first write of a file also clears what an interrupted one left.
  if (ok && !swept_) {
    RemoveLeftoverTempFiles(path_);
    swept_ = true;
  }
  // Whatever happened, the next read goes back to the file itself; until it
  // succeeds, reads see what the file last held.
  loaded_ = false;
  if (!ok) {
    writeFailed_ = true;
    failedWriteStamp_ = stamp_;
    Parse(good_);
    Report(" could not be written; it may be read-only or held by another program.\n"
           "Changes are not saved until it can be written again.");
    return false;
  }
  reported_ = false;
  writeFailed_ = false;
  Reindex();
  good_ = std::move(content);
  stamp_ = fs.Stamp(path_);
  loaded_ = stamp_.exists;
  return true;
}

bool ProfileFile::WriteString(const char* section, const char* key, const char* value) {
  if (section == nullptr) return false;
  if (!Refresh(true)) return RefuseWrite();
  std::string sectionName = TrimCallerName(section);
  const Section* s = FindSection(sectionName);
  if (key == nullptr) {
    if (!s) return true;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(s->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(s->end));
    return Commit();
  }
  std::string keyName = TrimCallerName(key);
  if (!s) {
    if (value == nullptr) return true;
    EnsureLastLineEnded();
    lines_.push_back(MakeLine("[" + sectionName + "]"));
    lines_.push_back(MakeLine(keyName + "=" + value));
    return Commit();
  }
  const Line* found = FindKey(*s, keyName);
  if (found) {
    size_t index = static_cast<size_t>(found - lines_.data());
    if (value == nullptr) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
      Line& line = lines_[index];
      std::string text = line.name + "=" + value;
      // The file already says this: rewriting it would change nothing but its time.
      if (text == line.text) return true;
      line.text = std::move(text);
      Classify(line);
    }
    return Commit();
  }
  if (value == nullptr) return true;
  size_t at = s->header + 1;
  for (size_t i = s->header + 1; i < s->end; ++i)
    if (lines_[i].kind == Kind::Key) at = i + 1;
  if (at == lines_.size()) EnsureLastLineEnded();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), MakeLine(keyName + "=" + value));
  return Commit();
}

bool ProfileFile::WriteInt(const char* section, const char* key, int value) {
  return WriteString(section, key, std::to_string(value).c_str());
}

bool ProfileFile::WriteSection(const char* section, const std::vector<std::string>& entries) {
  if (section == nullptr) return false;
  if (!Refresh(true)) return RefuseWrite();
  std::string sectionName = TrimCallerName(section);
  const Section* s = FindSection(sectionName);
  size_t at;
  if (!s) {
    EnsureLastLineEnded();
    lines_.push_back(MakeLine("[" + sectionName + "]"));
    at = lines_.size();
  } else {
    at = std::string::npos;
    size_t end = s->end;
    for (size_t i = s->header + 1; i < end;) {
      Kind k = lines_[i].kind;
      if (k == Kind::Key || k == Kind::Text) {
        if (at == std::string::npos) at = i;
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        --end;
      } else {
        ++i;
      }
    }
    if (at == std::string::npos) at = s->header + 1;
  }
  if (at == lines_.size() && !entries.empty()) EnsureLastLineEnded();
  std::vector<Line> fresh;
  for (const auto& e : entries) fresh.push_back(MakeLine(e));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), fresh.begin(), fresh.end());
  return Commit();
}
