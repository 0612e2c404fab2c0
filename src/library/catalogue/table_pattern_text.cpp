/*
 * Turns compact field texts into field patterns and builds the blocks that supply default values.
 * A text is cut at its commas, and each trimmed item is split into name, type and size. The
 * defaults that depend on a field capture names and values by copy and read the current record
 * when the block is evaluated, not when it is made.
 */
#include "library/catalogue/table_pattern_text.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "library/catalogue/field_pattern_builders.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/utility.h"

namespace gm::catalogue {
namespace {

std::string_view trimmedView(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The whole text must be a number: "13" gives 13, while an empty text or "13x" throws. `item`
// serves the message alone.
int number(std::string_view digits, std::string_view item) {
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size())
    throw std::logic_error("bad field size in \"" + std::string(item) + "\"");
  return value;
}

// "ILOSC N13.3" has its blank at 5: the type is N, the size text "13.3" has its point at 2, and so
// the width is 13 with 3 decimals.
FieldPattern fieldFromItem(std::string_view item) {
  const std::size_t blank = item.find(' ');
  if (blank == std::string_view::npos || blank + 1 >= item.size())
    throw std::logic_error("bad field item \"" + std::string(item) + "\"");
  FieldPattern field;
  field.name = std::string(item.substr(0, blank));
  field.type = item[blank + 1];
  std::string_view size = item.substr(blank + 2);
  // "()" is too short to be a reference; it falls through to number(), which throws.
  if (size.size() > 2 && size.front() == '(' && size.back() == ')') {
    std::string reference(size.substr(1, size.size() - 2));
    field.width = reference;
    // A numeric field takes its decimals from the same field as its width; other types, as in
    // C(SWW), get 0.
    field.decimals = field.type == 'N' ? FieldSize(reference) : FieldSize(0);
    return field;
  }
  const std::size_t point = size.find('.');
  field.width = number(size.substr(0, point), item);
  if (point != std::string_view::npos) field.decimals = number(size.substr(point + 1), item);
  return field;
}

}  // namespace

// A comma at the very end is harmless, as the blank rest ends the loop, but an empty item between
// two commas throws.
std::vector<FieldPattern> fieldsFromText(std::string_view text) {
  std::vector<FieldPattern> fields;
  while (!trimmedView(text).empty()) {
    const std::size_t comma = text.find(',');
    fields.push_back(fieldFromItem(trimmedView(text.substr(0, comma))));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return fields;
}

std::vector<FieldPattern> withDefaults(std::vector<FieldPattern> fields, std::initializer_list<FieldDefault> defaults) {
  for (const auto& [name, block] : defaults) {
    auto last = std::find_if(fields.rbegin(), fields.rend(), [&](const FieldPattern& f) { return f.name == name; });
    if (last == fields.rend()) throw std::logic_error("default for an unlisted field " + std::string(name));
    last->defaultValue = block;
  }
  return fields;
}

IndexEntry ntx(std::string file, std::string key, std::string forCondition) {
  return {std::move(file), std::move(key), std::nullopt, std::move(forCondition)};
}

xbase::BlockRef textDefault(std::string text) { return constantDefault(xbase::Value(std::move(text))); }
xbase::BlockRef numberDefault(double value) { return constantDefault(xbase::Value(value)); }
xbase::BlockRef logicalDefault(bool value) { return constantDefault(xbase::Value(value)); }

xbase::BlockRef whenFilled(std::string tested, xbase::Value value) {
  return nativeBlock([tested, value] { return xbase::isEmpty(currentFieldValue(tested)) ? xbase::Value("") : value; });
}

xbase::BlockRef copyWhenFilled(std::string tested, std::string source) {
  return nativeBlock([tested, source] {
    return xbase::isEmpty(currentFieldValue(tested)) ? xbase::Value("") : currentFieldValue(source);
  });
}

// The test is for nil, not for emptiness: a blank text or a zero in `source` is copied as it is.
xbase::BlockRef copyOr(std::string source, xbase::Value fallback) {
  return nativeBlock([source, fallback] {
    xbase::Value value = currentFieldValue(source);
    return value.isNil() ? fallback : value;
  });
}

}  // namespace gm::catalogue
