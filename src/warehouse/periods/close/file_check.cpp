/*
 * Tidies and checks the tables a close depends on, and offers the three jobs to programs by name.
 * The month close runs compactWorkingTables first and then checkFilesBeforeClose, which itself
 * calls deleteOrphanPositions. The checks run in a fixed order and the first failure ends them
 * without a summary; a table that does not open counts as a failure too. checkFilesBeforeClose
 * holds its tables in scoped objects, so an early return needs no closing code.
 */
#include "warehouse/periods/close/file_check.h"

#include <cstdio>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/kit_support.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/close/close_screen.h"
#include "warehouse/periods/close/close_support.h"

namespace gm::periods {
namespace {

using catalogue::polish;
using documents::DocumentHeader;
using documents::DocumentKey;
using documents::DocumentSet;
using documents::tablesOf;

constexpr int kKeyOrder = 1;

std::string counted(long count) {
  char text[16];
  std::snprintf(text, sizeof text, "%5ld", count);
  return text;
}

struct WorkingCounts {
  long headers = 0, positions = 0;
  long headersOfYear = 0, positionsOfYear = 0;
};

struct DatedRecord {
  xbase::Date date;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("DATAD", r.date);
  }
};

// Every live record of the table, with how many are dated in the year
// (two digits).
void countDated(table::Table& table, int twoDigitYear, long& all, long& ofYear) {
  // Both counters are added to, not reset, so the caller passes them in as zero. An undated record
  // raises only all; with 24 as the year, a date in 2024 raises both.
  catalogue::RecordMap<DatedRecord> map(table.layout());
  const std::uint32_t count = table.recordCount();
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    table.goTo(recno);
    if (table.deleted()) continue;
    ++all;
    const DatedRecord r = map.read(table);
    if (!r.date.empty() && r.date.year() % 100 == twoDigitYear) ++ofYear;
  }
}

// The marks of a stock card that stop a close, and a product card's
// turnover of the month.
struct OpenWork {
  bool stocktaking = false, repricing = false;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("INWENT", r.stocktaking);
    f("PRZEC", r.repricing);
  }
};

struct MonthTurnover {
  double receipts = 0, issues = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("PRZYM_IL", r.receipts);
    f("ROZM_IL", r.issues);
  }
};

// Whether any card of the table passes `test`, which sees the fields of
// `Record` only.
template <class Record, class Test>
bool anyCard(table::Table& table, Test test) {
  // The scan goes by record number, skips deleted cards and stops at the first hit, so a test that
  // gathers facts on the side may not have seen every card.
  catalogue::RecordMap<Record> map(table.layout());
  const screen::OrderGuard order(table);
  table.setOrder(0);  // read in large chunks
  const std::uint32_t count = table.recordCount();
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    table.goTo(recno);
    if (!table.deleted() && test(map.read(table))) return true;
  }
  return false;
}

int closingYear() {
  // The first two characters of the month text are the year: "2405" gives 24. A shorter text gives
  // 0.
  const std::string month = documents::textValue("MKCMC");
  return month.size() >= 2 ? std::atoi(month.substr(0, 2).c_str()) : 0;
}

}  // namespace

bool compactWorkingTables() {
  const documents::SetTables working = tablesOf(DocumentSet::Working);
  if (!catalogue::openTable(working.headers, "RIC") || !catalogue::openTable(working.positions, "RIC")) return false;
  // Lots are touched only under valuation method R; otherwise the work ends here with success.
  if (documents::valuationMethod() != 'R') return true;
  {
    // The block closes this use of the lots table before it is reopened below for compaction.
    // Deleting first lets the compaction drop the emptied lots in the same run.
    catalogue::TableUse lots(cards::kLotsTable, "NX");
    if (!lots) return false;
    catalogue::RecordMap<cards::Lot> map(lots->layout());
    const std::uint32_t count = lots->recordCount();
    for (std::uint32_t recno = 1; recno <= count; ++recno) {
      lots->goTo(recno);
      if (!lots->deleted() && map.read(*lots).stock == 0) lots->deleteRecord();
    }
    lots->commit();
  }
  return catalogue::openTable(cards::kLotsTable, "RIC");
}

