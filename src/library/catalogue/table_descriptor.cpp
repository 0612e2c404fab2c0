/*
 * Converts table descriptors between their C++ form and the nested arrays xBase code handles.
 * toValue() builds the outer array and leaves each index and field to a helper;
 * descriptorFromValue() goes back through matching readers, which put defaults in place of missing
 * or wrongly typed elements. Only the outer array can be refused as a whole. Both directions rely
 * on the same element positions, so a change on one side needs its counterpart on the other.
 */
#include "library/catalogue/table_descriptor.h"

#include "platform/xbase/native_block.h"

#include "platform/codepage/pl852.h"

namespace gm::catalogue {
namespace {

using xbase::Value;
using xbase::ValueList;

Value optionalText(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

// An empty text stays a present, empty optional; only a non-text becomes none, so the two remain
// distinct.
std::optional<std::string> textOrNone(const Value& value) {
  if (!value.isText()) return std::nullopt;
  return value.str();
}

Value sizeValue(const FieldSize& size) {
  if (const auto* name = std::get_if<std::string>(&size)) return Value(*name);
  return Value(std::get<int>(size));
}

FieldSize sizeFrom(const Value& value) {
  if (value.isText()) return value.str();
  return static_cast<int>(value.numOr(0));
}

// Reading past the end yields a shared empty value, so short arrays need no length checks.
// Otherwise the reference points into `list`, which must outlive it.
const Value& at(const ValueList& list, std::size_t i) {
  static const Value none;
  return i < list.size() ? list[i] : none;
}

Value indexValue(const IndexEntry& entry) {
  return Value::makeArray({Value(entry.file), Value(entry.key), entry.unique ? Value(*entry.unique) : Value(),
                           entry.forCondition.empty() ? Value() : Value(entry.forCondition)});
}

IndexEntry indexFrom(const Value& value) {
  IndexEntry entry;
  if (!value.isArray()) return entry;
  const ValueList& item = value.array();
  entry.file = std::string(at(item, 0).strOr(""));
  entry.key = std::string(at(item, 1).strOr(""));
  // Only a logical sets the flag; anything else leaves it none instead of turning it into false.
  if (at(item, 2).isLogical()) entry.unique = at(item, 2).logical();
  entry.forCondition = std::string(at(item, 3).strOr(""));
  return entry;
}

Value fieldValue(const FieldPattern& field) {
  ValueList item{Value(field.name), Value(std::string(1, field.type)), sizeValue(field.width),
                 sizeValue(field.decimals)};
  // The fifth element exists only with a default, so an entry has four or five; fieldFrom() takes
  // a missing one as no default.
  if (field.defaultValue) item.emplace_back(field.defaultValue);
  return Value::makeArray(std::move(item));
}

FieldPattern fieldFrom(const Value& value) {
  FieldPattern field;
  if (!value.isArray()) return field;
  const ValueList& item = value.array();
  field.name = std::string(at(item, 0).strOr(""));
  std::string_view type = at(item, 1).strOr("C");
  // Only the first letter counts, in upper case: "numeric" gives 'N', an empty text 'C'.
  field.type = type.empty() ? 'C' : codepage::toUpper(type.front());
  field.width = sizeFrom(at(item, 2));
  field.decimals = sizeFrom(at(item, 3));
  if (at(item, 4).isBlock()) field.defaultValue = at(item, 4).block();
  return field;
}

}  // namespace

xbase::BlockRef nativeBlock(std::function<Value()> compute) {
  return xbase::nativeBlock([compute = std::move(compute)](std::span<Value>) { return compute(); });
}

Value toValue(const TableDescriptor& d) {
  ValueList indexes, fields;
  for (const IndexEntry& entry : d.indexes) indexes.push_back(indexValue(entry));
  for (const FieldPattern& field : d.fields) fields.push_back(fieldValue(field));
  return Value::makeArray({Value(d.number), Value(d.alias), optionalText(d.directory),
                           optionalText(d.defaultDirectory), Value(d.file), optionalText(d.memo),
                           optionalText(d.dataClass), Value::makeArray(std::move(indexes)),
                           Value::makeArray(std::move(fields))});
}

std::optional<TableDescriptor> descriptorFromValue(const Value& value) {
  if (!value.isArray()) return std::nullopt;
  const ValueList& list = value.array();
  // The file name at index 4 is the one required part. Five elements also make the direct reads of
  // list[0] to list[4] valid; later ones go through at().
  if (list.size() < 5 || !list[4].isText()) return std::nullopt;
  TableDescriptor d;
  d.number = static_cast<int>(list[0].numOr(0));
  d.alias = std::string(list[1].strOr(""));
  d.directory = textOrNone(list[2]);
  d.defaultDirectory = textOrNone(at(list, 3));
  d.file = list[4].str();
  d.memo = textOrNone(at(list, 5));
  d.dataClass = textOrNone(at(list, 6));
  d.indexes = indexEntriesFromValue(at(list, 7));
  d.fields = fieldPatternsFromValue(at(list, 8));
  return d;
}

// An element that is not an array still adds a default entry, so positions match those of the
// array.
std::vector<IndexEntry> indexEntriesFromValue(const Value& list) {
  std::vector<IndexEntry> entries;
  if (list.isArray())
    for (const Value& entry : list.array()) entries.push_back(indexFrom(entry));
  return entries;
}

std::vector<FieldPattern> fieldPatternsFromValue(const Value& list) {
  std::vector<FieldPattern> fields;
  if (list.isArray())
    for (const Value& field : list.array()) fields.push_back(fieldFrom(field));
  return fields;
}

}  // namespace gm::catalogue
