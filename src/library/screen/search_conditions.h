// The conditions of the general search (SZUKAJ_OG) as code with the typed
// values bound as data: the user's values never become expression text, so
// a quote, a "$" or a Polish letter in a search field is just a value.
//
// Each search field has a descriptor {key expression, index order, range
// flag, weight, value block, row block, field expression, {label,
// transform}, filter block}; a range flag makes the field the lower end of
// a range whose upper end is the next field. From the values the plan
// chooses the index field (the highest weight whose value holds no "?" or
// "*"; weight 999999 forces it; a field without an index order weighs 0),
// where to seek and while which key the records run, and the condition the
// other fields put on each record: a range, a wildcard match of the
// trimmed field ("?" one character, "*" any run; letters in any case), equality of logicals, dates and numbers, texts compared
// as prefixes; empty values ask nothing. A filter block takes the place of
// its field's condition; the caller's extra condition is added.
//
// Expressions (key, field, extra condition) come from the program; they
// are compiled once and evaluated on the record under the cursor. Not
// thread-safe.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/table/cursor.h"
#include "platform/xbase/expression.h"

namespace gm::screen {

inline constexpr double kForcedWeight = 999999;

struct SearchDescriptor {
  std::string keyExpression;
  int order = 0;
  bool rangeStart = false;
  double weight = 0;
  xbase::Value valueBlock;
  xbase::Value rowBlock;
  std::string fieldExpression;
  std::string label;
  xbase::Value transform;
  xbase::Value filter;
};

std::vector<SearchDescriptor> searchDescriptors(const xbase::Value& descriptors);

// What a field of the dialog gives: its value, with check boxes as
// logicals and radio buttons as .T. or nothing.
struct SearchInput {
  xbase::Value value;
  bool upperEnd = false;  // the upper end of a range (blank text padded with 255, empty date 2099-12-31)
};

struct SearchPlan {
  int indexField = -1;               // -1: no index; the records from the first
  int order = 0;
  std::optional<xbase::Value> seek;  // sought softly before the scan
  std::function<bool()> whileTest;   // empty: to the end
  std::function<bool()> forTest;     // empty: every record
};

// The plan over the records; `values` one per descriptor, already turned
// into search values (searchValue).
SearchPlan planSearch(const std::vector<SearchDescriptor>& descriptors, const std::vector<xbase::Value>& values,
                      table::Cursor& records, const std::string& extraCondition);

// A dialog field's value as the search uses it (see SearchInput), with the
// descriptor's transform block applied.
xbase::Value searchValue(const SearchDescriptor& descriptor, const SearchInput& input);

}  // namespace gm::screen
