#include "lists/XmlReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "common/Utf8.h"

std::string XmlElement::LocalName() const {
  size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

const XmlElement* XmlElement::Child(const std::string& localName) const {
  for (const XmlElement& c : children)
    if (c.LocalName() == localName) return &c;
  return nullptr;
}

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Parser {
 public:
  explicit Parser(const std::string& text) : s_(text) {}

  bool Document(XmlElement& root) {
    if (!Misc()) return false;
    if (!Starts("<")) return false;
    if (!Element(root, 0)) return false;
    if (!Misc()) return false;
    return at_ == s_.size();
  }
  size_t At() const { return at_; }

 private:
  // What may stand around the root: white space, comments, processing
  // instructions (the XML declaration among them).
  bool Misc() {
    for (;;) {
      while (at_ < s_.size() && IsSpace(s_[at_])) ++at_;
      if (Starts("<?")) {
        if (!SkipPast("?>")) return false;
      } else if (Starts("<!--")) {
        if (!SkipPast("-->")) return false;
      } else {
        return !Starts("<!");
      }
    }
  }

  bool Element(XmlElement& e, int depth) {
    if (depth >= kMaxXmlDepth) return false;
    ++at_;  // '<'
    if (!Name(e.name)) return false;
    for (;;) {
      bool spaced = false;
      while (at_ < s_.size() && IsSpace(s_[at_])) {
        ++at_;
        spaced = true;
      }
      if (Starts("/>")) {
        at_ += 2;
        return true;
      }
      if (Starts(">")) {
        ++at_;
        break;
      }
      std::string attribute;
      if (!spaced || !Name(attribute)) return false;
      while (at_ < s_.size() && IsSpace(s_[at_])) ++at_;
      if (!Starts("=")) return false;
      ++at_;
      while (at_ < s_.size() && IsSpace(s_[at_])) ++at_;
      if (at_ >= s_.size() || (s_[at_] != '"' && s_[at_] != '\'')) return false;
      char quote = s_[at_++];
      size_t end = s_.find(quote, at_);
      // '<' is looked for inside the value only: a search to the file's end
      // for every attribute would cost the square of the file's length.
      if (end == std::string::npos || std::find(s_.begin() + at_, s_.begin() + end, '<') != s_.begin() + end)
        return false;
      at_ = end + 1;
    }
    // Content up to the matching end tag.
    for (;;) {
      if (at_ >= s_.size()) return false;
      if (Starts("</")) {
        at_ += 2;
        std::string closing;
        if (!Name(closing) || closing != e.name) return false;
        while (at_ < s_.size() && IsSpace(s_[at_])) ++at_;
        if (!Starts(">")) return false;
        ++at_;
        return true;
      }
      if (Starts("<!--")) {
        if (!SkipPast("-->")) return false;
      } else if (Starts("<![CDATA[")) {
        size_t from = at_ + 9;
        size_t end = s_.find("]]>", from);
        if (end == std::string::npos) return false;
        e.text.append(s_, from, end - from);
        at_ = end + 3;
      } else if (Starts("<?")) {
        if (!SkipPast("?>")) return false;
      } else if (Starts("<!")) {
        return false;
      } else if (Starts("<")) {
        e.children.emplace_back();
        if (!Element(e.children.back(), depth + 1)) return false;
      } else if (Starts("&")) {
        if (!Reference(e.text)) return false;
      } else {
        e.text += s_[at_++];
      }
    }
  }

  bool Reference(std::string& out) {
    size_t end = s_.find(';', at_);
    if (end == std::string::npos || end - at_ > 12) return false;
    std::string ref = s_.substr(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    static const struct {
      const char* name;
      char c;
    } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& n : kNamed) {
      if (ref == n.name) {
        out += n.c;
        return true;
      }
    }
    if (ref.size() < 2 || ref[0] != '#') return false;
    bool hex = ref[1] == 'x';
    std::string digits = ref.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 7) return false;
    for (char c : digits) {
      bool ok = hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '9');
      if (!ok) return false;
    }
    unsigned long code = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    AppendUtf8(static_cast<unsigned>(code), out);
    return true;
  }

  bool Name(std::string& name) {
    size_t start = at_;
    while (at_ < s_.size()) {
      char c = s_[at_];
      if (IsSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'' || c == '&') break;
      ++at_;
    }
    name = s_.substr(start, at_ - start);
    return !name.empty();
  }

  bool Starts(const char* prefix) const {
    return s_.compare(at_, std::char_traits<char>::length(prefix), prefix) == 0;
  }

  bool SkipPast(const char* end) {
    size_t found = s_.find(end, at_);
    if (found == std::string::npos) return false;
    at_ = found + std::char_traits<char>::length(end);
    return true;
  }

  const std::string& s_;
  size_t at_ = 0;
};

}  // namespace

bool ParseXml(const std::string& text, XmlElement& root, size_t* errorAt) {
  root = XmlElement{};
  Parser parser(text);
  bool ok = parser.Document(root);
  if (!ok) {
    root = XmlElement{};
    if (errorAt) *errorAt = parser.At();
  }
  return ok;
}

std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}
