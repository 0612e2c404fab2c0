#include "platform/table/order_set.h"

#include "platform/table/ntx_key.h"
#include "platform/table/table_error.h"
#include "platform/xbase/operators.h"

namespace gm::table {

int OrderSet::add(NtxIndex index) {
  const IndexDefinition& definition = index.definition();
  // Texts read from a file: compiled pure, so a hostile index cannot assign.
  Order order{std::move(index), xbase::compilePure(definition.keyExpression), nullptr};
  if (!definition.forExpression.empty()) order.condition = xbase::compilePure(definition.forExpression);
  orders_.push_back(std::move(order));
  if (controlling_ == 0) controlling_ = count();
  return count();
}

void OrderSet::closeAll() {
  for (Order& order : orders_) order.index.close();
  orders_.clear();
  controlling_ = 0;
}

void OrderSet::setControlling(int number) {
  if (number < 0 || number > count()) {
    failWith(tableError(xbase::GenCode::NoOrder, "no such order: " + std::to_string(number), ""));
  }
  controlling_ = number;
}

std::optional<std::string> OrderSet::keyOf(Order& order, bool anyway) {
  if (!anyway && order.condition && !xbase::truth(evaluate_(*order.condition), "FOR")) return std::nullopt;
  return makeKey(evaluate_(*order.key), order.index.definition());
}

KeyList OrderSet::keys() {
  KeyList out;
  out.reserve(orders_.size());
  for (Order& order : orders_) out.push_back(keyOf(order));
  return out;
}

void OrderSet::addEntries(const KeyList& before, const KeyList& after, std::uint32_t recno) {
  for (std::size_t i = 0; i < orders_.size(); ++i) {
    if (before[i] == after[i] || !after[i]) continue;
    try {
      orders_[i].index.insert(*after[i], recno);
    } catch (...) {
      for (std::size_t done = 0; done < i; ++done) {
        if (before[done] == after[done] || !after[done]) continue;
        try {
          orders_[done].index.remove(*after[done], recno);
        } catch (const xbase::RuntimeError&) {
          // Left behind, the entry does not match its record and is passed over.
        }
      }
      throw;
    }
  }
}

void OrderSet::removeEntries(const KeyList& before, const KeyList& after, std::uint32_t recno) {
  for (std::size_t i = 0; i < orders_.size(); ++i) {
    if (before[i] != after[i] && before[i]) orders_[i].index.remove(*before[i], recno);
  }
}

}  // namespace gm::table
