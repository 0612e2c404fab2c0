/*
 * Moves the related records of a product from one index to another in three stages: refuse when
 * document positions use the index, collect and lock the records table by table, then write the
 * new index into them. Each stage ends before the next begins, so a refusal returns its message
 * before any record has been written.
 */
#include "warehouse/cards/index_rename.h"

#include <vector>

#include "library/catalogue/text_utilities.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/related_records.h"

namespace gm::cards {
namespace {

using catalogue::polish;

constexpr int kWorkingPositions = 79;
constexpr int kApprovedPositions = 77;
constexpr int kArchivedPositions = 82;
constexpr int kPositionsByIndex = 3;  // SWW+WYR+MAGAZYN+DTOS(DATAD)+...

// One table's records holding the old index in one key field.
struct Rekeying {
  // Points at an object obtained from RelatedTables, so that collection has to outlive the
  // Rekeying; renameProductIndex declares it first for this reason.
  RelatedRecords* records;
  std::string field;
  std::vector<std::uint32_t> recnos;
};

// The records of the table whose key in `order` begins with one of the
// prefixes, locked; none when the table did not open or a lock failed.
std::optional<Rekeying> locked(RelatedTables& tables, int tableNumber, int order, std::string field,
                               const std::vector<std::string>& prefixes) {
  Rekeying r{tables.get(tableNumber), std::move(field), {}};
  if (r.records == nullptr) return std::nullopt;
  for (const std::string& prefix : prefixes)
    for (const std::uint32_t recno : r.records->find(order, prefix)) r.recnos.push_back(recno);
  if (!r.records->lock(r.recnos)) return std::nullopt;
  return r;
}

bool usedInPositions(std::string_view index) {
  // A table that cannot be opened counts as use, so the rename is refused when the positions
  // cannot be checked.
  for (const int tableNumber : {kWorkingPositions, kApprovedPositions, kArchivedPositions}) {
    const RelatedRecords positions(tableNumber);
    if (!positions.valid() || !positions.find(kPositionsByIndex, positions.padded("SWW", index)).empty()) return true;
  }
  return false;
}

// The keys of the lots of every stock card of the index.
std::vector<std::string> lotKeys(std::string_view index) {
  // The lot key starts with unit and warehouse and has the index last, so the index alone is no
  // usable prefix. The stock cards supply the two leading parts.
  std::vector<std::string> keys;
  CardStore store(false);
  const RelatedRecords lots(kLotsTable);
  if (!store.valid() || !lots.valid()) return keys;
  for (const StockCard& card : store.stockCardsOf(index))
    keys.push_back(lots.padded("WYR", card.unit) + lots.padded("MAGAZYN", card.warehouse) + lots.padded("SWW", index));
  return keys;
}

}  // namespace

std::optional<std::string> renameProductIndex(std::string_view oldIndex, std::string_view newIndex) {
  const std::string refused = polish("Nie można zmienić indeksu w KC");
  if (usedInPositions(oldIndex)) return polish("Indeks występuje w dokumentach - nie można zmienić indeksu");
  struct Source {
    int table;
    int order;
    const char* field;
  };
  const Source sources[] = {{kStockCardsTable, 2, "SWW"},       {kCardReservationsTable, 1, "SWW"},
                            {kHistoryTable, 1, "SWW"},           {kBarcodesTable, 1, "SWW"},
                            {kSubstitutesTable, 1, "SWW"},       {kSubstitutesTable, 2, "SUBSTYTUT"}};
  // The keys come from stock cards found by the old index, so they must be gathered before those
  // cards are re-keyed below.
  const std::vector<std::string> lots = lotKeys(oldIndex);
  RelatedTables tables;
  std::vector<Rekeying> changes;
  if (!lots.empty()) {
    auto lotRecords = locked(tables, kLotsTable, 1, "SWW", lots);
    if (!lotRecords) return refused;
    changes.push_back(std::move(*lotRecords));
  }
  for (const Source& source : sources) {
    RelatedRecords* table = tables.get(source.table);
    if (table == nullptr) return refused;
    auto rows = locked(tables, source.table, source.order, source.field, {table->padded(source.field, oldIndex)});
    if (!rows) return refused;
    changes.push_back(std::move(*rows));
  }
  // The record numbers were collected beforehand, so changing the key field here cannot upset a
  // search still in progress.
  for (Rekeying& change : changes) change.records->assign(change.recnos, change.field, newIndex);
  return std::nullopt;
}

}  // namespace gm::cards
