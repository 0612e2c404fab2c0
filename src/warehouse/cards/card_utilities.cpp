#include "warehouse/cards/card_utilities.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/maintenance_frame.h"

namespace gm::cards {
namespace {

using catalogue::polish;

constexpr int kDocumentNumbersTable = 80;

bool confirmed(std::string_view utf8Question) {
  return catalogue::ask(polish(utf8Question), {polish("Wykonać"), "Rezygnacja"}) == 1;
}

// The table of the catalogue number opened exclusively by this scope.
struct ExclusiveUse {
  explicit ExclusiveUse(int number) : use(number, "X") {}
  bool had() const { return use && use.openedHere(); }
  catalogue::TableUse use;
};

template <class Record>
void fillEvery(table::Table& table) {
  catalogue::TableRecords<Record> records(table);
  const std::uint32_t count = table.recordCount();
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    Record record = records.read(recno);
    if (table.deleted() || !fillMovementDates(record)) continue;
    if (records.lock(recno, false)) records.write(recno, record);
  }
}

// The start date into the empty ones of the two dates.
bool fill(xbase::Date start, xbase::Date& lastIssue, xbase::Date& lastReceipt) {
  bool changed = false;
  for (xbase::Date* date : {&lastIssue, &lastReceipt}) {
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
  ExclusiveUse products(kProductsTable), cards(kStockCardsTable);
  if (!products.had() || !cards.had()) return false;
  fillEvery<ProductCard>(*products.use);
  fillEvery<StockCard>(*cards.use);
  return true;
}

void registerCardUtilityFunctions(xbase::FunctionTable& table) {
  table.add("ZERNUM", [](xbase::Args&) {
    if (confirmed("Funkcja wyzeruje zbiór z numerami dokumentów")) emptyDocumentNumbers();
    return xbase::Value();
  }, xbase::Reach::Program);
  table.add("DATARUCHU", [](xbase::Args&) {
    if (confirmed("Funkcja wstawi datę zalożenia kartoteki; do daty rozchodu i/lub daty przychodu; jeśli są puste") &&
        fillEmptyMovementDates())
      tell("Funkcja wykonana");
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
