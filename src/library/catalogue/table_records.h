// Typed records of one open table: seeks in an order, the records under a
// key prefix, and reads, locks, appends and writes by record number through
// the table's field map (record_map.h), built once when this object is made.
// Locks and appends go through the lock loop (lock_loop.h) and keep the
// table's other locks, so a routine can hold several records at once until
// it releases them all.
//
// Keys are texts already padded to their fields' widths (the records keep
// them so). Seeks move the table's cursor and controlling order; callers
// that must give them back save the area first (area_scope.h). One thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/catalogue/lock_loop.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/work_areas.h"

namespace gm::catalogue {

template <class Record>
struct Held {
  std::uint32_t recno = 0;
  Record record;
};

// A record its holder keeps (a unit of work's changes, a store's reads),
// by reference: valid for as long as the holder says, showing the changes
// made to the record meanwhile.
template <class Record>
struct HeldRef {
  std::uint32_t recno = 0;
  const Record& record;
};

template <class Record>
class TableRecords {
 public:
  explicit TableRecords(table::Table& table) : table_(&table), map_(table.layout()) {}

  table::Table& table() const { return *table_; }
  const RecordMap<Record>& map() const { return map_; }
  // The width of a field of the table (0 when it has none).
  std::size_t width(std::string_view field) const {
    const int index = table_->layout().find(field);
    return index < 0 ? 0 : static_cast<std::size_t>(table_->layout().field(index).width);
  }

  // The first record whose key in `order` begins with `key`; the cursor stays on it.
  std::optional<Held<Record>> seek(int order, const std::string& key) {
    table_->setOrder(order);
    if (!table_->seek(xbase::Value(key), false, false)) return std::nullopt;
    return Held<Record>{table_->recno(), map_.read(*table_)};
  }

  // Every record whose key in `order` begins with `key`, in that order.
  std::vector<Held<Record>> every(int order, const std::string& key) {
    std::vector<Held<Record>> found;
    table_->setOrder(order);
    if (!table_->seek(xbase::Value(key), false, false)) return found;
    for (; table_->valid() && table_->keyValue().strOr("").starts_with(key); table_->next())
      found.push_back({table_->recno(), map_.read(*table_)});
    return found;
  }

  Record read(std::uint32_t recno) {
    table_->goTo(recno);
    return map_.read(*table_);
  }

  // Locks the record (read again under the lock) and gives it; none when
  // the lock was not had.
  std::optional<Record> lock(std::uint32_t recno, bool ask = true) {
    table::AreaSelection in(areas(), table_->area());
    table_->goTo(recno);
    if (!lockCurrentRecord(ask, false, true)) return std::nullopt;
    return map_.read(*table_);
  }

  // Appends a record holding `record`, locked (its fields stored from
  // `described` where it holds them, see RecordMap::write); its number, or
  // none.
  std::optional<std::uint32_t> append(const Record& record, bool ask = true, DescribedForms described = {}) {
    table::AreaSelection in(areas(), table_->area());
    // Written whole with its index entries where every field takes its
    // member as bytes; else appended blank and its fields set.
    stored_.assign(static_cast<std::size_t>(table_->layout().recordLength()), ' ');
    if (map_.encode(record, stored_.data(), described)) return appendStored(stored_, ask);
    if (!appendLockedRecord(ask, true)) return std::nullopt;
    map_.write(*table_, record, described);
    table_->flush();
    return table_->recno();
  }

  // Appends a record of the stored bytes `bytes` (a whole record, as
  // encode() gives it), locked; its number, or none.
  std::optional<std::uint32_t> appendStored(std::string_view bytes, bool ask = true) {
    table::AreaSelection in(areas(), table_->area());
    return appendLockedRecord(ask, true, bytes) ? std::optional<std::uint32_t>(table_->recno()) : std::nullopt;
  }

  // Writes the record (whose lock the caller holds) and the table's buffer.
  void write(std::uint32_t recno, const Record& record) {
    table_->goTo(recno);
    map_.write(*table_, record);
    table_->flush();
  }

 private:
  static table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

  table::Table* table_;
  RecordMap<Record> map_;
  // Room for a record encoded to append.
  std::string stored_;
};

}  // namespace gm::catalogue
