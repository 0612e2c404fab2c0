// The open orders of a table kept for a scope: a routine that opens a
// temporary index on a table (a search, a list by a fragment of the name)
// gets the table's own index files back, in their order and with the same
// controlling one, when the scope ends - or earlier by restore(); a
// report that leaves its temporary index active calls keepTemporary().
//
// Acts on the table given, which must outlive the scope; one thread.
#pragma once

#include <string>
#include <vector>

#include "platform/table/table.h"

namespace gm::catalogue {

class OrdersKept {
 public:
  explicit OrdersKept(table::Table& table) : table_(table), controlling_(table.order()) {
    for (int i = 1; i <= table.orderCount(); ++i) paths_.push_back(table.orderPath(i));
  }
  ~OrdersKept() { restore(); }
  OrdersKept(const OrdersKept&) = delete;
  OrdersKept& operator=(const OrdersKept&) = delete;

  void restore() {
    if (restored_) return;
    restored_ = true;
    table_.closeOrders();
    for (const std::string& path : paths_) table_.openOrder(path);
    table_.setOrder(controlling_);
  }
  void keepTemporary() { restored_ = true; }

 private:
  table::Table& table_;
  int controlling_;
  std::vector<std::string> paths_;
  bool restored_ = false;
};

}  // namespace gm::catalogue
