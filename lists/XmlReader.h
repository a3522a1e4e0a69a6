#pragma once
// A small XML reader for station lists: elements, their text, comments,
// CDATA and the five predefined entities and character references. A
// document type declaration is refused (nothing a list needs, and the door
// to entity expansion); nesting is bounded so that no input exhausts the
// stack. Attributes are checked for form and dropped.

#include <cstddef>
#include <string>
#include <vector>

struct XmlElement {
  std::string name;  // as written, with any namespace prefix
  std::string text;  // the character data directly inside, entities resolved
  std::vector<XmlElement> children;

  // The name without its namespace prefix.
  std::string LocalName() const;
  // The first child of that local name, or null.
  const XmlElement* Child(const std::string& localName) const;
};

constexpr int kMaxXmlDepth = 16;

// False with the byte offset of the first fault when the text is not one
// well-formed element with an optional prolog.
bool ParseXml(const std::string& text, XmlElement& root, size_t* errorAt = nullptr);

// Text as element content: & < > escaped.
std::string XmlEscape(const std::string& text);
