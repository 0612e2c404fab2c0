// The orders of one open table: its NTX indexes with their compiled key and
// FOR expressions, and which of them controls the record order (0: none,
// the natural order).
//
// Keys are computed by an evaluator the owner gives (the Table, which makes
// its area current while an expression runs), or - for a key that only
// joins character fields - copied from the record's bytes the owner gives;
// a FOR condition of fields, literals and operators is read from the bytes
// too (record_condition.h). Maintenance follows the
// record's life: a changed (or new) record's entries move only in the orders
// whose key (or FOR result) changed; a record that the FOR condition
// excludes has no entry. An order whose key and FOR condition read only
// named fields (xbase::NamesRead) is not looked at by a change that leaves
// those fields' bytes as they were: neither expression is evaluated for it
// (the session's settings count as fixed while one record changes).
// A change is made in two halves around the write of the record: the new
// entries first, the old ones' removal after, so a record is never missing
// from an order; in between (or after a process was killed there) an order
// may hold an entry that does not match its record, which navigation
// passes over (Table).
//
// Owned by a Table; not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/dbf_structure.h"
#include "platform/table/ntx_index.h"
#include "platform/table/record_condition.h"
#include "platform/xbase/expression.h"

namespace gm::table {

// A part of a key taken from the record's bytes: a character field or a
// part of one (in upper case as UPPER() gives it), or a date field as
// DTOS() gives it.
struct FieldSpan {
  int offset = 0;
  int width = 0;
  bool date = false;
  bool upper = false;
};

struct Order {
  NtxIndex index;
  xbase::ExpressionRef key;
  xbase::ExpressionRef condition;  // null: every record
  // The condition read from the record's bytes, when it can be.
  std::optional<RecordCondition> conditionOnBytes;
  // A key that only joins fields of the record (FIELD->WYR+SWW, with
  // DTOS(date), SUBSTR(text, start, count) and UPPER(text)): their places,
  // so that the key is copied from the record's bytes rather than
  // evaluated. Empty for any other key.
  std::vector<FieldSpan> joinedFields;
  // The bytes of the record the key and the FOR condition read, or
  // `readsAll` when that is not known (a memo field, a memory variable or
  // anything xbase::NamesRead cannot tell).
  std::vector<FieldSpan> readSpans;
  bool readsAll = true;
};

// A record's key in one order, or none (the FOR condition excludes the
// record, or the order is left as it is). Without a key it keeps its
// text's room, so that a list of them serves change after change without
// an allocation.
class KeySlot {
 public:
  KeySlot() = default;
  // Made from an optional key as an optional is.
  KeySlot(std::optional<std::string> key) { *this = std::move(key); }
  KeySlot& operator=(std::optional<std::string> key) {
    present_ = key.has_value();
    if (present_) text_ = std::move(*key);
    return *this;
  }
  explicit operator bool() const { return present_; }
  const std::string& operator*() const { return text_; }
  const std::string* operator->() const { return &text_; }
  void reset() { present_ = false; }
  // The text to write the key into: the slot holds a key from now on.
  std::string& fill() {
    present_ = true;
    return text_;
  }
  friend bool operator==(const KeySlot& a, const KeySlot& b) {
    return a.present_ == b.present_ && (!a.present_ || a.text_ == b.text_);
  }

 private:
  std::string text_;
  bool present_ = false;
};

// The key a record has in each order (in order of the set); none where
// the FOR condition excludes the record.
using KeyList = std::vector<KeySlot>;

class OrderSet {
 public:
  using Evaluator = std::function<xbase::Value(const xbase::Expression&)>;
  // The bytes of the record the evaluator sees.
  using RecordBytes = std::function<std::string_view()>;
  // The key (nullopt: left out by the FOR condition) the current record
  // would have in the order with these bytes.
  using KeyOnBytes = std::function<std::optional<std::string>(Order&, std::string_view record)>;
  OrderSet(Evaluator evaluate, RecordBytes record, KeyOnBytes keyOn)
      : evaluate_(std::move(evaluate)), record_(std::move(record)), keyOn_(std::move(keyOn)) {}

  // Compiles the index's key and FOR texts (in the pure mode: they are read
  // from its file) and adds it; it becomes the controlling order when there
  // was none. Returns its number (1-based).
  int add(NtxIndex index, const RecordLayout& layout);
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
  // The same, held until the next call (without an allocation for a key
  // copied from the record's bytes).
  std::optional<std::string_view> currentKey(Order& order);
  // The value of the order's key expression for the current record.
  xbase::Value keyValue(Order& order);
  KeyList keys();
  // The keys of a change's two halves: before the change, the current
  // record's keys, except in the orders that read only known bytes of the
  // record (Order::readSpans), where a key matters only if the change
  // reaches those bytes; after it, the new keys, and where such an order's
  // bytes differ from `beforeRecord` (the bytes before the change), the
  // old key (computed from those bytes) put into `before` - elsewhere both
  // stay empty, which leaves the order's entry as it is. Each fills the
  // list it is given (whose room serves the next change too).
  void keysBeforeChange(KeyList& before);
  void keysAfterChange(KeyList& before, std::string_view beforeRecord, KeyList& after);
  // Inserts the record's `after` entries in the orders where `before` and
  // `after` differ (a new record has no entries before), each index making
  // room for the removal that follows as well (NtxIndex::insert; an order
  // that only loses its entry makes room for that), so that a full disk
  // fails here. When one fails, the ones made are taken back and the error
  // raised.
  void addEntries(const KeyList& before, const KeyList& after, std::uint32_t recno);
  // Removes the record's `before` entries where the two differ.
  void removeEntries(const KeyList& before, const KeyList& after, std::uint32_t recno);

 private:
  // Whether the order's key and FOR condition are read from the record's
  // bytes, without the evaluator.
  static bool fromBytes(const Order& order);
  static bool reached(const Order& order, std::string_view record, std::string_view beforeRecord);
  // Whether the FOR condition lets the current record (with those bytes) in.
  bool admits(Order& order, std::string_view record);
  // fromBytes(): the key the record with those bytes has in the order.
  static void keyOnBytes(const Order& order, std::string_view record, KeySlot& key);
  static std::string joinedKey(const Order& order, std::string_view record);
  static std::string paddedJoinedKey(const Order& order, std::string_view record);
  static void writePaddedJoinedKey(const Order& order, std::string_view record, std::string& key);

  Evaluator evaluate_;
  RecordBytes record_;
  KeyOnBytes keyOn_;
  std::vector<Order> orders_;
  int controlling_ = 0;
  std::string scratch_;  // currentKey()'s key
};

}  // namespace gm::table
