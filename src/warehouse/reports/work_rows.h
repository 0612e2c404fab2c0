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
        batches_([this](Batch&& rows) { return encode(std::move(rows)); }, [this](Encoded& done) { store(done); }) {
    batch_.reserve(kBatch);
  }
  WorkRows(const WorkRows&) = delete;
  WorkRows& operator=(const WorkRows&) = delete;

  // Takes the row (moved from when it is handed over so).
  template <class Given = Row>
  void add(Given&& row) {
    batch_.push_back(std::forward<Given>(row));
    if (batch_.size() < kBatch) return;
    batches_.submit(std::move(batch_));
    batch_.clear();
    batch_.reserve(kBatch);
  }
  // Writes what is left and goes to the first row; false when a sum
  // overflowed its field.
  bool finish() {
    batches_.finish(std::move(batch_));
    batch_.clear();
    table_.flush();
    table_.first();
    return fitted_;
  }

 private:
  static constexpr std::size_t kBatch = 1024;
  using Batch = std::vector<Row>;
  // A batch with each row's record as stored, one after another, and
  // whether it could be stored so (else its place holds blanks).
  struct Encoded {
    Batch rows;
    std::string records;
    std::vector<char> stored;
  };

  // Runs in either thread: reads the batch, the layout and the map alone.
  Encoded encode(Batch&& rows) const {
    Encoded done{std::move(rows), {}, {}};
    done.records.assign(done.rows.size() * length_, ' ');
    done.stored.reserve(done.rows.size());
    for (std::size_t i = 0; i < done.rows.size(); ++i)
      done.stored.push_back(map_.encode(done.rows[i], done.records.data() + i * length_));
    return done;
  }

  void store(const Encoded& done) {
    std::size_t run = 0;  // the first of the records not yet written
    for (std::size_t i = 0; i <= done.rows.size(); ++i) {
      if (i < done.rows.size() && done.stored[i]) continue;
      if (i > run) table_.appendStoredRecords(std::string_view(done.records).substr(run * length_, (i - run) * length_));
      if (i < done.rows.size()) storeClampedRow(done.rows[i]);
      run = i + 1;
    }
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
  Batch batch_;
  bool fitted_ = true;
  OverlappedBatches<Batch, std::function<Encoded(Batch&&)>, std::function<void(Encoded&)>> batches_;  // last
};

// Appends the rows; false when a sum overflowed its field (stored clamped).
template <class Row>
bool appendRows(table::Table& table, const std::vector<Row>& rows) {
  WorkRows<Row> writer(table);
  for (const Row& row : rows) writer.add(row);
  return writer.finish();
}

}  // namespace gm::reports
