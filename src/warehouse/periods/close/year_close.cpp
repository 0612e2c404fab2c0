/*
 * Runs the year close as a dialogue followed by one journalled block of changes. closeYear first
 * settles any stopped close, checks the month, the user's right and the files, and collects the
 * answers in YearAnswers. Under a JournaledRoll it then takes the copies, deletes empty cards,
 * resets the counters and rolls the cards, in that order. The journal is removed only after the
 * roll has succeeded and its object is gone. The same counter append serves both the reset and the
 * registered NUMDM function.
 */
#include "warehouse/periods/close/year_close.h"

#include <array>
#include <utility>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/directories.h"
#include "platform/native/file_copy.h"
#include "platform/native/file_names.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/warehouse_month.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/module/card_menus.h"
#include "warehouse/periods/close/close_run.h"
#include "warehouse/periods/close/close_screen.h"
#include "warehouse/periods/close/close_support.h"
#include "warehouse/periods/close/file_check.h"
#include "warehouse/periods/close/period_months.h"
#include "warehouse/periods/close/stopped_close.h"
#include "warehouse/periods/close/warehouse_month_file.h"

namespace gm::periods {
namespace {

using catalogue::polish;

constexpr const char* kNoAccess = "Nie zamknięto roku z powodu braku dostępu do kartotek";
// Kind and sign together identify a counter, so MM, IN and IW each appear twice with different
// signs.
constexpr std::array<std::pair<const char*, const char*>, 12> kCounters{{{"PZ", "+"},
                                                                          {"PW", "+"},
                                                                          {"ZW", "+"},
                                                                          {"WZ", "-"},
                                                                          {"RW", "-"},
                                                                          {"WD", "-"},
                                                                          {"MM", "+"},
                                                                          {"MM", " "},
                                                                          {"IN", "+"},
                                                                          {"IN", "-"},
                                                                          {"IW", "+"},
                                                                          {"IW", "-"}}};

struct YearAnswers {
  bool deleteEmptyCards = false;
  std::optional<std::string> firstNumber;  // none: the counters stay
};

// The counter questions; the counters change only after every answer.
void askCounters(CounterPrompts& prompts, const std::string& next, YearAnswers& answers) {
  // Only the first option resets. Closing the dialog without a choice counts as a refusal and
  // leads to the same notice.
  const int reset = catalogue::ask(
      polish("Czy wyzerować zbiór numerów dokumentów;i zainicjować numerację na nowy rok?"), {"Tak", "Nie"});
  if (reset != 1) {
    catalogue::ask(polish("Nie wyzerowano zbiór numerów dokumentów!;System będzie podpowiadać nr dokumentów wg "
                          "numeracji dotychczasowej"),
                   {});
    return;
  }
  // Cancelling either prompt leaves firstNumber empty, and closeYear then leaves the counters
  // alone. The length is asked first because the proposed number is built from it.
  const std::optional<int> length = prompts.numberLength(10);
  if (length) answers.firstNumber = prompts.firstNumber(firstNumberOfYear(next, *length));
}

// The year copies of kc.dbf, km.dbf and kmp.dbf, replacing an earlier run's.
bool keepYearCopies(const std::string& closedMonth) {
  const std::string base = classDirectory("05_BA1");
  const std::string cardsDirectory = classDirectory("05_BA2");
  // The folder is named after the year being closed, not the one being opened.
  const int year = cards::warehouseMonthYear(std::atoi(closedMonth.substr(0, 2).c_str()));
  const std::string folder = base + "pamietaj/" + std::to_string(year) + "/";
  if (!native::createDirectories(folder)) return false;
  native::removeAbandonedCopies(folder);
  const std::vector<std::pair<std::string, std::string>> files{
      {base, "kc.dbf"}, {cardsDirectory, "km.dbf"}, {cardsDirectory, "kmp.dbf"}};
  for (const auto& [directory, name] : files) {
    // The source is found whatever the case of its name, while the copy gets the lower-case name.
    // A table that does not exist is skipped, but a copy that fails ends the close.
    const std::string source = native::resolveCaseInsensitive(directory + name);
    if (!native::exactFileExists(source)) continue;
    if (!native::copyFileDurably(source, folder + name).ok()) return false;
  }
  return true;
}

// DOKNR emptied and refilled: twelve counters for every warehouse.
bool resetCounters(const std::string& firstNumber) {
  catalogue::TableUse counters(documents::kCountersTable, "X");
  catalogue::TableUse warehouses(documents::kWarehousesTable, "");
  // Both tables have to be open before the counters are emptied; otherwise a missing warehouse
  // table would leave them empty with nothing to refill them from.
  if (!counters || !warehouses) return tell("Nie wyzerowany zbiór numerów dokumentów!");
  {
    table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), counters->area());
    counters->zap();
  }
  catalogue::TableRecords<documents::WarehouseRecord> records(*warehouses);
  const std::uint32_t count = warehouses->recordCount();
  bool all = true;
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    const documents::WarehouseRecord warehouse = records.read(recno);
    // The deletion mark is tested after the read, so that it belongs to the record just read.
    // Deleted warehouses and codes outside the warehouse unit get no counters.
    if (warehouses->deleted() || !warehouse.code.starts_with(cards::kWarehouseUnit)) continue;
    const std::string number = documents::warehouseNumberOf(warehouse.code);
    // The append stands before `&& all`, so one failure does not stop the remaining appends but
    // still makes the result false. Three warehouses give 36 appends.
    for (const auto& [kind, sign] : kCounters) all = appendCounter(number, kind, sign, firstNumber) && all;
  }
  return all;
}

}  // namespace