// Walks the positions by record number and looks up the document key of each live one in order 1
// of the headers. A position stays when a header with exactly that key is found, or when its
// record cannot be locked. 0 also comes back when a table does not open.
long deleteOrphanPositions() {
  const documents::SetTables working = tablesOf(DocumentSet::Working);
  catalogue::TableUse headers(working.headers, "");
  catalogue::TableUse positions(working.positions, "");
  if (!headers || !positions) return 0;
  catalogue::TableRecords<DocumentKey> headerKeys(*headers);
  catalogue::RecordMap<DocumentKey> positionKeys(positions->layout());
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  long deleted = 0;
  const std::uint32_t count = positions->recordCount();
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    positions->goTo(recno);
    if (positions->deleted()) continue;
    const std::string key = positionKeys.read(*positions).text();
    const auto header = headerKeys.seek(kKeyOrder, key);
    // A hit counts only when its whole key text is equal; a seek that lands on another key leaves
    // the position an orphan.
    if (header && header->record.text() == key) continue;
    table::AreaSelection in(areas, positions->area());
    positions->goTo(recno);
    if (!catalogue::lockCurrentRecord(false, true, true)) continue;
    const table::RecordLayout& layout = positions->layout();
    // Deletion only marks the record, so its fields are emptied first and no old document key
    // stays behind in it.
    for (int i = 0; i < layout.fieldCount(); ++i) positions->setField(i, xbase::Value());
    positions->deleteRecord();
    positions->unlockRecord(recno);
    ++deleted;
  }
  return deleted;
}

std::optional<std::string> checkFilesBeforeClose(CheckKind kind) {
  showCloseLine(12, "Proszę czekać - trwa kontrola zbiorów");
  const documents::SetTables working = tablesOf(DocumentSet::Working);
  WorkingCounts counts;
  {
    catalogue::TableUse headers(working.headers, "");
    catalogue::TableUse positions(working.positions, "");
    if (!headers || !positions) return std::nullopt;
    // Has to come before the counting, or positions without a header would swell the totals and
    // could block a year close.
    deleteOrphanPositions();
    const int year = closingYear();
    countDated(*headers, year, counts.headers, counts.headersOfYear);
    countDated(*positions, year, counts.positions, counts.positionsOfYear);
  }
  std::string summary;
  // Working documents alone do not stop a month close; they only fill the text the user sees
  // before the last question.
  if (counts.headers + counts.positions > 0) {
    summary = polish("Ilość niezatwierdzonych dokumentów : ") + counted(counts.headers) +
              polish(";Ilość niezatwierdzonych pozycji    : ") + counted(counts.positions) + ";";
  }
  if (kind == CheckKind::Year && counts.headersOfYear + counts.positionsOfYear > 0) {
    catalogue::ask(polish("Ilość niezatwierdzonych dokumentów  z roku zamykanego: ") + counted(counts.headersOfYear) +
                       polish(";Ilość niezatwierdzonych pozycji     z roku zamykanego: ") +
                       counted(counts.positionsOfYear) + polish(";Nie można zamknąć roku!!!"),
                   {});
    return std::nullopt;
  }
  catalogue::TableUse products(cards::kProductsTable, "");
  if (!products) return std::nullopt;
  if (kind == CheckKind::Year && anyCard<MonthTurnover>(*products, [](const MonthTurnover& c) {
        return c.receipts != 0 || c.issues != 0;
      })) {
    tell("Nie zamknięty miesiąc!;Przychody lub rozchody miesięczne różne od zera!");
    return std::nullopt;
  }
  if (documents::switchOn("MEMKM")) {
    catalogue::TableUse stockCards(cards::kStockCardsTable, "");
    if (!stockCards) return std::nullopt;
    bool repricing = false;
    // One pass answers both questions. It stops at the first card in stocktaking, with repricing
    // perhaps not yet seen on later cards, which does not matter because stocktaking is reported
    // first.
    const bool stocktaking = anyCard<OpenWork>(*stockCards, [&](const OpenWork& c) {
      repricing = repricing || c.repricing;
      return c.stocktaking;
    });
    if (stocktaking) {
      tell("Niezakończona inwentaryzacja !");
      return std::nullopt;
    }
    if (repricing) {
      tell("Niezakończona przecena!");
      return std::nullopt;
    }
  }
  const documents::SetTables approved = tablesOf(DocumentSet::Approved);
  // Nothing is read from the approved tables here; the check only requires that both can be
  // opened.
  catalogue::TableUse headers(approved.headers, "");
  catalogue::TableUse positions(approved.positions, "");
  if (!headers || !positions) return std::nullopt;
  return summary;
}

void registerFileCheckFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  using xbase::Value;
  table.add("SORTUJDO", [](Args&) { return Value(compactWorkingTables()); }, Reach::Program);
  table.add("KAS_POZ_BN", [](Args&) { deleteOrphanPositions(); return Value(); }, Reach::Program);
  table.add("SPRDO", [](Args& a) {
    // "KR" asks for the year close, any other text for the month close. ZMTXT is written only on
    // success, so a refusal leaves its former value.
    const std::optional<std::string> summary =
        checkFilesBeforeClose(a[0].strOr("") == "KR" ? CheckKind::Year : CheckKind::Month);
    if (summary) documents::setValue("ZMTXT", Value(*summary));
    return Value(summary.has_value());
  }, Reach::Program);
}

}  // namespace gm::periods
