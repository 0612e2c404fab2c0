/*
 * Limits a cursor to a scope: keys with a prefix, or records from a start key while a condition
 * holds, less those a filter refuses. inScope() is the central test; step() tries a move and takes
 * it back if the test fails, while home() and toLast() go to the ends by seeking where they can.
 * The cursor-style calls such as next() and seek() move the inner cursor and then call settle()
 * before their result is read. bof_ remembers a refused step back until another of these moves
 * clears it.
 */
#include "library/screen/record_scope.h"

#include <array>

#include "library/screen/kit_support.h"
#include "platform/codepage/pl852.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/operators.h"

namespace gm::screen {

namespace {

// The condition compiled, or nullptr when it is empty, ".T.", does not
// compile or does not give a logical on the record under the cursor.
xbase::ExpressionRef compileCondition(table::Cursor& records, std::string_view text) {
  const std::string_view shown = trimmed(text);
  if (shown.empty() || codepage::upper(shown) == ".T.") return nullptr;
  const xbase::CompileResult compiled = xbase::tryCompile(text);
  if (!compiled.expression) return nullptr;
  try {
    return records.evaluate(*compiled.expression).isLogical() ? compiled.expression : nullptr;
  } catch (const xbase::RuntimeError&) {
    // A condition that raises an error here counts as none, so it then limits nothing.
    return nullptr;
  }
}

bool soughtKey(const xbase::Value& key) { return key.isText() && !trimmed(key.str()).empty(); }

}  // namespace

RecordScope::RecordScope(table::Cursor& records, const xbase::Value& scopeKey, std::string_view condition)
    : records_(records), scopeKey_(scopeKey), byPrefix_(scopeKey.isBlock()) {
  if (!byPrefix_) condition_ = compileCondition(records, condition);
  settle();
}

RecordScope::RecordScope(table::Cursor& records, std::string prefix)
    : records_(records), scopeKey_(std::move(prefix)), byPrefix_(true) {
  settle();
}

xbase::Value RecordScope::prefixValue() const {
  // A block is evaluated anew at each call, so the prefix follows whatever variables the block
  // reads.
  return scopeKey_.isBlock() ? xbase::evalBlock(scopeKey_) : scopeKey_;
}

std::string RecordScope::prefix() const {
  if (!byPrefix_) return {};
  const xbase::Value value = prefixValue();
  return value.isText() ? value.str() : std::string();
}

bool RecordScope::keyBeginsWith(table::Cursor& records, const xbase::Value& wanted) {
  if (wanted.isNil() || (wanted.isText() && wanted.str().empty())) return true;
  if (!records.valid() || records.deleted()) return false;
  // With EXACT off, xBase compares text only to the length of the right operand, so key "AB12"
  // equals wanted "AB". The operands must keep this order: "AB" against "AB12" would not match.
  const xbase::SettingSaver<bool> exactOff(xbase::context().settings.exact, false);
  const xbase::Value key = records.key();
  return !key.isNil() && key.kind() == wanted.kind() && xbase::opEqual(key, wanted);
}

bool RecordScope::inScope() {
  if (!records_.valid()) return false;
  if (filter_ && !filter_()) return false;
  if (byPrefix_) return keyBeginsWith(records_, prefixValue());
  return !condition_ || records_.evaluate(*condition_).logicalOr(false);
}

bool RecordScope::home() {
  bof_ = false;
  if (byPrefix_ && !prefix().empty()) {
    records_.seek(prefixValue(), false, false);
  } else if (soughtKey(scopeKey_)) {
    const xbase::CompileResult start = xbase::tryCompile(scopeKey_.str());
    if (start.expression) {
      const bool soft = xbase::context().extension<table::WorkAreas>().softSeek();
      records_.seek(start.expression->eval(), soft, false);
    } else {
      records_.first();
    }
  } else {
    records_.first();
  }
  settle();
  // Tells only that there is a record, not that it is in scope; toLast() therefore asks inScope()
  // as well.
  return records_.valid();
}

bool RecordScope::step(int direction) {
  const std::uint32_t from = records_.recno();
  if (direction > 0) records_.next();
  else records_.previous();
  if ((direction < 0 && records_.status().bof) || !inScope()) {
    records_.goTo(from);
    return false;
  }
  return true;
}

int RecordScope::steps(int direction, int count) {
  int passed = 0;
  while (passed < count && step(direction)) ++passed;
  return passed;
}

bool RecordScope::toLast() {
  bof_ = false;
  if (condition_) {
    if (!inScope() && !(home() && inScope())) return false;
    // With a condition the limit is not used, so 0 does not cut the walk short.
    forwardToLast(0);
    return valid();
  }
  // The end of the order (or of the prefix's keys), then back over the
  // records the filter leaves out.
  const bool prefixed = byPrefix_ && !prefix().empty();
  if (prefixed) records_.seek(prefixValue(), false, true);
  else records_.last();
  while (records_.valid() && !inScope()) {
    records_.previous();
    // Each record is tested before the cursor goes further back, so reaching the top or another
    // prefix means none passed the filter. The cursor then goes to record 0 instead of staying on
    // a record out of scope.
    if (records_.status().bof || (prefixed && !keyBeginsWith(records_, prefixValue()))) {
      records_.goTo(0);
      break;
    }
  }
  settle();
  return valid();
}

int RecordScope::forwardToLast(int limit) {
  const std::uint32_t from = records_.recno();
  if (!condition_) {
    // The last record is found directly; count back to the start, up to the limit.
    if (!toLast()) {
      records_.goTo(from);
      settle();
      return 0;
    }
    const std::uint32_t last = records_.recno();
    // Counts back from the end to the starting record. With 5 records between them, a limit of 10
    // gives 5, while a limit of 3 stops early and gives 3, meaning at least that many.
    int passed = 0;
    while (passed < limit && records_.recno() != from && step(-1)) ++passed;
    const bool reached = records_.recno() == from;
    records_.goTo(last);
    settle();
    return reached ? passed : limit;
  }
  int passed = 0;
  // Long strides save testing the condition on each record: 237 records ahead take 2 strides of
  // 100, 3 of 10 and 7 of 1. Only the record at a stride's end is tested, so this relies on the
  // condition holding without a gap.
  for (const int stride : std::array{100, 10, 1}) {
    while (true) {
      const std::uint32_t start = records_.recno();
      int moved = 0;
      while (moved < stride && records_.valid()) {
        records_.next();
        ++moved;
      }
      if (moved == stride && inScope()) {
        passed += stride;
        continue;
      }
      // The stride overshot the scope, so it is undone and the next smaller one starts from the
      // last good record.
      records_.goTo(start);
      break;
    }
  }
  settle();
  return passed;
}

void RecordScope::first() { home(); }

void RecordScope::last() { toLast(); }

bool RecordScope::seek(const xbase::Value& key, bool soft, bool last) {
  bof_ = false;
  const bool found = records_.seek(key, soft, last);
  settle();
  return found && !outside_;
}

void RecordScope::next() {
  bof_ = false;
  records_.next();
  settle();
}

void RecordScope::previous() {
  // A refused step leaves the cursor where it was, so the flag is what tells the caller, through
  // status(), that the scope's start was reached.
  bof_ = !step(-1);
  settle();
}

table::CursorStatus RecordScope::status() const {
  table::CursorStatus inner = records_.status();
  return {bof_ || inner.bof, !valid(), inner.found && !outside_};
}

void RecordScope::goTo(std::uint32_t recno) {
  bof_ = false;
  records_.goTo(recno);
  settle();
}

}  // namespace gm::screen
