/*
 * Runs the month close from the first question to the final message. A stopped month close found
 * in the journal is settled first: it is refused, finished, or undone and then run again from the
 * start. A fresh run compacts, checks, asks once more, rolls the cards under the journal and then
 * calls finishClose, which the finishing path shares.
 */
#include "warehouse/periods/close/month_close.h"

#include <cstdio>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/module/card_menus.h"
#include "warehouse/periods/close/close_run.h"
#include "warehouse/periods/close/close_screen.h"
#include "warehouse/periods/close/close_support.h"
#include "warehouse/periods/close/file_check.h"
#include "warehouse/periods/close/period_months.h"
#include "warehouse/periods/close/stopped_close.h"
#include "warehouse/periods/close/turnover_archive.h"
#include "warehouse/periods/close/warehouse_month_file.h"

namespace gm::periods {
namespace {

using catalogue::polish;

constexpr const char* kLockFailure = "Nie wykonano zamknięcia miesiąca";

std::string counted(long count) {
  char text[16];
  std::snprintf(text, sizeof text, "%8ld", count);
  return text;
}

// Every warehouse's block for the month is lifted.
void clearWarehouseBlocks() {
  catalogue::TableUse use(documents::kWarehousesTable, "X");
  // When the table cannot be opened or locked, the blocks stay and the close goes on, since
  // nothing is reported back.
  if (!use) return;
  catalogue::TableRecords<documents::WarehouseRecord> warehouses(*use);
  if (!lockWholeTable(*use)) return;
  const std::uint32_t count = use->recordCount();
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    documents::WarehouseRecord record = warehouses.read(recno);
    if (!record.blocked) continue;
    record.blocked = false;
    warehouses.write(recno, record);
  }
  use->commit();
}

void purgeExpiredReservations() {
  // Looked up by name at run time, so a program without this function closes the month all the
  // same.
  if (xbase::functions().find("KMROLDDEL") != nullptr) xbase::functions().call("KMROLDDEL", xbase::ValueList{});
}

// Steps that are safe to repeat, then the end of the journal and the
// final message.
void finishClose(const CloseRecord& record) {
  const ArchiveCounts counts = archiveOldTurnover(
      record.closedMonth, static_cast<int>(documents::numberValue("MEMOMC")), documents::switchOn("MEMARCH"));
  purgeExpiredReservations();
  clearWarehouseBlocks();
  // Removed only after the steps above: a stop before this line leaves the record in place, and
  // the next run can come back here and repeat them.
  closeJournal().remove();
  showCloseTime(4, "Koniec:");
  std::string message = polish(" ZAKOŃCZONA FUNKCJA ZAMKNIĘCIE M-CA  ") + record.closedMonth.substr(0, 2) + "." +
                        record.closedMonth.substr(2, 2) + ";;";
  if (documents::switchOn("MEMARCH")) {
    message += polish(";Ilość dokumentów przeniesionych do archiwum:") + counted(counts.archivedDocuments) +
               polish(";Ilość pozycji przeniesionych do archiwum   :") + counted(counts.archivedPositions) + ";";
  }
  message += polish(";Ilość dokumentów skasowanych w zb.obrotów  :") + counted(counts.deletedDocuments) +
             polish(";Ilość pozycji skasowanych w zb.obrotów     :") + counted(counts.deletedPositions);
  warehouse::setStatusTextFromMonth();
  catalogue::ask(message, {});
  showCloseFrame("ZAMKNIĘCIE M-CA", monthStatus(record.newMonth));
}

bool startConfirmed(const std::string& month) {
  const std::string question = polish("ZAMKNIĘCIE MIESIĄCA ") + month.substr(0, 2) + "." + month.substr(2, 2) + ";;" +
                               polish("Jeśli pozostały niezatwierdzone dokumenty z zamykanego miesiąca;") +
                               polish("lub nie wykonano kopii zbiorów; ") + polish("wybierz opcję REZYGNACJA!!!;") +
                               polish("Jeśli chcesz kontynuować funkcję zamknięcia miesiąca;") +
                               polish("wybierz opcję KONTYNUACJA");
  // Answers are numbered from 1, so only KONTYNUACJA goes on and any other result gives up.
  return catalogue::ask(question, {"REZYGNACJA", "KONTYNUACJA"}) == 2;
}

}  // namespace

void closeMonth() {
  showCloseFrame("ZAMKNIĘCIE M-CA");
  std::optional<CloseRecord> stopped = closeJournal().read();
  if (stopped && stopped->kind != CloseKind::Month) {
    tell("Przerwane zamknięcie roku nie zostało dokończone!;Dokończ je funkcją Zamknięcie roku.");
    return;
  }
  // The journal's month wins over the session's, so a rerun closes the month that was begun.
  const std::string month = stopped ? stopped->closedMonth : documents::textValue("MKCMC");
  // The length is tested first because substr throws when the text is shorter than its start
  // position. "2400" is refused as well.
  if (month.size() != 4 || month.substr(2, 2) == "00") {
    tell("Eksploatacja nie rozpoczęta! Nie można zamykać m-ca");
    return;
  }
  if (!documents::userHasRight(1)) {
    tell(" Próba wejścia do funkcji przez osobę nieupoważnioną!!!");
    return;
  }
  // Comparing as text works because both sides have two digits: "13" is above "12", "09" is not.
  if (month.substr(2, 2) > "12") {
    // The thirteenth month ends the year: only the year close follows it.
    tell("Miesiąc " + month.substr(2, 2) + " zamyka się funkcją Zamknięcie roku!");
    return;
  }
  if (!startConfirmed(month)) return;
  // StartOver falls through: the cards are back as they were before the roll, so the whole close
  // runs again for the same month.
  if (stopped) {
    const Recovery recovery = recoverStoppedClose(*stopped);
    if (recovery == Recovery::Refused) return;
    if (recovery == Recovery::Finish) {
      // No roll runs on this path, so the session's month values are moved on here, before
      // finishClose refreshes the status text.
      documents::setValue("MKCMC", xbase::Value(stopped->newMonth));
      documents::setValue("MC", xbase::Value(stopped->newMonth));
      finishClose(*stopped);
      return;
    }
  }
  documents::setValue("MC", xbase::Value(month));
  const std::string next = monthAfterMonthClose(month);
  if (!compactWorkingTables()) return;
  const std::optional<std::string> summary = checkFilesBeforeClose(CheckKind::Month);
  if (!summary) return;
  const std::string question = polish("Zakończono kontrolę zbiorów.;;") + *summary +
                               polish("Można jeszcze zrezygnować z dalszego ciągu przetwarzania.;") +
                               polish("Czy chcesz wykonać funkcję zamknięcia miesiąca?;");
  // Keys pressed during the long checks must not answer the question.
  dropTypedAhead();
  if (catalogue::ask(question, {"TAK", "NIE"}) != 1) return;
  showCloseTime(3, "Start :");
  {
    // The block ends the roll object's life before finishClose starts. begun() is asked first, so
    // roll() is not called on a close that could not begin.
    JournaledRoll roll(CloseKind::Month, month, next, documents::switchOn("MEMKM"), kLockFailure);
    if (!roll.begun() || !roll.roll()) return;
  }
  // finishClose reads only the two months of this record, so its last member can stay empty.
  finishClose(CloseRecord{CloseKind::Month, ClosePhase::Finishing, month, next, {}});
}

}  // namespace gm::periods
