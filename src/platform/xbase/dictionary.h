// The dictionary: an array of {key, value} pairs kept in insertion order,
// for small maps that are stored as typed text (DICTREAD/DICTWRITE in
// native/typed_file.h) or passed to program code. Keys are compared with
// exact equality (texts byte for byte, arrays by identity); lookups are
// linear. Elements that are not two-element arrays are skipped.
//
// The functions change the array they are given in place (arrays are shared
// by reference, so every holder sees the change). Not thread-safe.
#pragma once

#include "platform/xbase/value.h"

namespace gm::xbase {

class FunctionTable;

// DICTNEW: an empty dictionary.
Value dictNew();
// DICTPUT: replaces the value of the key's pair or appends a pair; returns
// a copy of the old pair, or NIL.
Value dictPut(ValueList& dict, const Value& key, const Value& value);
// DICTSCAN: a deep copy of the key's value, or NIL.
Value dictScan(const ValueList& dict, const Value& key);
// DICTSCANKEY: the key of the first pair whose value the block (called with
// the value) answers .T., or NIL.
Value dictScanKey(const ValueList& dict, const Block& test);
// DICTCHANGE: the key's pair becomes {newKey, newValue}; returns the old
// pair, or NIL when the key is absent.
Value dictChange(ValueList& dict, const Value& key, const Value& newKey, const Value& newValue);
// DICTREMOVE: removes the key's pair; returns it, or NIL.
Value dictRemove(ValueList& dict, const Value& key);
// DICTEVAL: calls the block with value and key of each pair, in order.
void dictEval(const ValueList& dict, const Block& visit);
// DICTKEY / DICTVALUE: the parts of a pair; NIL for anything else.
Value dictKey(const Value& pair);
Value dictValue(const Value& pair);

void registerDictionaryFunctions(FunctionTable& table);

}  // namespace gm::xbase
