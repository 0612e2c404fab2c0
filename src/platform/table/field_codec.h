// Field values in DBF records: the bytes of one field turned into a runtime
// Value and back, as dBASE III+ stores them -
//   C: the text, blank-padded (a longer text is cut);
//   N: the number right-aligned with its decimals, asterisks when it does
//      not fit; blanks read as 0;
//   D: "yyyymmdd", blanks for the empty date;
//   L: "T" or "F" ("T", "t", "Y", "y" read as true; blank or "?" as false);
//   M: the number of the first DBT block, right-aligned; blanks when the
//      memo is empty (the text itself is MemoFile's business).
// Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/table/dbf_structure.h"
#include "platform/xbase/value.h"

namespace gm::table {

// The value of a C, N, D or L field's bytes (field.width bytes).
xbase::Value decodeField(const FieldDef& field, std::string_view bytes);

// Writes a value into a C, N, D or L field's bytes. False, writing nothing,
// when the value's kind does not suit the field (C takes C and M values;
// NIL is never accepted).
bool encodeField(const FieldDef& field, const xbase::Value& value, char* out);
// The same for a text into a C field and a number into an N field, for
// writers that hold them without a Value.
void encodeText(const FieldDef& field, std::string_view text, char* out);
void encodeNumber(const FieldDef& field, double number, char* out);

// The block number in a memo field (0 for an empty memo), or nullopt when
// the bytes are not a block number.
std::optional<std::uint32_t> decodeMemoBlock(std::string_view bytes);
void encodeMemoBlock(std::uint32_t block, char* out);  // 10 bytes

}  // namespace gm::table
