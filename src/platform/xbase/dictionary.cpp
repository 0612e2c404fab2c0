/*
 * Implements a small map on top of an ordinary array of two-element arrays. Lookups go through
 * findPair, which returns the first match, so the order of the pairs matters when a key occurs
 * twice. The registered functions use takeDict to check the arguments and reach the caller's own
 * array, then hand it to the dict functions, which change it in place.
 */
#include "platform/xbase/dictionary.h"

#include <algorithm>

#include "platform/xbase/function_args.h"
#include "platform/xbase/functions.h"

namespace gm::xbase {
namespace {

bool isPair(const Value& v) { return v.isArray() && v.array().size() == 2; }

// A template so that the same search yields a writable iterator for a changing call and a
// read-only one for dictScan.
template <typename List>
auto findPair(List& dict, const Value& key) {
  return std::find_if(dict.begin(), dict.end(),
                      [&key](const Value& item) { return isPair(item) && item.array()[0].sameAs(key); });
}

Value makePair(const Value& key, const Value& value) { return Value::makeArray({key, value}); }

Value callBlock(const Block& block, ValueList args) { return block.call(args); }

// The dictionary and, when `blockAt` is given, the block argument of a call;
// raises the argument error when either is missing.
struct DictCall {
  ValueList* dict = nullptr;
  const Block* block = nullptr;
};

// Returns false on a bad argument and leaves the error to the caller, which knows the function's
// name. A blockAt of 0 means no block is wanted, as argument 0 is the dictionary. The pointers
// stored in `call` borrow from the arguments and must not outlive them.
bool takeDict(Args& args, DictCall& call, std::size_t blockAt = 0) {
  if (!args[0].isArray()) return false;
  call.dict = &args[0].array();
  if (blockAt == 0) return true;
  if (!args[blockAt].isBlock()) return false;
  call.block = args[blockAt].block().get();
  return true;
}

}  // namespace

Value dictNew() { return Value::makeArray(); }

Value dictPut(ValueList& dict, const Value& key, const Value& value) {
  auto it = findPair(dict, key);
  if (it == dict.end()) {
    dict.push_back(makePair(key, value));
    return Value();
  }
  // The old pair is built as a new array before the value is overwritten; returning the stored
  // pair itself would show the new value.
  Value old = makePair(it->array()[0], it->array()[1]);
  it->array()[1] = value;
  return old;
}

Value dictScan(const ValueList& dict, const Value& key) {
  auto it = findPair(dict, key);
  // Copied deeply so that a caller changing a nested array in the result does not alter the
  // dictionary.
  return it == dict.end() ? Value() : deepCopy(it->array()[1]);
}

Value dictScanKey(const ValueList& dict, const Block& test) {
  for (const Value& item : dict)
    if (isPair(item) && callBlock(test, {item.array()[1]}).logicalOr(false)) return item.array()[0];
  return Value();
}

Value dictChange(ValueList& dict, const Value& key, const Value& newKey, const Value& newValue) {
  auto it = findPair(dict, key);
  if (it == dict.end()) return Value();
  // Here the stored pair can be returned as it is, because the next step puts a new pair in its
  // place instead of changing it. The position in the dictionary stays the same.
  Value old = *it;
  *it = makePair(newKey, newValue);
  return old;
}

Value dictRemove(ValueList& dict, const Value& key) {
  auto it = findPair(dict, key);
  if (it == dict.end()) return Value();
  // Taken before the erase, which invalidates the iterator.
  Value old = *it;
  dict.erase(it);
  return old;
}

// Pairs the block appends are not visited, and pairs it removes still are. The copy shares the
// pair arrays, so a value replaced by dictPut is seen if its pair has not been reached yet.
void dictEval(const ValueList& dict, const Block& visit) {
  // A copy of the pairs: the block may change the dictionary.
  const ValueList pairs = dict;
  for (const Value& item : pairs)
    if (isPair(item)) callBlock(visit, {item.array()[1], item.array()[0]});
}

Value dictKey(const Value& pair) { return isPair(pair) ? pair.array()[0] : Value(); }
Value dictValue(const Value& pair) { return isPair(pair) ? pair.array()[1] : Value(); }

// Reach::Expressions keeps these functions out of calls made as pure, for which callable() accepts
// Reach::Pure entries alone.
void registerDictionaryFunctions(FunctionTable& table) {
  table.add("DICTNEW", [](Args&) { return dictNew(); }, Reach::Expressions);
  table.add("DICTPUT", [](Args& args) -> Value {
    DictCall c;
    return takeDict(args, c) ? dictPut(*c.dict, args[1], args[2]) : argumentFailure("DICTPUT", args);
  }, Reach::Expressions);
  table.add("DICTSCAN", [](Args& args) -> Value {
    DictCall c;
    return takeDict(args, c) ? dictScan(*c.dict, args[1]) : argumentFailure("DICTSCAN", args);
  }, Reach::Expressions);
  table.add("DICTSCANKEY", [](Args& args) -> Value {
    DictCall c;
    return takeDict(args, c, 1) ? dictScanKey(*c.dict, *c.block) : argumentFailure("DICTSCANKEY", args);
  }, Reach::Expressions);
  table.add("DICTCHANGE", [](Args& args) -> Value {
    DictCall c;
    return takeDict(args, c) ? dictChange(*c.dict, args[1], args[2], args[3]) : argumentFailure("DICTCHANGE", args);
  }, Reach::Expressions);
  table.add("DICTREMOVE", [](Args& args) -> Value {
    DictCall c;
    return takeDict(args, c) ? dictRemove(*c.dict, args[1]) : argumentFailure("DICTREMOVE", args);
  }, Reach::Expressions);
  table.add("DICTEVAL", [](Args& args) -> Value {
    DictCall c;
    if (!takeDict(args, c, 1)) return argumentFailure("DICTEVAL", args);
    dictEval(*c.dict, *c.block);
    return args[0];
  }, Reach::Expressions);
  table.add("DICTKEY", [](Args& args) { return dictKey(args[0]); }, Reach::Expressions);
  table.add("DICTVALUE", [](Args& args) { return dictValue(args[0]); }, Reach::Expressions);
}

}  // namespace gm::xbase
