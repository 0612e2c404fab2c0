// Array functions: ARRAY, AADD, ASIZE, ACLONE, ASCAN, AEVAL, AFILL, AINS,
// ADEL, ATAIL and ASORT. Arrays are shared: the functions change the array
// the caller holds and return it.
#include <algorithm>
#include <vector>

#include "platform/codepage/pl852.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/operators.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {
namespace {

using Index = long long;

Index sizeOf(const ValueList& items) { return static_cast<Index>(items.size()); }

Value callBlock(const Value& block, ValueList args) { return block.block()->call(std::span<Value>(args)); }

// The 0-based range [first, last) of an optional 1-based start and count.
struct Range {
  Index first, last;
};
Range rangeOf(const ValueList& items, const Value& start, const Value& count) {
  const Index first = std::clamp<Index>(intArg(start, 1), 1, sizeOf(items) + 1) - 1;
  const Index length = intArg(count, static_cast<int>(sizeOf(items)));
  return {first, std::clamp<Index>(first + std::max<Index>(length, 0), first, sizeOf(items))};
}

Value filled(std::span<const int> dimensions) {
  ValueList items(static_cast<std::size_t>(dimensions.front()));
  if (dimensions.size() > 1)
    for (Value& item : items) item = filled(dimensions.subspan(1));
  return Value::makeArray(std::move(items));
}

// ARRAY(n1[, n2 ...]): nested arrays of NIL.
Value array(Args& a) {
  std::vector<int> dimensions;
  long long elements = 1;
  for (const Value& v : a.all()) {
    if (!v.isNumber() || intArg(v, -1) < 0 || intArg(v, 0) > kMaxArrayLength) return argumentFailure("ARRAY", a, 1131);
    dimensions.push_back(intArg(v, 0));
    // Each level holds an array per element of the one above it.
    elements *= std::max(dimensions.back(), 1);
    if (elements > kMaxArrayElements) return argumentFailure("ARRAY", a, 1131);
  }
  if (dimensions.empty()) return Value();
  return filled(dimensions);
}

Value aadd(Args& a) {
  if (!a[0].isArray()) return argumentFailure("AADD", a, 1123);
  a[0].array().push_back(a[1]);
  return a[1];
}

Value asize(Args& a) {
  if (!a[0].isArray() || !a[1].isNumber() || intArg(a[1], 0) > kMaxArrayLength) return argumentFailure("ASIZE", a, 2023);
  a[0].array().resize(static_cast<std::size_t>(std::max(intArg(a[1], 0), 0)));
  return a[0];
}

Value aclone(Args& a) { return a[0].isArray() ? deepCopy(a[0]) : Value(); }

// Whether ASCAN's search value matches an element: "=" between values of
// the same kind (texts under SET EXACT), identity for arrays.
bool scanMatches(const Value& item, const Value& target) {
  if (item.isText() != target.isText()) return false;
  if (!item.isText() && item.kind() != target.kind()) return false;
  switch (item.kind()) {
    case Value::Kind::Nil: return true;
    case Value::Kind::Char:
    case Value::Kind::Memo:
    case Value::Kind::Number:
    case Value::Kind::Date:
    case Value::Kind::Logical: return opEqual(item, target);
    default: return item.sameAs(target);
  }
}

// ASCAN(array, value or block[, start[, count]]): the 1-based position of
// the first match, 0 when none. A block is called with the element and its
// position and matches when it returns .T.
Value ascan(Args& a) {
  if (!a[0].isArray()) return 0;
  const ValueList& items = a[0].array();
  const Range range = rangeOf(items, a[2], a[3]);
  for (Index i = range.first; i < range.last && i < sizeOf(items); ++i) {
    const Value& item = items[static_cast<std::size_t>(i)];
    const bool match = a[1].isBlock() ? callBlock(a[1], {item, Value(i + 1)}).logicalOr(false)
                                      : scanMatches(item, a[1]);
    if (match) return Value(i + 1);
  }
  return 0;
}

// AEVAL(array, block[, start[, count]]): calls the block with each element
// and its position.
Value aeval(Args& a) {
  if (!a[0].isArray() || !a[1].isBlock()) return argumentFailure("AEVAL", a, 2017);
  const ValueList& items = a[0].array();
  const Range range = rangeOf(items, a[2], a[3]);
  for (Index i = range.first; i < range.last && i < sizeOf(items); ++i)
    callBlock(a[1], {items[static_cast<std::size_t>(i)], Value(i + 1)});
  return a[0];
}

Value afill(Args& a) {
  if (!a[0].isArray()) return argumentFailure("AFILL", a, 2017);
  ValueList& items = a[0].array();
  const Range range = rangeOf(items, a[2], a[3]);
  std::fill(items.begin() + range.first, items.begin() + range.last, a[1]);
  return a[0];
}

// AINS and ADEL: open or close a slot at a 1-based position; the size stays,
// the element pushed out is lost and the freed slot is NIL.
Value ains(Args& a) {
  if (!a[0].isArray()) return Value();
  ValueList& items = a[0].array();
  const Index at = intArg(a[1], 0) - 1;
  if (at >= 0 && at < sizeOf(items)) {
    std::rotate(items.begin() + at, items.end() - 1, items.end());
    items[static_cast<std::size_t>(at)] = Value();
  }
  return a[0];
}

Value adel(Args& a) {
  if (!a[0].isArray()) return Value();
  ValueList& items = a[0].array();
  const Index at = intArg(a[1], 0) - 1;
  if (at >= 0 && at < sizeOf(items)) {
    std::rotate(items.begin() + at, items.begin() + at + 1, items.end());
    items.back() = Value();
  }
  return a[0];
}

Value atail(Args& a) { return a[0].isArray() && !a[0].array().empty() ? a[0].array().back() : Value(); }

// The order ASORT gives without a block: values of one kind by value (texts
// by the PL852 collation), different kinds as classic xBase ranks them.
int kindRank(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Array:
    case Value::Kind::Object: return 0;
    case Value::Kind::Block: return 1;
    case Value::Kind::Char:
    case Value::Kind::Memo: return 2;
    case Value::Kind::Logical: return 3;
    case Value::Kind::Date: return 4;
    case Value::Kind::Number: return 5;
    case Value::Kind::Nil: return 6;
  }
  return 6;
}

