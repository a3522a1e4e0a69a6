#include "lists/JsonReader.h"

#include <cstdio>
#include <cstdlib>

#include "common/Utf8.h"

const JsonValue* JsonValue::Member(const std::string& name) const {
  for (const auto& [key, value] : members)
    if (key == name) return &value;
  return nullptr;
}

namespace {

class Parser {
 public:
  explicit Parser(const std::string& text) : s_(text) {}

  bool Document(JsonValue& value) {
    Space();
    if (!Value(value, 0)) return false;
    Space();
    return at_ == s_.size();
  }
  size_t At() const { return at_; }

 private:
  bool Value(JsonValue& v, int depth) {
    if (depth > kMaxJsonDepth || at_ >= s_.size()) return false;
    char c = s_[at_];
    if (c == '{') return Object(v, depth);
    if (c == '[') return Array(v, depth);
    if (c == '"') {
      v.kind = JsonValue::Kind::String;
      return String(v.text);
    }
    if (c == '-' || (c >= '0' && c <= '9')) return Number(v);
    if (Word("true")) {
      v.kind = JsonValue::Kind::Bool;
      v.boolean = true;
      return true;
    }
    if (Word("false")) {
      v.kind = JsonValue::Kind::Bool;
      return true;
    }
    if (Word("null")) return true;
    return false;
  }

  bool Object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Object;
    ++at_;
    Space();
    if (Take('}')) return true;
    for (;;) {
      std::string key;
      if (at_ >= s_.size() || s_[at_] != '"' || !String(key)) return false;
      Space();
      if (!Take(':')) return false;
      Space();
      v.members.emplace_back(std::move(key), JsonValue{});
      if (!Value(v.members.back().second, depth + 1)) return false;
      Space();
      if (Take('}')) return true;
      if (!Take(',')) return false;
      Space();
    }
  }

  bool Array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Array;
    ++at_;
    Space();
    if (Take(']')) return true;
    for (;;) {
      v.items.emplace_back();
      if (!Value(v.items.back(), depth + 1)) return false;
      Space();
      if (Take(']')) return true;
      if (!Take(',')) return false;
      Space();
    }
  }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < s_.size()) {
      auto c = static_cast<unsigned char>(s_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at_ >= s_.size()) return false;
      char e = s_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!Hex4(code)) return false;
          // A surrogate pair makes one character; a lone half cannot be
          // written as UTF-8 and stands as U+FFFD.
          if (code >= 0xD800 && code <= 0xDBFF && s_.compare(at_, 2, "\\u") == 0) {
            size_t back = at_;
            at_ += 2;
            unsigned low = 0;
            if (!Hex4(low)) return false;
            if (low >= 0xDC00 && low <= 0xDFFF)
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            else
              at_ = back;
          }
          if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
          AppendUtf8(code, out);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  bool Hex4(unsigned& code) {
    if (s_.size() - at_ < 4) return false;
    for (int i = 0; i < 4; ++i) {
      char h = s_[at_++];
      unsigned d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : 16;
      if (d == 16) return false;
      code = code * 16 + d;
    }
    return true;
  }

  // The grammar's number exactly (no leading zeros, no '+', no bare '.'),
  // then the C library's conversion of what was checked.
  bool Number(JsonValue& v) {
    size_t start = at_;
    Take('-');
    if (Take('0')) {
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    v.kind = JsonValue::Kind::Number;
    v.number = std::strtod(s_.substr(start, at_ - start).c_str(), nullptr);
    return true;
  }

  bool Digits() {
    size_t start = at_;
    while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
    return at_ > start;
  }

  bool Word(const char* word) {
    size_t n = std::char_traits<char>::length(word);
    if (s_.compare(at_, n, word) != 0) return false;
    at_ += n;
    return true;
  }

  bool Take(char c) {
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  void Space() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
  }

  const std::string& s_;
  size_t at_ = 0;
};

}  // namespace

bool ParseJson(const std::string& text, JsonValue& value, size_t* errorAt) {
  value = JsonValue{};
  Parser parser(text);
  bool ok = parser.Document(value);
  if (!ok) {
    value = JsonValue{};
    if (errorAt) *errorAt = parser.At();
  }
  return ok;
}

std::string JsonQuote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", u);
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}
