/*
 * Converts field values to fixed-width stored bytes and back, with memos carried as their bare
 * text.
 */
#include "library/catalogue/record_map.h"

namespace gm::catalogue {

std::string storedForm(const table::FieldDef& field, const xbase::Value& value) {
  if (field.type == 'M') return value.isText() ? value.str() : std::string();
  std::string bytes(static_cast<std::size_t>(field.width), ' ');
  // A refused value gives fresh blanks, whatever encodeField left in `bytes`: five spaces for
  // width 5.
  if (!table::encodeField(field, value, bytes.data())) return std::string(bytes.size(), ' ');
  return bytes;
}

xbase::Value valueOfStoredForm(const table::FieldDef& field, std::string_view stored) {
  if (field.type == 'M') return xbase::Value::memo(std::string(stored));
  return table::decodeField(field, stored);
}

}  // namespace gm::catalogue
