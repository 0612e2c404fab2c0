/*
 * Closes a table's orders while fields that they do not read are changed, and reopens them when
 * the object goes out of scope. The constructor decides for all orders together, and a non-empty
 * paths_ is what tells the destructor that it has work to do.
 */
#include "warehouse/periods/close/orders_aside.h"

#include <algorithm>
#include <cctype>

#include "platform/table/table.h"
#include "platform/xbase/error.h"

namespace gm::periods {
namespace {

bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Splits the expression into runs of letters, digits and underscores and compares whole runs:
// UPPER(NAME)+CODE yields UPPER, NAME and CODE, so a field NAM does not match.
bool expressionNamesAny(std::string_view expression, const std::vector<std::string_view>& fields) {
  std::size_t at = 0;
  while (at < expression.size()) {
    if (!wordChar(expression[at])) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < expression.size() && wordChar(expression[at])) ++at;
    const std::string_view word = expression.substr(start, at - start);
    if (std::any_of(fields.begin(), fields.end(), [&](std::string_view f) { return sameName(word, f); })) return true;
  }
  return false;
}

OrdersAside::OrdersAside(table::Table& table, const std::vector<std::string_view>& changedFields)
    : table_(table), controlling_(table.order()) {
  if ((table.shared() && !table.holdsFileLock()) || table.orderCount() == 0) return;
  for (int number = 1; number <= table.orderCount(); ++number) {
    const table::IndexDefinition& definition = table.orderDefinition(number);
    if (expressionNamesAny(definition.keyExpression, changedFields) ||
        expressionNamesAny(definition.forExpression, changedFields)) {
      return;
    }
  }
  // The paths are collected while the orders are still open. The destructor reopens them in this
  // same sequence, so that the number in controlling_ means the same order again.
  for (int number = 1; number <= table.orderCount(); ++number) paths_.push_back(table.orderPath(number));
  table.closeOrders();
}

OrdersAside::~OrdersAside() {
  if (paths_.empty()) return;
  // An exception leaving a destructor would end the program.
  try {
    for (const std::string& path : paths_) table_.openOrder(path);
    table_.setOrder(controlling_);
  } catch (const xbase::RuntimeError&) {
    // The files are as they were; the table's next open finds them.
  }
}

}  // namespace gm::periods
