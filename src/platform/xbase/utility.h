// The general utilities of the runtime: registration of their functions
// (rounding, typed text, dictionary, date helpers, type tests, bit sets and
// the small text helpers) and the C++ form of the small helpers. The larger
// groups have their own headers: rounding.h, serialise.h, dictionary.h,
// date_helpers.h; their file forms live in native/typed_file.h.
//
// Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::xbase {

class FunctionTable;

// Registers every utility function (called by registerStandardFunctions).
void registerUtilityFunctions(FunctionTable& table);
// ISCHAR, ISNUM, ISDATE, ISARRAY, ISOBJECT, ISBLOCK, ISLOGIC, ISNIL, ISNECHAR.
void registerTypeTestFunctions(FunctionTable& table);

// BEZ: the text with every occurrence of the byte removed.
std::string withoutByte(std::string_view text, char removed);

// BON: the bit set with the bits of the mask on (BNEW is the empty set, 0).
std::int64_t bitsOn(std::int64_t set, std::int64_t mask);

// ISNECHAR: a text (C or M) holding something other than blanks.
bool isNonEmptyText(const Value& v);

// EMPTY: NIL, a blank text, 0, the empty date, false or an empty array.
bool isEmpty(const Value& v);

// DESCEND: a value whose order is the reverse of v's - each byte b of a
// text becomes 256 - b (0 stays), numbers and logicals are negated, and a
// date becomes the negated day number.
Value descending(const Value& v);

}  // namespace gm::xbase
