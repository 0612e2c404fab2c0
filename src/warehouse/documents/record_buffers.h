// The edit buffers of the document registers: memory variables named R_ +
// a field (the register protocol's buffers, which the forms, the lookups
// and the carry-over reach by name), each bound to a field of the header
// or position table. Blank buffers take the field's width (a text of
// blanks, a number of the field's width and decimals), so the forms'
// pictures and the padded keys work on them as on the record.
//
// Also the typed view: a record (document_records.h) read from or written
// into the buffers through its field names. One thread.
#pragma once

#include <span>
#include <string_view>

#include "library/catalogue/record_map.h"
#include "platform/table/table.h"
#include "platform/xbase/context.h"

namespace gm::documents {

struct BufferField {
  std::string_view field;   // the table's field
  std::string_view buffer;  // the variable
};

// The variable bound to a field, or empty.
std::string_view bufferOf(std::span<const BufferField> buffers, std::string_view field);

// Each buffer as a private of the current routine (NIL).
void declareBuffers(std::span<const BufferField> buffers);
// The buffers blank, by the fields of the layout (fields it lacks: "").
void blankBuffers(std::span<const BufferField> buffers, const table::RecordLayout& layout);
// From and into the table's current record (a write needs its lock).
void loadBuffers(std::span<const BufferField> buffers, table::Table& table);
void storeBuffers(std::span<const BufferField> buffers, table::Table& table);

// A blank value of a field.
xbase::Value blankValue(const table::FieldDef& field);

// The record's fields that have buffers, read from the buffers; the others
// stay as in `base`.
template <class Record>
Record recordFromBuffers(std::span<const BufferField> buffers, Record base = {}) {
  Record::fields(base, [&](std::string_view name, auto& member) {
    const std::string_view buffer = bufferOf(buffers, name);
    if (buffer.empty()) return;
    if (const xbase::Value* value = xbase::context().memvars.find(buffer))
      catalogue::record_fields::assign(member, *value);
  });
  return base;
}

// The buffers of the record's fields set from the record.
template <class Record>
void recordIntoBuffers(std::span<const BufferField> buffers, const Record& record) {
  Record::fields(record, [&](std::string_view name, const auto& member) {
    const std::string_view buffer = bufferOf(buffers, name);
    if (!buffer.empty()) xbase::context().memvars.assign(buffer, xbase::Value(member));
  });
}

}  // namespace gm::documents
