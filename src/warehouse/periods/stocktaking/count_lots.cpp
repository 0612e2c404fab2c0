/*
 * Rewrites the lot rows of one count row and keeps that count row at their sums. Both entry points
 * build a LockedCountRow, which locks and reads the count row, then find its lot rows by unit,
 * warehouse, index and number joined in that order. The spread locks the lot rows it finds before
 * writing the first of them; a re-sum just reads them. Both end in writeSums, and the locks go
 * when the LockedCountRow leaves scope, early returns included.
 */
#include "warehouse/periods/stocktaking/count_lots.h"

#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "platform/table/table.h"

namespace gm::stocktaking {

namespace {

constexpr int kLotRowOrder = 1;

// Unlocks the records it was given when it ends.
class HeldRecords {
 public:
  explicit HeldRecords(table::Table& t) : table_(t) {}
  ~HeldRecords() {
    for (const std::uint32_t recno : held_) table_.unlockRecord(recno);
  }
  // Not copyable: a copy would unlock the same records a second time.
  HeldRecords(const HeldRecords&) = delete;
  HeldRecords& operator=(const HeldRecords&) = delete;
  void add(std::uint32_t recno) { held_.push_back(recno); }

 private:
  table::Table& table_;
  std::vector<std::uint32_t> held_;
};

// The count row at a record number, locked for the time of a change,
// with the typed records of both count tables and the locks taken.
struct LockedCountRow {
  table::Table* rowTable = catalogue::openedTable(kCountRowsTable);
  table::Table* lotTable = catalogue::openedTable(kLotCountRowsTable);
  std::optional<catalogue::TableRecords<CountRow>> rows;
  std::optional<catalogue::TableRecords<LotCountRow>> lots;
  std::optional<HeldRecords> heldRow, heldLots;
  std::optional<CountRow> row;

  // `row` is the one thing to test afterwards: it stays empty when a table is not open or the
  // record cannot be locked, and lotKey and the optionals may be used only when it is set.
  explicit LockedCountRow(std::uint32_t recno) {
    if (rowTable == nullptr || lotTable == nullptr) return;
    rows.emplace(*rowTable);
    lots.emplace(*lotTable);
    heldRow.emplace(*rowTable);
    heldLots.emplace(*lotTable);
    row = rows->lock(recno);
    if (row) heldRow->add(recno);
  }
  std::string lotKey() const { return row->unit + row->warehouse + row->index + row->number; }
};

// The card's lot rows, locked; none when one cannot be locked.
std::optional<std::vector<catalogue::Held<LotCountRow>>> lockedLotRows(catalogue::TableRecords<LotCountRow>& lots,
                                                                       const CountRow& row, HeldRecords& held) {
  std::vector<catalogue::Held<LotCountRow>> found =
      lots.every(kLotRowOrder, row.unit + row.warehouse + row.index + row.number);
  // The record is taken again from the lock, since the copy from `every` was read before it. One
  // refusal gives up the whole set, and the locks already in `held` are released by its owner.
  for (auto& lot : found) {
    const std::optional<LotCountRow> locked = lots.lock(lot.recno);
    if (!locked) return std::nullopt;
    held.add(lot.recno);
    lot.record = *locked;
  }
  return found;
}

// With lot records 11, 12 and 15 and `without` 12, the sums cover 11 and 15. `row` is written back
// whole, so it must be the copy read under the lock on `recno`.
void writeSums(catalogue::TableRecords<CountRow>& rows, std::uint32_t recno, CountRow row,
               const std::vector<catalogue::Held<LotCountRow>>& lots, std::uint32_t without) {
  std::vector<LotCountRow> kept;
  for (const auto& lot : lots)
    if (lot.recno != without) kept.push_back(lot.record);
  const LotSums sums = lotSums(kept);
  row.counted = sums.counted;
  row.countedValue = sums.value;
  rows.write(recno, row);
}

}  // namespace

bool spreadOverLotRows(std::uint32_t rowRecno, double counted, const CardBasis& basis) {
  LockedCountRow locked(rowRecno);
  if (!locked.row) return false;
  const CountRow* row = &*locked.row;
  catalogue::TableRecords<LotCountRow>& lots = *locked.lots;
  std::optional<std::vector<catalogue::Held<LotCountRow>>> found = lockedLotRows(lots, *row, *locked.heldLots);
  if (!found) return false;
  // A card without lot rows gets one, so that the count has a row to land on; it joins `found` and
  // is then filled like the others.
  if (found->empty()) {
    LotCountRow single;
    single.unit = row->unit;
    single.warehouse = row->warehouse;
    single.index = row->index;
    single.number = row->number;
    single.price = basis.price;
    single.unitFactor = 1;
    single.entryUnit = basis.unitOfMeasure;
    single.location = basis.location;
    single.name = row->name;
    single.kind = row->kind;
    const std::optional<std::uint32_t> added = lots.append(single);
    if (!added) return false;
    locked.heldLots->add(*added);
    found->push_back({*added, single});
  }
  // The counts are matched by position, so `books` must keep the order of `found`.
  std::vector<double> books;
  for (const auto& lot : *found) books.push_back(lot.record.book);
  const std::vector<double> counts = spreadCount(books, counted);
  for (std::size_t i = 0; i < found->size(); ++i) {
    (*found)[i].record.counted = counts[i];
    lots.write((*found)[i].recno, (*found)[i].record);
  }
  writeSums(*locked.rows, rowRecno, *row, *found, 0);
  return true;
}

bool resumCountRow(std::uint32_t rowRecno, std::uint32_t without) {
  LockedCountRow locked(rowRecno);
  if (!locked.row) return false;
  writeSums(*locked.rows, rowRecno, *locked.row, locked.lots->every(kLotRowOrder, locked.lotKey()), without);
  return true;
}

}  // namespace gm::stocktaking
