#include "ui/FieldText.h"

#include <cctype>
#include <cstdint>

std::optional<int> ParseIntegerField(const std::string& text) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skipBlanks();
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t digitsStart = i;
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
  }
  if (i == digitsStart) return std::nullopt;
  skipBlanks();
  if (i != text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int>(value);
}

std::string IntegerFieldMessage() {
  return "Please enter an integer.";
}

std::string RangeFieldMessage(int minimum, int maximum) {
  return "Please enter an integer between " + std::to_string(minimum) + " and " + std::to_string(maximum) +
         ".";
}

std::string LengthFieldMessage(size_t maxChars) {
  return "Please enter no more than " + std::to_string(maxChars) + " characters.";
}
