// The orders of one open table: its NTX indexes with their compiled key and
// FOR expressions, and which of them controls the record order (0: none,
// the natural order).
//
// Keys are computed by an evaluator the owner gives (the Table, which makes
// its area current while an expression runs). Maintenance follows the
// record's life: a changed (or new) record's entries move only in the orders
// whose key (or FOR result) changed; a record that the FOR condition
// excludes has no entry. A change is made in two halves around the write of
// the record: the new entries first, the old ones' removal after, so a
// record is never missing from an order; in between (or after a process
// was killed there) an order may hold an entry that does not match its
// record, which navigation passes over (Table).
//
// Owned by a Table; not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/table/ntx_index.h"
#include "platform/xbase/expression.h"

namespace gm::table {

struct Order {
  NtxIndex index;
  xbase::ExpressionRef key;
  xbase::ExpressionRef condition;  // null: every record
};

// The key a record has in each order (in order of the set); nullopt where
// the FOR condition excludes the record.
using KeyList = std::vector<std::optional<std::string>>;

class OrderSet {
 public:
  using Evaluator = std::function<xbase::Value(const xbase::Expression&)>;
  explicit OrderSet(Evaluator evaluate) : evaluate_(std::move(evaluate)) {}

  // Compiles the index's key and FOR texts (in the pure mode: they are read
  // from its file) and adds it; it becomes the controlling order when there
  // was none. Returns its number (1-based).
  int add(NtxIndex index);
  void closeAll();

  int count() const { return static_cast<int>(orders_.size()); }
  int controlling() const { return controlling_; }
  // 0 for the natural order; a number outside 0..count() raises the
  // no-order error.
  void setControlling(int number);
  Order& at(int number) { return orders_[static_cast<std::size_t>(number - 1)]; }
  Order* active() { return controlling_ == 0 ? nullptr : &at(controlling_); }

  // The key of the current record in the order, ignoring (`anyway`) or
  // honouring its FOR condition.
  std::optional<std::string> keyOf(Order& order, bool anyway = false);
  KeyList keys();
  // Inserts the record's `after` entries in the orders where `before` and
  // `after` differ (a new record has no entries before). When one fails,
  // the ones made are taken back and the error raised.
  void addEntries(const KeyList& before, const KeyList& after, std::uint32_t recno);
  // Removes the record's `before` entries where the two differ.
  void removeEntries(const KeyList& before, const KeyList& after, std::uint32_t recno);

 private:
  Evaluator evaluate_;
  std::vector<Order> orders_;
  int controlling_ = 0;
};

}  // namespace gm::table
