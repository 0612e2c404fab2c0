#include "warehouse/periods/close/close_run.h"

#include <functional>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/file_names.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/close/close_screen.h"
#include "warehouse/periods/close/close_support.h"
#include "warehouse/periods/close/warehouse_month_file.h"

namespace gm::periods {
namespace {

CardCopy copyOf(const table::Table& table) { return {table.path(), native::withExtension(table.path(), ".$zm")}; }

// The roll's progress: the line of the table when it starts, then the
// index of each card.
class RollProgressLines {
 public:
  void operator()(std::string_view table, std::string_view index) {
    if (table != shownTable_) {
      showCloseLine(18, "KARTOTEKA " + std::string(table) + " - TRWA ZMIANA STANÓW  ");
      shownTable_ = table;
    }
    showCloseText(19, 2, "Indeks: " + std::string(index));
  }

 private:
  std::string shownTable_;
};

}  // namespace

CloseJournal closeJournal() { return CloseJournal(classDirectory("05_BA1")); }

std::optional<CloseRecord> recoverStoppedClose() {
  const CloseJournal journal = closeJournal();
  std::optional<CloseRecord> record = journal.read();
  if (!record || record->phase != ClosePhase::Rolling) return record;
  if (savedWarehouseMonth() == record->newMonth) {
    // The new month was saved: the roll was whole, what is left is the rest.
    record->phase = ClosePhase::Finishing;
    if (journal.write(*record)) CloseJournal::removeCopies(record->copies);
    return record;
  }
  if (!CloseJournal::restoreCopies(record->copies)) return record;
  CloseJournal::removeCopies(record->copies);
  journal.remove();
  return std::nullopt;
}

bool rollUnderJournal(CloseKind kind, const std::string& closed, const std::string& next, bool withStockCards,
                      const char* lockFailureUtf8) {
  catalogue::TableUse products(cards::kProductsTable, "X");
  std::optional<catalogue::TableUse> stockCards;
  if (withStockCards) stockCards.emplace(cards::kStockCardsTable, "X");
  catalogue::TableUse positions(documents::tablesOf(documents::DocumentSet::Approved).positions, "");
  if (!products || (stockCards && !*stockCards) || !positions) return tell(lockFailureUtf8);
  if (!lockWholeTable(*products) || (stockCards && !lockWholeTable(**stockCards))) return tell(lockFailureUtf8);
  CloseRecord record{kind, ClosePhase::Rolling, closed, next, {copyOf(*products)}};
  if (stockCards) record.copies.push_back(copyOf(**stockCards));
  const CloseJournal journal = closeJournal();
  if (!CloseJournal::takeCopies(record.copies) || !journal.write(record)) {
    CloseJournal::removeCopies(record.copies);
    return tell(lockFailureUtf8);
  }
  const RollTables tables{products.get(), stockCards ? stockCards->get() : nullptr, positions.get()};
  RollProgressLines progress;
  rollCards(kind == CloseKind::Month ? RollKind::Month : RollKind::Year, NewMonth::of(next), tables,
            std::ref(progress));
  products->commit();
  if (stockCards) (*stockCards)->commit();
  if (!saveWarehouseMonth(next)) {
    documents::setValue("MKCMC", xbase::Value(closed));
    documents::setValue("MC", xbase::Value(closed));
    return false;
  }
  record.phase = ClosePhase::Finishing;
  if (journal.write(record)) CloseJournal::removeCopies(record.copies);
  return true;
}

}  // namespace gm::periods
