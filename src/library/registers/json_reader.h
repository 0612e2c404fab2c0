// A JSON text (RFC 8259) read into a tree: objects as maps from key to value
// (a repeated key keeps its last value), arrays, numbers, text, true, false
// and null (the literals in any case). Strings keep their UTF-8 bytes;
// \uXXXX gives the character when its code is at most 255, else "?".
// Text that is not valid JSON gives nothing. Pure; safe from any thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gm::registers {

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue, std::less<>>;
using JsonArray = std::vector<JsonValue>;

struct JsonValue {
  std::variant<std::monostate, bool, double, std::string, std::shared_ptr<JsonArray>, std::shared_ptr<JsonObject>>
      data;

  // The member of an object (nullptr when this is no object or lacks it).
  const JsonValue* member(std::string_view key) const;
  // The element of an array (nullptr past its end or when this is no array).
  const JsonValue* element(std::size_t index) const;
  // The text of a string, or "".
  std::string text() const;
  bool isObject() const { return std::holds_alternative<std::shared_ptr<JsonObject>>(data); }
};

std::optional<JsonValue> readJson(std::string_view text);

}  // namespace gm::registers
