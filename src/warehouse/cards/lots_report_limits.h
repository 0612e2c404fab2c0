// The limits of the lot reports' form and the filter they make: each
// filled limit adds its fixed condition, which names the session variable
// holding the typed value (never the value itself), and its words to the
// description printed in the report's header. Delivery dates are compared
// with the date a lot number codes (KMPDATA), validity dates as dates,
// indexes and suppliers with the trimmed limits. A user the session keeps
// to some warehouses (DAJFIKM) sees their lots only.
//
// Acts on the current context's variables and the table given; one thread.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/xbase/value.h"

namespace gm::table {
class Table;
}

namespace gm::cards {

enum class LotLimitKind { Warehouse, Index, Date, Supplier, Text, DocumentKind };

struct LotReportLimit {
  const char* variable;
  const char* prompt;  // UTF-8
  LotLimitKind kind;
  const char* condition;
  const char* description;  // UTF-8
};

// In the form's order: warehouse, index, delivery date, validity (before,
// after) and supplier ranges, document kind, order information.
const std::vector<LotReportLimit>& lotReportLimits();

// The form's starting values: every limit empty.
std::vector<xbase::Value> lotReportDefaults();

// Sets the limits' variables and the table's filter of the filled ones;
// the description of the filter.
std::string filterLots(table::Table& lots, std::span<const xbase::Value> values);

}  // namespace gm::cards
