// A table's orders closed for a run of changes to fields that none of its
// keys or FOR conditions reads, and opened again after it: every entry
// stays right without the keys being worked out twice for each record
// changed. When an order reads one of the fields, or others may write the
// table (a shared open without the file lock), the orders stay open and
// are kept up to date as usual.
//
// Used by the roll of the card tables (card_roll_run.cpp), which holds them
// exclusively or under the file lock; one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm::table {
class Table;
}

namespace gm::periods {

// Whether the expression text names one of the fields (whole words, any
// case; a name inside a literal counts too, which only keeps orders open).
bool expressionNamesAny(std::string_view expression, const std::vector<std::string_view>& fields);

class OrdersAside {
 public:
  OrdersAside(table::Table& table, const std::vector<std::string_view>& changedFields);
  // Opens the orders again, the controlling one as it was.
  ~OrdersAside();
  OrdersAside(const OrdersAside&) = delete;
  OrdersAside& operator=(const OrdersAside&) = delete;

  bool closed() const { return !paths_.empty(); }

 private:
  table::Table& table_;
  std::vector<std::string> paths_;
  int controlling_ = 0;
};

}  // namespace gm::periods
