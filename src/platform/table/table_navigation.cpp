// Record navigation of a Table: natural and ordered moves, the filter and
// the deleted switch, seeks, and the relations that make child areas follow.
#include <algorithm>

#include "platform/table/ntx_key.h"
#include "platform/table/table.h"
#include "platform/table/table_error.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/operators.h"

namespace gm::table {

using xbase::GenCode;

void Table::loadRecord(std::uint32_t recno, bool lazily) {
  if (recno > dbf_.recordCount()) dbf_.refreshRecordCount();
  if (recno == 0 || recno > dbf_.recordCount()) {
    toPhantom(false);
    return;
  }
  unread_ = lazily && relations_.empty();
  recno_ = recno;
  if (!unread_) readCurrent();
  eof_ = false;
  afterLoad();
}

void Table::toPhantom(bool bofToo) {
  recno_ = dbf_.recordCount() + 1;
  record_ = blank_;
  unread_ = false;
  eof_ = true;
  bof_ = bofToo;
  orderSynced_ = false;
  afterLoad();
}

void Table::afterLoad() {
  for (const Relation& relation : relations_) {
    if (Table* child = areas_.table(relation.childArea)) child->follow(evaluate(*relation.key));
  }
}

void Table::follow(const xbase::Value& key) {
  if (orders_.active()) {
    seek(key, false, false);
  } else {
    goTo(key.isNumber() && key.num() >= 1 ? static_cast<std::uint32_t>(key.num()) : 0);
  }
}

bool Table::visible() {
  if (areas_.hideDeleted() && deleted()) return false;
  return !filter_ || xbase::truth(evaluate(*filter_), "FILTER");
}

// Loads records from `recno` on, stepping in `direction`, until one is
// visible; false (nothing loaded for good) when the order runs out. An
// order's entry past the last record, or one that is not its record's
// while the record has its own, is left over from a change that another
// process has not finished (or never will: it was killed) and is passed
// over.
bool Table::settle(std::uint32_t recno, int direction) {
  while (recno != 0) {
    Order* order = orders_.active();
    orderSynced_ = order != nullptr;
    if (order && recno > dbf_.recordCount() && recno > dbf_.refreshRecordCount()) {
      recno = orderStep(direction);
      continue;
    }
    loadRecord(recno);
    if (eof_) return false;
    orderSynced_ = order != nullptr;
    if (visible() && (!order || !leftOver(*order))) return true;
    recno = orderStep(direction);
  }
  return false;
}

// Whether the order's entry under its cursor (of the current record) is a
// leftover: the record's key in the order is another one and the record
// has that entry, or the record is not in the order at all. A record
// without an entry of its own key was changed behind the index's back: it
// is shown as the entry finds it, as always, for the caller to notice.
bool Table::leftOver(Order& order) {
  if (const std::optional<std::string_view> key = orders_.currentKey(order); key && *key == order.index.key())
    return false;
  const std::optional<std::string> key = orders_.keyOf(order);
  if (!key) return true;
  const std::string stale = order.index.key();
  const bool own = order.index.find(*key, recno_);
  order.index.find(stale, recno_);  // back to where the walk stands
  return own;
}

std::uint32_t Table::orderStart(int direction) {
  if (Order* order = orders_.active()) {
    if (direction > 0) {
      order->index.goTop();
    } else {
      order->index.goBottom();
    }
    return order->index.eof() ? 0 : order->index.recno();
  }
  if (direction < 0 || dbf_.recordCount() == 0) dbf_.refreshRecordCount();
  const std::uint32_t count = dbf_.recordCount();
  return count == 0 ? 0 : direction > 0 ? 1 : count;
}

std::uint32_t Table::orderStep(int direction) {
  if (Order* order = orders_.active()) {
    if (!orderSynced_) return stepUnsynced(*order, direction);
    return order->index.skip(direction) ? order->index.recno() : 0;
  }
  if (direction < 0) return recno_ > 1 ? recno_ - 1 : 0;
  const std::uint32_t next = recno_ + 1;
  if (next > dbf_.recordCount() && next > dbf_.refreshRecordCount()) return 0;
  return next;
}

// A step from a record the order's cursor is not on (it was moved by
// GO, or its key changed): find its entry, or - when the FOR condition
// keeps it out of the order - the place where its key would stand.
std::uint32_t Table::stepUnsynced(Order& order, int direction) {
  const std::string key = *orders_.keyOf(order, true);
  NtxIndex& index = order.index;
  if (index.find(key, recno_)) {
    orderSynced_ = true;
    return index.skip(direction) ? index.recno() : 0;
  }
  index.seek(key);
  if (direction > 0) return index.eof() ? 0 : index.recno();
  if (index.eof()) {
    index.goBottom();
    return index.eof() ? 0 : index.recno();
  }
  return index.skip(-1) ? index.recno() : 0;
}

void Table::first() {
  flush();
  bof_ = found_ = false;
  if (!settle(orderStart(+1), +1)) toPhantom(true);
}

void Table::last() {
  flush();
  bof_ = found_ = false;
  if (!settle(orderStart(-1), -1)) toPhantom(true);
}

void Table::step(int direction) {
  flush();
  found_ = false;
  bof_ = false;
  if (direction > 0) {
    if (!eof_ && !settle(orderStep(+1), +1)) toPhantom(false);
    return;
  }
  if (eof_) {
    if (!settle(orderStart(-1), -1)) toPhantom(true);
    return;
  }
  if (!settle(orderStep(-1), -1)) {
    first();
    bof_ = true;
  }
}

void Table::skip(long count) {
  if (count == 0) {
    flush();
    if (!eof_) loadRecord(recno_);
    return;
  }
  for (long i = 0; i < std::labs(count); ++i) {
    step(count > 0 ? +1 : -1);
    if (count > 0 ? eof_ : bof_) break;
  }
}

void Table::goTo(std::uint32_t recno) {
  flush();
  bof_ = found_ = false;
  loadRecord(recno, true);
  orderSynced_ = false;
}

bool Table::seek(const xbase::Value& key) { return seek(key, areas_.softSeek(), false); }

bool Table::seek(const xbase::Value& value, bool soft, bool last) {
  flush();
  Order* order = orders_.active();
  if (!order) failWith(tableError(GenCode::NoOrder, "seek without a controlling order", path()));
  const std::string key = makeSeekKey(value, order->index.definition());
  const bool matched = order->index.seek(key, last);
  const std::uint32_t start = order->index.eof() ? 0 : order->index.recno();
  bof_ = false;
  const bool positioned = settle(start, matched && last ? -1 : +1);
  found_ = positioned && order->index.key().compare(0, key.size(), key) == 0;
  if (!found_ && !(soft && positioned)) toPhantom(false);
  return found_;
}

void Table::setFilter(std::string_view text) {
  filter_ = text.empty() ? nullptr : xbase::compile(text);
  filterText_ = std::string(text);
}

void Table::addRelation(int childArea, std::string_view keyText) {
  // A relation may not lead back to this area, directly or through others.
  std::vector<int> pending{childArea};
  while (!pending.empty()) {
    const int area = pending.back();
    pending.pop_back();
    if (area == area_) failWith(tableError(GenCode::Arg, "cyclic relation", path()));
    if (Table* t = areas_.table(area)) {
      for (const Relation& r : t->relations_) pending.push_back(r.childArea);
    }
  }
  relations_.push_back({childArea, xbase::compile(keyText)});
  if (Table* child = areas_.table(childArea)) child->follow(evaluate(*relations_.back().key));
}

void Table::dropRelationsTo(int childArea) {
  std::erase_if(relations_, [childArea](const Relation& r) { return r.childArea == childArea; });
}

}  // namespace gm::table
