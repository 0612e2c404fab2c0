/*
 * Copies values between a table's record and memory variables by walking a list of field and
 * variable pairs. Each field is looked up by name in the layout, so a list may name fields the
 * table lacks. The variables belong to the current xbase context, which each call fetches anew.
 */
#include "warehouse/documents/record_buffers.h"

namespace gm::documents {

std::string_view bufferOf(std::span<const BufferField> buffers, std::string_view field) {
  for (const BufferField& b : buffers)
    if (b.field == field) return b.buffer;
  return {};
}

void declareBuffers(std::span<const BufferField> buffers) {
  for (const BufferField& b : buffers) xbase::context().memvars.declarePrivate(b.buffer);
}

// A number field of width 8 with 2 decimals gives 0 with that same width and decimals. A type
// without its own case becomes a text of blanks as wide as the field.
xbase::Value blankValue(const table::FieldDef& field) {
  switch (field.type) {
    case 'N': case 'F': return xbase::Value::number(0, field.width, field.decimals);
    case 'D': return xbase::Value(xbase::Date());
    case 'L': return xbase::Value(false);
    default: return xbase::Value(std::string(static_cast<std::size_t>(field.width), ' '));
  }
}

void blankBuffers(std::span<const BufferField> buffers, const table::RecordLayout& layout) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const BufferField& b : buffers) {
    const int index = layout.find(b.field);
    memvars.assign(b.buffer, index < 0 ? xbase::Value("") : blankValue(layout.field(index)));
  }
}

void loadBuffers(std::span<const BufferField> buffers, table::Table& table) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const BufferField& b : buffers) {
    const int index = table.layout().find(b.field);
    memvars.assign(b.buffer, index < 0 ? xbase::Value("") : table.field(index));
  }
}

void storeBuffers(std::span<const BufferField> buffers, table::Table& table) {
  const xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const BufferField& b : buffers) {
    const int index = table.layout().find(b.field);
    const xbase::Value* value = memvars.find(b.buffer);
    // A field the table lacks, or a variable that does not exist, is skipped and the record keeps
    // its value.
    if (index >= 0 && value != nullptr) table.setField(index, *value);
  }
}

}  // namespace gm::documents
