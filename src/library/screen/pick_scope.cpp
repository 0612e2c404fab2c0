/*
 * Walks the part of a table's current order that belongs to a scope, given by a key prefix or by a
 * start key and a condition. first() and last() place the table, step() moves one record and
 * undoes the move if it leaves the scope, and steps() repeats it; inScope() is the test they
 * share.
 */
#include "library/screen/pick_scope.h"

namespace gm::screen {

namespace {

// The condition compiled, or nullptr when it is empty, does not compile or
// does not give a logical.
xbase::ExpressionRef compileCondition(table::Table& table, std::string_view text) {
  if (text.empty()) return nullptr;
  const xbase::CompileResult compiled = xbase::tryCompile(text);
  if (!compiled.expression) return nullptr;
  try {
    return table.evaluateOnBlank(*compiled.expression).isLogical() ? compiled.expression : nullptr;
  } catch (const xbase::RuntimeError&) {
    return nullptr;
  }
}

std::string keyText(const xbase::Value& key) { return key.isText() ? key.str() : std::string(); }

}  // namespace

PickScope::PickScope(table::Table& table, const xbase::Value& scopeKey, std::string_view condition)
    : table_(table), scopeKey_(scopeKey), condition_(compileCondition(table, condition)) {
  // The block is evaluated once, here; the prefix stays fixed afterwards, and inScope() then
  // ignores the condition.
  if (scopeKey.isBlock()) {
    byPrefix_ = true;
    prefix_ = keyText(xbase::evalBlock(scopeKey));
  }
}

PickScope::PickScope(table::Table& table, std::string prefix)
    : table_(table), byPrefix_(true), prefix_(std::move(prefix)) {}

bool PickScope::inScope() {
  if (table_.eof()) return false;
  if (byPrefix_) return keyText(table_.keyValue()).starts_with(prefix_);
  return !condition_ || table_.evaluate(*condition_).logicalOr(false);
}

bool PickScope::first() {
  if (byPrefix_) {
    table_.seek(xbase::Value(prefix_), false, false);
  } else if (scopeKey_.isText() && !scopeKey_.str().empty()) {
    table_.seek(xbase::evaluate(scopeKey_.str()), true, false);
  } else {
    table_.first();
  }
  return inScope();
}

bool PickScope::last() {
  if (byPrefix_) {
    table_.seek(xbase::Value(prefix_), false, true);
    return inScope();
  }
  if (!condition_ && !(scopeKey_.isText() && !scopeKey_.str().empty())) {
    table_.last();
    return inScope();
  }
  // A condition gives no key to seek the end by, so the records are walked one by one, from the
  // current one if it is in scope, else from the first.
  if (!inScope() && !first()) return false;
  while (step(1)) {
  }
  return true;
}

bool PickScope::step(int direction) {
  const std::uint32_t from = table_.recno();
  table_.skip(direction);
  // Skipping back from the first record leaves the table on that same record, which is still in
  // scope, so only bof() shows that nothing moved.
  if ((direction < 0 && table_.bof()) || !inScope()) {
    table_.goTo(from);
    return false;
  }
  return true;
}

int PickScope::steps(int direction, int count) {
  int passed = 0;
  while (passed < count && step(direction)) ++passed;
  return passed;
}

}  // namespace gm::screen
