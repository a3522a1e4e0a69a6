#pragma once
// A small, strict JSON reader (RFC 8259) for station lists: the whole text
// into a tree, with bounds on nesting so that no input can exhaust the stack.
// Strings are kept as bytes; \u escapes become UTF-8.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;                            // Array
  std::vector<std::pair<std::string, JsonValue>> members;  // Object, in file order

  // The first member of that name, or null when there is none.
  const JsonValue* Member(const std::string& name) const;
};

// Deeper nesting is refused: no station list needs more than a handful.
constexpr int kMaxJsonDepth = 32;

// False with the byte offset of the first fault when the text is not one
// JSON value (white space around it allowed).
bool ParseJson(const std::string& text, JsonValue& value, size_t* errorAt = nullptr);

// The text as a JSON string literal, quotes included.
std::string JsonQuote(const std::string& text);
