// The records a unit of work decoded last from one table, each with the
// bytes it was decoded from, so that a record read again - under its lock
// after a look-up found it, or by the next step of the unit - is decoded
// only when its bytes changed. Decoding is a pure function of the bytes
// and the layout, so an entry is good for as long as the bytes match;
// records with memo fields (whose text lives outside the record's bytes)
// are always decoded.
//
// Used by TableChanges (table_changes.h) for its single-record reads. A
// few dozen entries, reused round robin; one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/catalogue/record_map.h"

namespace gm::catalogue {

template <class Record>
class DecodedRecords {
 public:
  static constexpr std::size_t kEntries = 32;

  DecodedRecords(const RecordMap<Record>& map, const table::RecordLayout& layout) : map_(map) {
    Record probe{};
    Record::fields(probe, [&](std::string_view name, auto&) {
      const int slot = layout.find(name);
      if (slot >= 0 && layout.field(slot).type == 'M') kept_ = false;
    });
  }

  // The table's current record, decoded by the map; valid until the next
  // read.
  const Record& read(table::Table& table) {
    const std::string_view bytes = table.recordBytes();
    const std::uint32_t recno = table.recno();
    if (!kept_) {
      map_.readInto(table, scratch_);
      return scratch_;
    }
    for (Entry& entry : entries_)
      if (entry.recno == recno && entry.bytes == bytes) return entry.record;
    Entry* entry = nullptr;
    if (entries_.size() < kEntries) {
      if (entries_.empty()) entries_.reserve(kEntries);  // entries never move
      entry = &entries_.emplace_back();
    } else {
      entry = &entries_[next_];
      next_ = (next_ + 1) % kEntries;
    }
    entry->recno = recno;
    entry->bytes.assign(bytes);
    // Fields the table lacks were never set in an entry of this table.
    map_.readInto(table, entry->record);
    return entry->record;
  }

 private:
  struct Entry {
    std::uint32_t recno = 0;
    std::string bytes;
    Record record{};
  };

  const RecordMap<Record>& map_;
  bool kept_ = true;
  std::vector<Entry> entries_;
  std::size_t next_ = 0;
  Record scratch_{};
};

}  // namespace gm::catalogue
