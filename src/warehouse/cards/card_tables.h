// Small helpers over the open tables of the card registers: the table of
// an alias in the current work areas, a text field read or padded by name,
// and a scope that keeps a table's controlling order and record (a routine
// that seeks in a table another part of the screen stands on - the
// substitutes, the warehouses, the products behind a stock card - gives
// the position back; past the end stays past the end). One thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/catalogue/text_utilities.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/date.h"

namespace gm::cards {

inline table::WorkAreas& workAreas() { return xbase::context().extension<table::WorkAreas>(); }

// The table open under the alias, or nullptr.
inline table::Table* tableOfAlias(std::string_view alias) {
  const int area = workAreas().areaOf(alias);
  return area > 0 ? workAreas().table(area) : nullptr;
}

// The text field of the current record ("" when the table has none).
inline std::string fieldText(table::Table& t, std::string_view field) {
  const int index = t.layout().find(field);
  if (index < 0) return {};
  return std::string(t.field(index).strOr(""));
}

// The number field of the current record (0 when the table has none).
inline double fieldNumber(table::Table& t, std::string_view field) {
  const int index = t.layout().find(field);
  return index < 0 ? 0 : t.field(index).numOr(0);
}

// The date field of the current record (empty when the table has none).
inline xbase::Date fieldDate(table::Table& t, std::string_view field) {
  const int index = t.layout().find(field);
  return index >= 0 && t.field(index).isDate() ? t.field(index).date() : xbase::Date();
}

// The text padded to the width of the table's field (as it is when the
// table has none).
inline std::string paddedTo(const table::Table& t, std::string_view field, std::string_view text) {
  const int index = t.layout().find(field);
  return index < 0 ? std::string(text) : catalogue::padded(text, static_cast<std::size_t>(t.layout().field(index).width));
}

class KeptPosition {
 public:
  explicit KeptPosition(table::Table& t) : table_(t), order_(t.order()), recno_(t.eof() ? 0 : t.recno()) {}
  ~KeptPosition() {
    table_.setOrder(order_);
    table_.goTo(recno_ != 0 ? recno_ : table_.recordCount() + 1);
  }
  KeptPosition(const KeptPosition&) = delete;
  KeptPosition& operator=(const KeptPosition&) = delete;

 private:
  table::Table& table_;
  int order_;
  std::uint32_t recno_;
};

}  // namespace gm::cards