std::string firstNumberOfYear(std::string_view newMonth, int length) {
  // The two year digits and the slash take three characters and zeros fill the rest: length 4
  // gives "25/0". Lengths of 3 or less, negative ones included, give just "25/", and the test
  // keeps a negative difference from becoming a huge unsigned count.
  const std::size_t zeros = length > 3 ? static_cast<std::size_t>(length - 3) : 0;
  return std::string(newMonth.substr(0, 2)) + "/" + std::string(zeros, '0');
}

// Opens the table itself, so it can be called on its own as NUMDM. It does not look for an
// existing counter of the same warehouse, kind and sign, so a repeated call adds another record.
bool appendCounter(std::string_view warehouse, std::string_view kind, std::string_view sign,
                   std::string_view number) {
  catalogue::TableUse use(documents::kCountersTable, "");
  if (!use) return false;
  catalogue::TableRecords<documents::NumberCounter> counters(*use);
  const documents::NumberCounter counter{std::string(cards::kWarehouseUnit), std::string(warehouse),
                                         std::string(kind), std::string(sign), "N", std::string(number)};
  const auto recno = counters.append(counter, false);
  if (!recno) return false;
  // Committed before the record is unlocked, so another user cannot lock a record that is not yet
  // written.
  use->commit();
  use->unlockRecord(*recno);
  return true;
}

