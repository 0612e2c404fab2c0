// A table's filter, controlling order and record, given back when the
// scope ends: for the period functions that filter a table another
// register has open (the product file's goods filter, a recalculation's
// conditions). Lives on the stack of the session's thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/table/table.h"

namespace gm::stocktaking {

class KeptTableState {
 public:
  explicit KeptTableState(table::Table& t) : table_(t), filter_(t.filterText()), order_(t.order()), recno_(t.recno()) {}
  ~KeptTableState() {
    table_.setFilter(filter_);
    table_.setOrder(order_);
    table_.goTo(recno_);
  }
  KeptTableState(const KeptTableState&) = delete;
  KeptTableState& operator=(const KeptTableState&) = delete;

 private:
  table::Table& table_;
  std::string filter_;
  int order_;
  std::uint32_t recno_;
};

}  // namespace gm::stocktaking
