/*
 * Turns search descriptors and the user's typed values into a plan for scanning a table.
 * searchDescriptors unpacks the runtime arrays, searchValue prepares each value, and planSearch
 * picks one field to drive the index and turns the others into tests on the record under the
 * cursor. The tests hold copies of the values but refer to the cursor, so a plan must not outlive
 * it. Text equality relies on the runtime's EXACT setting being off, which the caller arranges.
 */
#include "library/screen/search_conditions.h"

#include <algorithm>

#include "library/screen/kit_support.h"
#include "platform/xbase/name_mask.h"
#include "platform/xbase/operators.h"

namespace gm::screen {

namespace {

using xbase::Value;

bool blankText(const Value& v) { return v.isText() && v.str().find_first_not_of(' ') == std::string::npos; }

// A logical is never empty, so .F. remains a real search value, while the number 0 counts as not
// filled in.
bool emptyValue(const Value& v) {
  if (v.isNil()) return true;
  if (v.isText()) return blankText(v);
  if (v.isDate()) return v.date().empty();
  if (v.isNumber()) return v.num() == 0;
  return false;
}

bool hasWildcard(const Value& v) { return v.isText() && xbase::hasWildcard(v.str()); }

std::string rightTrimmed(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// How much of a value is filled: the share of a text that is not blank,
// 1 for any other non-empty value.
double filledFraction(const Value& v) {
  // Measured against the field's full width: 8 letters in a field of 10 give 0.8.
  if (v.isText()) return v.str().empty() ? 0 : static_cast<double>(rightTrimmed(v.str()).size()) / v.str().size();
  return emptyValue(v) ? 0 : 1;
}

// Without an index order even the forced weight becomes 0. Other weights are capped at 1, so a
// filled field of weight 5 ranks like one of weight 1.
double normalisedWeight(const SearchDescriptor& d) {
  if (d.order <= 0) return 0;
  if (d.weight == kForcedWeight) return kForcedWeight;
  return std::min(d.weight, 1.0);
}

xbase::ExpressionRef compiled(const std::string& text) { return text.empty() ? nullptr : xbase::compile(text); }

using Test = std::function<bool()>;

// The condition of one field (or of a range from this field to the next).
Test fieldTest(const SearchDescriptor& d, const Value& value, const Value* upper, table::Cursor& records) {
  // An empty function as result means the field puts no condition on the records.
  const xbase::ExpressionRef field = compiled(d.fieldExpression.empty() ? d.keyExpression : d.fieldExpression);
  if (!field) return {};
  const auto read = [&records, field] { return records.evaluate(*field); };
  if (d.filter.isBlock()) {
    const Value filter = d.filter;
    // The block gets the value from the dialog, not the record's field. Any result other than a
    // logical counts as false.
    return [filter, value] {
      Value argument = value;
      return xbase::evalBlock(filter, std::span<Value>(&argument, 1)).logicalOr(false);
    };
  }
  if (upper != nullptr) {
    // With only the lower value empty the range is open below and just the upper limit is tested.
    if (emptyValue(value) && emptyValue(*upper)) return {};
    const bool fromLower = !emptyValue(value);
    return [read, lower = value, to = *upper, fromLower] {
      const Value v = read();
      return (!fromLower || xbase::opGreaterEqual(v, lower)) && xbase::opLessEqual(v, to);
    };
  }
  if (hasWildcard(value)) {
    return [read, pattern = rightTrimmed(value.str())] {
      const Value v = read();
      return v.isText() && xbase::matchesMask(rightTrimmed(v.str()), pattern);
    };
  }
  // An unticked check box arrives as .F. and still makes a condition, while an unchosen radio
  // button arrives as blank text and makes none.
  if (emptyValue(value) && !value.isLogical()) return {};
  const Value wanted = value.isText() ? Value(rightTrimmed(value.str())) : value;
  return [read, wanted] {
    const Value v = read();
    // The kinds are compared first, so operands of different types give false without reaching
    // opEqual. The record's value stands on the left because a prefix match depends on the side:
    // "KOWALSKI" matches a wanted "KOWAL", not the reverse.
    return v.kind() == wanted.kind() && xbase::opEqual(v, wanted);
  };
}

}  // namespace

std::vector<SearchDescriptor> searchDescriptors(const Value& descriptors) {
  std::vector<SearchDescriptor> list;
  if (!descriptors.isArray()) return list;
  for (const Value& entry : descriptors.array()) {
    SearchDescriptor d;
    // An entry that is not an array still yields a descriptor with default values, which keeps
    // list positions in step with the dialog's fields.
    const xbase::ValueList parts = entry.isArray() ? entry.array() : xbase::ValueList{};
    const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : Value(); };
    d.keyExpression = std::string(part(0).strOr(""));
    d.order = static_cast<int>(part(1).numOr(0));
    d.rangeStart = part(2).logicalOr(false);
    d.weight = part(3).numOr(0);
    d.valueBlock = part(4);
    d.rowBlock = part(5);
    d.fieldExpression = std::string(part(6).strOr(""));
    if (part(7).isArray() && !part(7).array().empty()) {
      d.label = std::string(part(7).array()[0].strOr(""));
      if (part(7).array().size() > 1) d.transform = part(7).array()[1];
    }
    d.filter = part(8);
    list.push_back(std::move(d));
  }
  return list;
}

Value searchValue(const SearchDescriptor& d, const SearchInput& input) {
  Value value = input.value;
  if (input.upperEnd && value.isText()) {
    std::string text = rightTrimmed(value.str());
    // Keeps the width and fills the blanks with the highest byte, so "AB" in a field of five
    // becomes AB plus three 0xFF bytes, and texts beginning with AB still fall within the range.
    text.resize(value.str().size(), '\xFF');
    value = Value(text);
  } else if (input.upperEnd && value.isDate() && value.date().empty()) {
    value = Value(xbase::Date::fromYmd(2099, 12, 31));
  }
  if (d.transform.isBlock()) {
    Value argument = value;
    // Runs after the upper end is filled, so the block sees the padded text or the substituted
    // date.
    value = xbase::evalBlock(d.transform, std::span<Value>(&argument, 1));
  }
  return value;
}

SearchPlan planSearch(const std::vector<SearchDescriptor>& descriptors, const std::vector<Value>& values,
                      table::Cursor& records, const std::string& extraCondition) {
  SearchPlan plan;
  const auto valueOf = [&](std::size_t i) { return i < values.size() ? values[i] : Value(); };
  const auto upperEndOf = [&](std::size_t i) { return i > 0 && descriptors[i - 1].rangeStart; };
  double best = 0;
  for (std::size_t i = 0; i < descriptors.size(); ++i) {
    double weight = normalisedWeight(descriptors[i]);
    // Checked before the wildcard test, so a forced field drives the index even when its value
    // holds a wildcard.
    if (weight == kForcedWeight) {
      plan.indexField = static_cast<int>(i);
      break;
    }
    if (hasWildcard(valueOf(i))) continue;
    // Filling a field can at most double its weight: 0.5 with 8 of 10 letters becomes 0.9. A range
    // start keeps its plain weight.
    if (!descriptors[i].rangeStart) weight *= 1 + filledFraction(valueOf(i));
    // The strict comparison leaves fields of weight 0 out and lets the earlier of two equal fields
    // win.
    if (weight > best) {
      best = weight;
      plan.indexField = static_cast<int>(i);
    }
  }
  std::size_t rangeOfIndex = descriptors.size();  // the range start the index field belongs to
  if (plan.indexField >= 0) {
    const std::size_t i = static_cast<std::size_t>(plan.indexField);
    const SearchDescriptor& d = descriptors[i];
    plan.order = d.order;
    const xbase::ExpressionRef key = compiled(d.keyExpression);
    const bool rangeStart = d.rangeStart && i + 1 < descriptors.size();
    // Either end of a range may have won. If fields 2 and 3 form a range and 3 is the index field,
    // rangeOfIndex is 2; the seek then uses value 2 and the scan runs while the key is at most
    // value 3.
    if ((rangeStart || upperEndOf(i)) && key) {
      rangeOfIndex = rangeStart ? i : i - 1;
      const Value upper = valueOf(rangeOfIndex + 1);
      plan.seek = valueOf(rangeOfIndex);
      plan.whileTest = [&records, key, upper] { return xbase::opLessEqual(records.evaluate(*key), upper); };
    } else if (key && !hasWildcard(valueOf(i))) {
      const Value wanted = valueOf(i).isText() ? Value(rightTrimmed(valueOf(i).str())) : valueOf(i);
      plan.seek = wanted;
      plan.whileTest = [&records, key, wanted] { return xbase::opEqual(records.evaluate(*key), wanted); };
    }
  }
  std::vector<Test> tests;
  for (std::size_t i = 0; i < descriptors.size(); ++i) {
    // A field is left out only if the index scan already covers it. A forced field with a wildcard
    // has no whileTest, so its mask is still tested on each record.
    const bool partOfIndex = static_cast<int>(i) == plan.indexField && plan.whileTest;
    if (partOfIndex || i == rangeOfIndex || (rangeOfIndex < descriptors.size() && i == rangeOfIndex + 1)) continue;
    if (upperEndOf(i)) continue;  // taken with its range's start
    const bool range = descriptors[i].rangeStart && i + 1 < descriptors.size();
    const Value upper = range ? valueOf(i + 1) : Value();
    if (Test test = fieldTest(descriptors[i], valueOf(i), range ? &upper : nullptr, records)) tests.push_back(std::move(test));
  }
  // Trimmed first, so a condition of blanks counts as none.
  if (const xbase::ExpressionRef extra = compiled(std::string(trimmed(extraCondition))))
    tests.push_back([&records, extra] { return records.evaluate(*extra).logicalOr(false); });
  if (!tests.empty())
    plan.forTest = [tests] {
      return std::all_of(tests.begin(), tests.end(), [](const Test& test) { return test(); });
    };
  return plan;
}

}  // namespace gm::screen
