#include "platform/table/order_set.h"

#include "platform/table/ntx_key.h"
#include "platform/table/table_error.h"
#include "platform/xbase/operators.h"

namespace gm::table {

int OrderSet::add(NtxIndex index) {
  const IndexDefinition& definition = index.definition();
  Order order{std::move(index), xbase::compile(definition.keyExpression), nullptr};
  if (!definition.forExpression.empty()) order.condition = xbase::compile(definition.forExpression);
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

void OrderSet::update(const KeyList& before, const KeyList& after, std::uint32_t recno) {
  for (std::size_t i = 0; i < orders_.size(); ++i) {
    if (before[i] == after[i]) continue;
    if (before[i]) orders_[i].index.remove(*before[i], recno);
    if (after[i]) orders_[i].index.insert(*after[i], recno);
  }
}

}  // namespace gm::table
