/*
 * Translates one field at a time between its fixed-width record bytes and a runtime value,
 * choosing the format by the field's type. Memo fields take a separate route through the block
 * number functions, since the record holds only a pointer to their text. The encoders fill the
 * caller's buffer to the full width and add no terminating zero.
 */
#include "platform/table/field_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/xbase/numbers.h"

namespace gm::table {

xbase::Value decodeField(const FieldDef& field, std::string_view bytes) {
  switch (field.type) {
    case 'N': {
      const double v = xbase::parseNumber(bytes).value;
      return xbase::Value::number(v, field.width, field.decimals);
    }
    case 'D': return xbase::Value(xbase::fromDtos(bytes));
    case 'L': {
      const char c = bytes.empty() ? ' ' : bytes[0];
      return xbase::Value(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
    // Text is passed on with its padding blanks still in place.
    default: return xbase::Value(bytes);
  }
}

void encodeText(const FieldDef& field, std::string_view text, char* out) {
  const auto width = static_cast<std::size_t>(field.width);
  const std::size_t n = std::min(text.size(), width);
  std::memcpy(out, text.data(), n);
  // Blanks overwrite whatever the buffer held before: "AB" in a field of width 5 becomes "AB" and
  // three blanks.
  std::memset(out + n, ' ', width - n);
}

void encodeNumber(const FieldDef& field, double number, char* out) {
  xbase::formatNumberInto(number, field.width, field.decimals, out);
}

// Each case tests the value's kind before touching out, so a refusal leaves the old bytes intact.
// M fields end in the default case and are refused.
bool encodeField(const FieldDef& field, const xbase::Value& value, char* out) {
  switch (field.type) {
    case 'N': {
      if (!value.isNumber()) return false;
      encodeNumber(field, value.num(), out);
      return true;
    }
    case 'D': {
      if (!value.isDate()) return false;
      std::memcpy(out, xbase::toDtos(value.date()).data(), 8);
      return true;
    }
    case 'L':
      if (!value.isLogical()) return false;
      *out = value.logical() ? 'T' : 'F';
      return true;
    case 'C': {
      if (!value.isText()) return false;
      encodeText(field, value.str(), out);
      return true;
    }
    default: return false;
  }
}

std::optional<std::uint32_t> decodeMemoBlock(std::string_view bytes) {
  // Blanks may stand before or after the digits, never between them.
  std::uint64_t block = 0;
  bool digits = false, trailing = false;
  for (char c : bytes) {
    if (c == ' ' || c == '\0') {
      // Blanks count as trailing only once a digit was seen: "  12  " gives 12, "1 2" gives
      // nullopt, and all blanks give 0.
      trailing = digits;
      continue;
    }
    if (c < '0' || c > '9' || trailing) return std::nullopt;
    digits = true;
    block = block * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after every digit, so the 64-bit value cannot overflow however long the input is.
    if (block > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::uint32_t>(block);
}

void encodeMemoBlock(std::uint32_t block, char* out) {
  if (block == 0) {
    std::memset(out, ' ', 10);
    return;
  }
  char text[16];
  // The largest block number, 4294967295, has exactly 10 digits. The text goes through a local
  // buffer because snprintf adds a zero byte, which must not reach the record.
  std::snprintf(text, sizeof text, "%10u", block);
  std::memcpy(out, text, 10);
}

}  // namespace gm::table