void closeYear(CounterPrompts& prompts) {
  showCloseFrame("ZAMKNIĘCIE ROKU ");
  // A journal left by a month close blocks the year close, since it has to be finished by its own
  // function. One left by a year close is taken up further down, after the right and the
  // confirmation.
  std::optional<CloseRecord> stopped = closeJournal().read();
  if (stopped && stopped->kind != CloseKind::Year) {
    tell("Przerwane zamknięcie miesiąca nie zostało dokończone!;Dokończ je funkcją Zamknięcie miesiąca.");
    return;
  }
  // After a stop the month comes from the journal, because MKCMC may no longer be the month that
  // was being closed.
  const std::string month = stopped ? stopped->closedMonth : documents::textValue("MKCMC");
  // Month digits "00", as in "2500", mean the opening balance is still open, so there is no year
  // to close yet.
  if (month.size() != 4 || month.substr(2, 2) == "00") {
    tell("Eksploatacja nie rozpoczęta! Nie można zamykać roku");
    return;
  }
  if (!documents::userHasRight(1)) {
    tell(" Próba wejścia do funkcji przez osobę nieupoważnioną!!!");
    return;
  }
  if (catalogue::ask(polish("Czy wykonać funkcję zamknięcia roku?"), {"TAK", "NIE"}) != 1) return;
  if (stopped) {
    // Refused ends here with the journal left in place, while Finish needs only the journal
    // removed and the closing message. Any other result goes on through the checks and questions
    // like a new close.
    const Recovery recovery = recoverStoppedClose(*stopped);
    if (recovery == Recovery::Refused) return;
    if (recovery == Recovery::Finish) {
      closeJournal().remove();
      catalogue::ask(polish("WYKONANO ZAMKNIĘCIE ROKU "), {});
      return;
    }
  }
  const std::optional<std::string> summary = checkFilesBeforeClose(CheckKind::Year);
  if (!summary) return;
  // Keys pressed during the file check must not answer the confirmation that follows.
  dropTypedAhead();
  if (catalogue::ask(polish("Zakończono kontrolę zbiorów;;") + *summary + polish(";Proszę potwierdzić zamknięcie roku"),
                     {"TAK", "NIE"}) != 1) {
    return;
  }
  const std::string next = monthAfterYearClose(month);
  YearAnswers answers;
  answers.deleteEmptyCards =
      catalogue::ask(polish("Czy skasować kartoteki magazynowe ze stanem aktualnym=0;i bez obrotów od początku roku?"),
                     {"TAK", "NIE"}) == 1;
  askCounters(prompts, next, answers);
  {
    // The changes of the year close come under its journal: a failure
    // before it leaves the year open and nothing changed.
    JournaledRoll roll(CloseKind::Year, month, next, true, kNoAccess);
    if (!roll.begun()) return;
    // The copies come before the deletion and the roll, so they hold the cards as the year left
    // them. Nothing has been changed yet at this point, which is why a failure can abandon the
    // roll.
    if (!keepYearCopies(month)) {
      roll.abandon();
      tell("Nie wykonano kopii kartotek w katalogu pamietaj;Nie zamknięto roku");
      return;
    }
    // The function is looked up by name, and the deletion is skipped when it is not registered.
    if (answers.deleteEmptyCards && xbase::functions().find("DKDEL2") != nullptr) {
      xbase::functions().call("DKDEL2", xbase::ValueList{xbase::Value(false)});
    }
    // There is no abandon() from here on: cards may already be deleted and the counters emptied,
    // so a failure can no longer be treated as an untouched year.
    if (answers.firstNumber && !resetCounters(*answers.firstNumber)) return;
    if (!roll.roll()) return;
  }
  // Comes after the block, so the roll object has been destroyed before its journal is removed.
  closeJournal().remove();
  warehouse::setStatusTextFromMonth();
  showCloseFrame("ZAMKNIĘCIE ROKU ", monthStatus(next));
  catalogue::ask(polish("WYKONANO ZAMKNIĘCIE ROKU "), {});
  catalogue::ask(polish(" ZAKOŃCZONA FUNKCJA ZAMKNIĘCIA ROKU "), {});
}

void registerYearCloseFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  using xbase::Value;
  table.add("ZAMROK", [](Args&) { closeYear(consoleCounterPrompts()); return Value(); }, Reach::Program);
  // Arguments come in the order warehouse, kind, sign, number; one that is not text is passed as
  // an empty string.
  table.add("NUMDM", [](Args& a) {
    return Value(appendCounter(a[0].strOr(""), a[1].strOr(""), a[2].strOr(""), a[3].strOr("")));
  }, Reach::Program);
}

}  // namespace gm::periods
