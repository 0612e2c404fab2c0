/*
 * Walks a parsed JSON tree and builds the matching runtime value, with one visitor overload for
 * each kind of node and containers calling back for their contents. Containers are built anew, so
 * the parsed tree can go once the result exists.
 */
#include "library/registers/json_value.h"

#include <memory>

#include "library/registers/json_reader.h"

namespace gm::registers {
namespace {

xbase::Value converted(const JsonValue& json) {
  struct Visitor {
    xbase::Value operator()(std::monostate) const { return {}; }
    xbase::Value operator()(bool b) const { return xbase::Value(b); }
    xbase::Value operator()(double n) const { return xbase::Value(n); }
    xbase::Value operator()(const std::string& s) const { return xbase::Value(s); }
    xbase::Value operator()(const std::shared_ptr<JsonArray>& items) const {
      xbase::ValueList values;
      values.reserve(items->size());
      for (const JsonValue& item : *items) values.push_back(converted(item));
      return xbase::Value::makeArray(std::move(values));
    }
    xbase::Value operator()(const std::shared_ptr<JsonObject>& members) const {
      auto map = std::make_shared<JsonMap>();
      // Keys are already unique in the parsed map, so emplace drops nothing.
      for (const auto& [key, value] : *members) map->members.emplace(key, converted(value));
      return xbase::Value(xbase::ObjectRef(std::move(map)));
    }
  };
  return std::visit(Visitor{}, json.data);
}

}  // namespace

const xbase::Value* JsonMap::find(std::string_view key) const {
  const auto found = members.find(key);
  return found == members.end() ? nullptr : &found->second;
}

xbase::Value valueFromJson(std::string_view text) {
  const std::optional<JsonValue> json = readJson(text);
  // A valid "null" and an unreadable text both come out as NIL; the caller cannot tell them apart
  // from the result.
  return json ? converted(*json) : xbase::Value();
}

}  // namespace gm::registers
