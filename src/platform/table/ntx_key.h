// Keys of NTX orders as bytes: the value of a key expression turned into the
// fixed-length text the index file stores and compares.
//   C: the text, cut or blank-padded to the key length;
//   N: the number in the classic NTX numeric key form (fixed width and
//      decimals from the definition; negative numbers encoded so that byte
//      order is numeric order);
//   D: "yyyymmdd" (blanks for the empty date);
//   L: "T" or "F".
#pragma once

#include <string>

#include "platform/table/ntx_index.h"
#include "platform/xbase/value.h"

namespace gm::table {

// The key of a value for an order. A value of another type than the key's
// raises the data-type error.
std::string makeKey(const xbase::Value& value, const IndexDefinition& definition);

// The definition's keyType, keyLength and keyDecimals taken from a sample
// value of the key expression (a C value gives its length; an N value its
// width and decimals as STR() would show them).
void describeKey(const xbase::Value& sample, IndexDefinition& definition);

// A seek value turned into the (possibly partial) key to look for: a text is
// used as given (up to the key length), other types as makeKey.
std::string makeSeekKey(const xbase::Value& value, const IndexDefinition& definition);

}  // namespace gm::table
