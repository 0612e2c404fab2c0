#include "warehouse/periods/close/stopped_close.h"

#include <cstdint>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/file.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/periods/close/close_run.h"
#include "warehouse/periods/close/close_screen.h"
#include "warehouse/periods/close/close_support.h"
#include "warehouse/periods/close/warehouse_month_file.h"

namespace gm::periods {
namespace {

// How many closes of this session are admitted to the held card tables.
struct Admissions {
  explicit Admissions(xbase::Context&) {}
  int depth = 0;
};

Admissions& admissions() { return xbase::context().extension<Admissions>(); }

// The record count in a table file's header, or none.
std::optional<std::uint32_t> recordCountOf(const std::string& path) {
  native::File file;
  if (!native::File::open(path, native::File::Access::ReadOnly, native::File::Share::Unlocked, file).ok()) {
    return std::nullopt;
  }
  unsigned char count[4];
  if (!file.readExactAt(4, count, sizeof count).ok()) return std::nullopt;
  return std::uint32_t(count[0]) | std::uint32_t(count[1]) << 8 | std::uint32_t(count[2]) << 16 |
         std::uint32_t(count[3]) << 24;
}

// Whether every table still holds the records of its copy: cards added
// since the stop would be lost with their postings by putting a copy back.
bool copiesStillCurrent(const std::vector<CardCopy>& copies) {
  for (const CardCopy& c : copies) {
    const std::optional<std::uint32_t> table = recordCountOf(c.table);
    const std::optional<std::uint32_t> copy = recordCountOf(c.copy);
    if (!table || !copy || *table != *copy) return false;
  }
  return true;
}

std::string closeName(const CloseRecord& record) {
  return record.kind == CloseKind::Month ? "Zamknięcie miesiąca" : "Zamknięcie roku";
}

// The recovery with the card tables held: they are opened without the
// open engine's own messages, so that a refusal because others work says
// only what it is.
Recovery recoverUnderExclusiveOpens(CloseRecord& record) {
  CloseAdmission admitted;
  catalogue::TableUse products(cards::kProductsTable, "XE");
  std::optional<catalogue::TableUse> stockCards;
  if (record.copies.size() > 1) stockCards.emplace(cards::kStockCardsTable, "XE");
  if (!products || (stockCards && !*stockCards) || !lockWholeTable(*products) ||
      (stockCards && !lockWholeTable(**stockCards))) {
    tell("Kartoteki są używane przez innych użytkowników.;Nie można dokończyć przerwanego zamknięcia.");
    return Recovery::Refused;
  }
  CloseJournal::removeAbandonedTemporaries(record.copies);
  const CloseJournal journal = closeJournal();
  if (record.phase == ClosePhase::Rolling && savedWarehouseMonth() == record.newMonth) {
    // The new month was saved: the roll was whole, what is left is the rest.
    record.phase = ClosePhase::Finishing;
    if (journal.write(record)) CloseJournal::removeCopies(record.copies);
  }
  if (record.phase == ClosePhase::Finishing) return Recovery::Finish;
  if (!copiesStillCurrent(record.copies)) {
    tell("Kartoteki zmieniono po przerwaniu zamknięcia!;Nie przywrócono kopii kartotek.");
    return Recovery::Refused;
  }
  showCloseLine(20, "Przywracanie kartotek sprzed przerwanego zamknięcia");
  if (!CloseJournal::restoreCopies(record.copies)) {
    tell("Nie przywrócono kopii kartotek.;Nie można dokończyć przerwanego zamknięcia.");
    return Recovery::Refused;
  }
  CloseJournal::removeCopies(record.copies);
  journal.remove();
  showCloseLine(20, "Przywrócono kartoteki sprzed przerwanego zamknięcia");
  return Recovery::StartOver;
}

}  // namespace

CloseAdmission::CloseAdmission() { ++admissions().depth; }
CloseAdmission::~CloseAdmission() { --admissions().depth; }

std::string cardTablesRefusal(int number) {
  if (number >= 0 && number != cards::kProductsTable && number != cards::kStockCardsTable) return {};
  if (admissions().depth > 0) return {};
  const std::optional<CloseRecord> record = closeJournal().read();
  if (!record || record->phase != ClosePhase::Rolling) return {};
  const std::string month = record->closedMonth.substr(0, 2) + "." + record->closedMonth.substr(2);
  return catalogue::polish(closeName(*record) + " " + month + " zostało przerwane!;;" +
                           "Kartoteki są niedostępne do czasu jego dokończenia.;" +
                           "Dokończyć je może osoba uprawniona do zamknięcia;" + "(4 Przetwarzanie - " +
                           closeName(*record) + ").");
}

Recovery recoverStoppedClose(CloseRecord& record) {
  showCloseLine(19, "Proszę czekać - trwa dokańczanie przerwanego zamknięcia");
  const Recovery recovery = recoverUnderExclusiveOpens(record);
  dropTypedAhead();
  return recovery;
}

}  // namespace gm::periods
