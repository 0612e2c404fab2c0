// The typed text of a value: a self-describing text form of numbers, texts,
// dates, logicals and nested arrays, used for registry and INI values, the
// last-choice files and the session memory (A2S / S2A; the file forms A2F,
// F2A, WRITEARRAY and READARRAY are in native/typed_file.h).
//
//   number   "N" + length + " " + the number with its own decimals ("N2 12",
//            "N5 -1.50")
//   text     "C" + length + " " + the bytes ("C2 ab"); memo text the same
//   date     "D" + "yyyy.mm.dd" (ten characters; blanks for the empty date)
//   logical  "LT" or "LF"
//   array    "A" + count + " " + the elements' texts, without separators
//   other    the type letter alone ("U", "B", "O"), read back as NIL
//
// Reading takes the type letter, the digits after it, and for N, C and A
// skips to just after the first blank. A letter other than N C D L A gives
// NIL. Text that ends too early, a length or count beyond the remaining
// text, or arrays nested deeper than kMaxTypedDepth raise
// GenCode::Corruption (defaultable); nothing is returned then. Writing an
// array nested deeper (or holding itself) raises GenCode::Limit.
//
// A progress block, when given, is called without arguments once per value
// written or read. Needs the current context only for raise().
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::xbase {

class FunctionTable;

inline constexpr int kMaxTypedDepth = 64;

std::string a2s(const Value& value, const BlockRef& progress = nullptr);

struct TypedRead {
  Value value;
  std::size_t consumed = 0;  // bytes of the text the value took
};

// Reads one value from the front of the text; nullopt after a damage error
// the handler defaulted. An empty text gives NIL.
std::optional<TypedRead> readTyped(std::string_view text, const BlockRef& progress = nullptr);

// S2A: the value of the text; NIL when it is damaged and the handler
// defaults the error.
Value s2a(std::string_view text, const BlockRef& progress = nullptr);

void registerSerialiseFunctions(FunctionTable& table);

}  // namespace gm::xbase