bool naturalLess(const Value& x, const Value& y) {
  const int rx = kindRank(x), ry = kindRank(y);
  if (rx != ry) return rx < ry;
  if (x.isText()) return codepage::compare(x.str(), y.str()) < 0;
  if (x.isNumber()) return x.num() < y.num();
  if (x.isDate()) return x.date() < y.date();
  if (x.isLogical()) return !x.logical() && y.logical();
  return false;
}

// A merge sort that stays within bounds whatever the comparison answers (a
// block need not be a consistent order).
template <typename Less>
void mergeSort(std::vector<Value>& items, std::vector<Value>& scratch, std::size_t first, std::size_t last,
               Less& less) {
  if (last - first < 2) return;
  const std::size_t middle = first + (last - first) / 2;
  mergeSort(items, scratch, first, middle, less);
  mergeSort(items, scratch, middle, last, less);
  std::size_t i = first, j = middle, out = first;
  while (i < middle && j < last) scratch[out++] = less(items[j], items[i]) ? items[j++] : items[i++];
  while (i < middle) scratch[out++] = items[i++];
  while (j < last) scratch[out++] = items[j++];
  std::copy(scratch.begin() + static_cast<Index>(first), scratch.begin() + static_cast<Index>(last),
            items.begin() + static_cast<Index>(first));
}

// ASORT(array[, start[, count[, block]]]): ascending, or by the block, which
// is called with two elements and returns .T. when the first goes first.
Value asort(Args& a) {
  if (!a[0].isArray()) return Value();
  ValueList& items = a[0].array();
  const Range range = rangeOf(items, a[1], a[2]);
  // Sort a copy, so that an error in the block leaves the array as it was.
  std::vector<Value> sorted(items.begin() + range.first, items.begin() + range.last);
  std::vector<Value> scratch(sorted.size());
  if (a[3].isBlock()) {
    const Value block = a[3];
    auto less = [&block](const Value& x, const Value& y) { return callBlock(block, {x, y}).logicalOr(false); };
    mergeSort(sorted, scratch, 0, sorted.size(), less);
  } else {
    mergeSort(sorted, scratch, 0, sorted.size(), naturalLess);
  }
  if (range.last <= sizeOf(items)) std::move(sorted.begin(), sorted.end(), items.begin() + range.first);
  return a[0];
}

}  // namespace

void registerArrayFunctions(FunctionTable& table) {
  table.add("ARRAY", array, Reach::Pure);
  table.add("AADD", aadd, Reach::Expressions);
  table.add("ASIZE", asize, Reach::Expressions);
  table.add("ACLONE", aclone, Reach::Pure);
  table.add("ASCAN", ascan, Reach::Pure);
  table.add("AEVAL", aeval, Reach::Expressions);
  table.add("AFILL", afill, Reach::Expressions);
  table.add("AINS", ains, Reach::Expressions);
  table.add("ADEL", adel, Reach::Expressions);
  table.add("ATAIL", atail, Reach::Pure);
  table.add("ASORT", asort, Reach::Expressions);
}

}  // namespace gm::xbase
