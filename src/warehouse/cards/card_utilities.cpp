/*
 * Runs two repair jobs on tables held exclusively: one empties the document numbers, the other
 * walks products and stock cards and fills blank movement dates from each record's start date. The
 * registered functions ask for confirmation first, then call the job and report its result. The
 * jobs themselves ask nothing, so other callers get no question and no rights check.
 */
#include "warehouse/cards/card_utilities.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/maintenance_frame.h"

namespace gm::cards {
namespace {

using catalogue::polish;

constexpr int kDocumentNumbersTable = 80;

bool administratorOrFirstLevel() {
  const session::UserSession& session = session::UserSession::current();
  return session.isAdministrator() || session.right(1);
}

// Only the first answer counts as consent; the second choice, or any other result, leaves the data
// alone.
bool confirmed(std::string_view utf8Question) {
  return catalogue::ask(polish(utf8Question), {polish("Wykonać"), "Rezygnacja"}) == 1;
}

// The table of the catalogue number opened exclusively by this scope.
struct ExclusiveUse {
  explicit ExclusiveUse(int number) : use(number, "X") {}
  // A table this session already had open does not count, even though it can be used: only a table
  // opened by this scope is known to be open in the exclusive mode asked for.
  bool had() const { return use && use.openedHere(); }
  catalogue::TableUse use;
};

// Goes by record number from 1 to the count taken at the start, so records are reached whatever
// the index order. Deleted records and those with nothing to fill are skipped without a lock or a
// write, and a record whose lock is not had is passed over while the walk goes on.
template <class Record>
void fillEvery(table::Table& table, WalkProgress& progress, const std::string& where) {
  catalogue::TableRecords<Record> records(table);
  const std::uint32_t count = table.recordCount();
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    Record record = records.read(recno);
    progress.show(where + record.index);
    if (table.deleted() || !fillMovementDates(record)) continue;
    if (records.lock(recno, false)) records.write(recno, record);
  }
}

// The start date into the empty ones of the two dates.
bool fill(xbase::Date start, xbase::Date& lastIssue, xbase::Date& lastReceipt) {
  bool changed = false;
  for (xbase::Date* date : {&lastIssue, &lastReceipt}) {
    // A date already present is kept, and an empty start date changes nothing. With a start of 5
    // March, an empty issue date and a receipt of 9 March, only the issue date becomes 5 March and
    // the result is true, so the record is written.
    if (!date->empty() || start.empty()) continue;
    *date = start;
    changed = true;
  }
  return changed;
}

}  // namespace

bool fillMovementDates(ProductCard& p) { return fill(p.created, p.lastIssue, p.lastReceipt); }
bool fillMovementDates(StockCard& c) { return fill(c.openingDate, c.lastIssue, c.lastReceipt); }

bool emptyDocumentNumbers() {
  ExclusiveUse numbers(kDocumentNumbersTable);
  if (!numbers.had()) return false;
  const table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), numbers.use->area());
  numbers.use->zap();
  return true;
}

bool fillEmptyMovementDates() {
  // Both tables must be had before either is walked, so a refusal on the stock cards leaves the
  // products untouched too.
  ExclusiveUse products(kProductsTable), cards(kStockCardsTable);
  if (!products.had() || !cards.had()) return false;
  WalkProgress progress(console::Rect{20, 10, 22, 40}, "Indeks ", {21, 12}, {21, 19});
  fillEvery<ProductCard>(*products.use, progress, "w KP ");
  fillEvery<StockCard>(*cards.use, progress, "w KM ");
  return true;
}

void registerCardUtilityFunctions(xbase::FunctionTable& table) {
  // Emptying the counters lets numbers of archived documents be drawn
  // again: only the administrator or a user of the first level may.
  table.add("ZERNUM", [](xbase::Args&) {
    if (!administratorOrFirstLevel()) {
      tell(" Próba wejścia do funkcji przez osobę nieupoważnioną!!!");
      return xbase::Value(false);
    }
    if (!confirmed("Funkcja wyzeruje zbiór z numerami dokumentów")) return xbase::Value(false);
    const bool done = emptyDocumentNumbers();
    if (!done) tell("Brak wyłączności do zbioru z numerami dokumentów");
    return xbase::Value(done);
  }, xbase::Reach::Program);
  table.add("DATARUCHU", [](xbase::Args&) {
    if (!confirmed("Funkcja wstawi datę zalożenia kartoteki; do daty rozchodu i/lub daty przychodu; jeśli są puste"))
      return xbase::Value(false);
    const bool done = fillEmptyMovementDates();
    tell(done ? "Funkcja wykonana" : "Brak wyłączności do Kartoteki Produktów i Kartoteki Magazynowej");
    return xbase::Value(done);
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
