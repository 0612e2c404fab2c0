// The writer of a report's work table (work_table.h): rows appended as
// they come, encoded into their stored bytes and written many in one call
// (the work table is exclusive); a row with a sum that does not fit its
// field goes alone, clamped, with NRREPL's warning (storeClamped).
//
// The rows are encoded a batch at a time in a second thread while the
// report computes the next ones (overlapped_batches.h); the table is
// written on the caller's thread, in the rows' order, and holds every row
// once finish() returns. Used by the report runs (report_run.cpp, the
// stock-card reports' run). One caller thread; the table must stay open
// until finish().
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "library/catalogue/record_map.h"
#include "platform/table/table.h"
#include "warehouse/reports/overlapped_batches.h"
#include "warehouse/reports/work_table.h"

namespace gm::reports {

template <class Row>
class WorkRows {
 public:
  explicit WorkRows(table::Table& table)
      : table_(table),
        map_(table.layout()),
        length_(static_cast<std::size_t>(table.layout().recordLength())),
        batches_([this](Batch&& batch) { return encode(std::move(batch)); }, [this](Batch& done) { store(done); }) {
    filling_.rows.reserve(kBatch);
  }
  WorkRows(const WorkRows&) = delete;
  WorkRows& operator=(const WorkRows&) = delete;

  // Takes the row (moved from when it is handed over so).
  template <class Given = Row>
  void add(Given&& row) {
    filling_.rows.push_back(std::forward<Given>(row));
    if (filling_.rows.size() < kBatch) return;
    batches_.submit(std::move(filling_));
    filling_ = spareBatch();
  }
  // Writes what is left and goes to the first row; false when a sum
  // overflowed its field.
  bool finish() {
    batches_.finish(std::move(filling_));
    filling_ = spareBatch();
    table_.flush();
    table_.first();
    return fitted_;
  }

 private:
  static constexpr std::size_t kBatch = 1024;
  // Rows with each one's record as stored, one after another, and whether
  // it could be stored so (else its place holds blanks). A batch written is
  // kept for another: its room serves again, in whichever thread.
  struct Batch {
    std::vector<Row> rows;
    std::string records;
    std::vector<char> stored;
  };

  // Runs in any of the threads: reads the batch, the layout and the map alone.
  Batch encode(Batch&& batch) const {
    batch.records.assign(batch.rows.size() * length_, ' ');
    batch.stored.clear();
    for (std::size_t i = 0; i < batch.rows.size(); ++i)
      batch.stored.push_back(map_.encode(batch.rows[i], batch.records.data() + i * length_));
    return std::move(batch);
  }

  void store(Batch& done) {
    std::size_t run = 0;  // the first of the records not yet written
    for (std::size_t i = 0; i <= done.rows.size(); ++i) {
      if (i < done.rows.size() && done.stored[i]) continue;
      if (i > run) table_.appendStoredRecords(std::string_view(done.records).substr(run * length_, (i - run) * length_));
      if (i < done.rows.size()) storeClampedRow(done.rows[i]);
      run = i + 1;
    }
    done.rows.clear();
    spare_.push_back(std::move(done));
  }

  Batch spareBatch() {
    if (spare_.empty()) {
      Batch fresh;
      fresh.rows.reserve(kBatch);
      return fresh;
    }
    Batch kept = std::move(spare_.back());
    spare_.pop_back();
    return kept;
  }

  void storeClampedRow(const Row& row) {
    table_.appendBlank();
    map_.write(table_, row);
    Row::fields(row, [&](std::string_view name, const auto& member) {
      if constexpr (std::is_same_v<std::decay_t<decltype(member)>, double>) {
        if (!storeClamped(table_, name, member)) fitted_ = false;
      }
    });
  }

  table::Table& table_;
  const catalogue::RecordMap<Row> map_;
  const std::size_t length_;
  Batch filling_;
  std::vector<Batch> spare_;
  bool fitted_ = true;
  OverlappedBatches<Batch, std::function<Batch(Batch&&)>, std::function<void(Batch&)>> batches_;  // last
};

// Appends the rows; false when a sum overflowed its field (stored clamped).
template <class Row>
bool appendRows(table::Table& table, const std::vector<Row>& rows) {
  WorkRows<Row> writer(table);
  for (const Row& row : rows) writer.add(row);
  return writer.finish();
}

}  // namespace gm::reports
