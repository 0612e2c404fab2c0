/*
 * Builds field patterns and the blocks that compute their defaults. The blocks capture names and
 * values by copy and read the record only when evaluated, so a descriptor can be written before
 * any table is open.
 */
#include "library/catalogue/field_pattern_builders.h"

#include "platform/xbase/functions.h"

#include "platform/xbase/context.h"

namespace gm::catalogue {

FieldPattern charField(std::string name, FieldSize width, xbase::BlockRef defaultValue) {
  return {std::move(name), 'C', std::move(width), 0, std::move(defaultValue)};
}

FieldPattern numField(std::string name, FieldSize width, FieldSize decimals, xbase::BlockRef defaultValue) {
  return {std::move(name), 'N', std::move(width), std::move(decimals), std::move(defaultValue)};
}

FieldPattern dateField(std::string name, xbase::BlockRef defaultValue) {
  // The width is fixed by the type: 8 for a date, 1 for a logical, 10 for a memo.
  return {std::move(name), 'D', 8, 0, std::move(defaultValue)};
}

FieldPattern logicalField(std::string name, xbase::BlockRef defaultValue) {
  return {std::move(name), 'L', 1, 0, std::move(defaultValue)};
}

FieldPattern memoField(std::string name) { return {std::move(name), 'M', 10, 0, nullptr}; }

xbase::BlockRef constantDefault(xbase::Value value) {
  return nativeBlock([value] { return value; });
}

xbase::Value currentFieldValue(std::string_view field) {
  xbase::FieldSource* source = xbase::context().fieldSource();
  if (!source) return {};
  auto slot = source->findField("", field);
  return slot ? source->read(*slot) : xbase::Value();
}

xbase::BlockRef fieldDefault(std::string field) {
  return nativeBlock([field] { return currentFieldValue(field); });
}

xbase::BlockRef calledDefault(std::string function, std::vector<std::string> arguments, xbase::Value blank,
                              std::size_t element) {
  return nativeBlock([function, arguments, blank, element] {
    // Looked up at each evaluation, so a function registered after the descriptor was built is
    // still found.
    if (xbase::functions().find(function) == nullptr) return blank;
    xbase::ValueList values;
    for (const std::string& argument : arguments) {
      xbase::Value field = currentFieldValue(argument);
      // A field that reads as none is treated like a name that is no field: its name is passed as
      // text.
      values.push_back(field.isNil() ? xbase::Value(argument) : std::move(field));
    }
    const xbase::Value result = xbase::functions().call(function, std::move(values));
    if (element == 0) return result;
    // element counts from 1: for an array of three, 2 reads index 1 and 4 gives blank.
    return result.isArray() && result.array().size() >= element ? result.array()[element - 1] : blank;
  });
}

}  // namespace gm::catalogue
