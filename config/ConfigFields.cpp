#include "config/ConfigFields.h"

#include <cctype>
#include <cstdio>

#include "config/BitField.h"
#include "ui/FieldText.h"

namespace {

struct KindRow {
  FieldKind kind;
  const char* format;
  bool hex;
  int64_t minimum;
  int64_t maximum;
};

constexpr KindRow kKinds[] = {
    {FieldKind::HexByte, "%02X", true, 0, 0xFF},
    {FieldKind::HexWord, "%04X", true, 0, 0xFFFFFFFF},
    {FieldKind::BandLimit, "%d", false, INT32_MIN, INT32_MAX},
    {FieldKind::DelayMs, "%d", false, 0, 100},
};

const KindRow& Row(FieldKind kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return row;
  return kKinds[0];
}

// Leading blanks, an optional "0x", then at least one hex digit; the rest
// of the text is not looked at.
std::optional<uint64_t> LeadingHex(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  HexDigits digits = ScanHexDigits(text, i);
  if (digits.count == 0) return std::nullopt;
  return digits.value;
}

std::string HexMessage(const KindRow& row) {
  if (row.maximum == 0xFF) return "Please enter a whole number from 0 to 255, in hexadecimal (0 to FF).";
  return "Please enter a hexadecimal number of at most eight digits (0 to FFFFFFFF).";
}

}  // namespace

std::string FormatField(FieldKind kind, int64_t value) {
  const KindRow& row = Row(kind);
  char text[24];
  if (row.hex)
    std::snprintf(text, sizeof text, row.format, static_cast<unsigned>(value));
  else
    std::snprintf(text, sizeof text, row.format, static_cast<int>(value));
  return text;
}

FieldRead ReadField(FieldKind kind, const std::string& text) {
  const KindRow& row = Row(kind);
  if (row.hex) {
    std::optional<uint64_t> value = LeadingHex(text);
    if (!value || static_cast<int64_t>(*value) > row.maximum) return {std::nullopt, HexMessage(row)};
    return {static_cast<uint32_t>(*value), {}};
  }
  std::optional<int> value = ParseIntegerField(text);
  if (!value) return {std::nullopt, IntegerFieldMessage()};
  if (*value < row.minimum || *value > row.maximum)
    return {std::nullopt, RangeFieldMessage(static_cast<int>(row.minimum), static_cast<int>(row.maximum))};
  return {static_cast<uint32_t>(*value), {}};
}

int RemoteButtonFor(int32_t useRemote) {
  return useRemote >= 0 && useRemote < kRemoteChoices ? useRemote : kNoRemoteChoice;
}

std::optional<SliderTone> SliderToneFor(int scrollCode, int position) {
  if (scrollCode == kSliderEndMove) return std::nullopt;
  return SliderTone{static_cast<unsigned>(1000 + 200 * position), 30};
}
