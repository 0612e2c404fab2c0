/*
 * Prepares a document report: it selects document positions, computes the report's rows and leaves
 * them in a work table for the driver to print. runReport publishes the report number and width,
 * then compute builds a walk over the positions, wraps it for currency, team or archive where the
 * report needs that, and hands it to the one computation chosen by number. Totals are published
 * separately from the rows. False comes back when a table is missing, the report is unknown or the
 * user cancels, and the work table must then not be printed.
 */
#include "warehouse/reports/report_run.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/status_line.h"
#include "library/session/remembered_conditions.h"
#include "platform/codepage/unicode.h"
#include "platform/native/directories.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/reports/print_width.h"
#include "warehouse/reports/product_facts.h"
#include "warehouse/reports/report_choices.h"
#include "warehouse/reports/report_currency.h"
#include "warehouse/reports/report_session.h"
#include "warehouse/reports/work_fields.h"
#include "warehouse/reports/work_rows.h"
#include "warehouse/reports/work_table.h"

namespace gm::reports {

namespace {

// A new report needs an entry here and a branch in compute or fillDetail; without the branch it
// would end in the monthly rows that close fillDetail. The array size has to follow the entries: a
// size too large leaves empty texts at the end, and reportBuilt would then accept an empty number.
constexpr std::array<std::string_view, 38> kBuiltReports{
    "11", "21", "41", "22", "23", "31", "32", "71", "73", "75", "12", "51", "61", "52", "53", "62", "63", "91", "92",
    "93", "A1", "A2", "72", "74", "76", "77", "80", "B1", "B2", "C",  "D",  "42", "43", "13", "81", "24", "82", "33"};

// Null when no work area carries the alias, which areaOf reports as a number not above zero.
table::Table* aliasTable(std::string_view alias) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const int area = areas.areaOf(alias);
  return area > 0 ? areas.table(area) : nullptr;
}

// Gathers the choices made in the menus and the session's settings once per run, so that the
// computations take plain values. The second arguments are the defaults, such as two decimals for
// values.
ComputationOptions optionsFromSession() {
  ComputationOptions options;
  const ReportChoices& choices = ReportChoices::current();
  options.priceKind = choices.priceKind;
  options.withDiscount = choices.withDiscount;
  options.unitOfMeasure = sessionNumber("NUMJM", 1);
  options.groupLength = sessionNumber("LEN_GR", 0);
  options.valueDecimals = sessionNumber("A_ROU", 2);
  return options;
}

// The sums per warehouse and per index read only the turnover fields.
WalkFields walkFieldsOf(std::string_view report) {
  // A report belongs in this list only while its computation needs nothing beyond the turnover
  // fields; once it reads another one, it must be taken out so that it falls to All.
  for (const char* turnover : {"11", "21", "41", "22", "23", "31", "32"})
    if (report == turnover) return WalkFields::Turnover;
  return WalkFields::All;
}

// After the rows are written: asks about an overflow. False: cancelled.
bool goOn(bool fitted) {
  // The rows are already in the work table when the question is asked. Only answer 1,
  // "Kontynuacja", goes on; any other answer returns false through compute to runReport.
  if (fitted) return true;
  return catalogue::ask(codepage::pl852("Uwaga!!! Zestawienie zawiera błędne dane z powodu przekroczenia zakresu pól"),
                        {"Kontynuacja", "Rezygnacja"}) == 1;
}

// Writes the rows; asks about an overflow. False: cancelled.
template <class Row>
bool fill(table::Table& work, const Computed<Row>& computed) {
  // The totals come from the computation, not from the stored fields, so a value too large for its
  // field does not change them.
  publishTotals(computed.totals);
  return goOn(appendRows(work, computed.rows));
}

// 22 and 23 write their rows as the computation completes them.
bool fillIndexSums(table::Table& work, const DocumentWalk& walk, const ComputationOptions& options,
                   ProductFactsCache& products, bool byDate) {
  // Each row goes to the table as soon as it is complete, so the whole result is never held in a
  // vector here. The totals are known only when indexSums returns, and finish must follow it,
  // since only then is it settled whether all rows fitted.
  WorkRows<IndexSumsRow> rows(work);
  const ReportTotals totals =
      indexSums(walk, options, products.lookup(), byDate, [&rows](const IndexSumsRow& row) { rows.add(row); });
  const bool fitted = rows.finish();
  publishTotals(totals);
  return goOn(fitted);
}

// The rows of a report laid out as a table of columns; its totals are
// summed by the layout from the lines it prints.
template <class Row>
bool fillRows(table::Table& work, std::vector<Row> rows) {
  // The empty braces are the totals: fill publishes zeros.
  return fill(work, Computed<Row>{std::move(rows), {}});
}

// Picks the computation for the reports that compute does not handle itself. Each branch returns,
// so the code after the last condition serves the numbers left over, 42 and 43.
bool fillDetail(table::Table& work, std::string_view report, const DocumentWalk& walk,
                const ComputationOptions& options, ProductFactsCache& products) {
  const std::string r(report);
  const ProductLookup product = products.lookup();
  if (r == "12") return fillRows(work, documentSums(walk, options, product, DocumentFamily::All));
  if (r == "51") return fillRows(work, documentSums(walk, options, product, DocumentFamily::External));
  if (r == "61") return fillRows(work, documentSums(walk, options, product, DocumentFamily::Internal));
  if (r == "52" || r == "53" || r == "62" || r == "63") {
    // The cache is a local of this branch so that it outlives the call using its lookup. The two
    // flags split the four reports: 52 gives true and false, 53 true and true, 62 false and false,
    // 63 false and true. The town is passed only for print; on screen it is empty.
    CustomerFactsCache customers;
    const bool printed = sessionText("T") != "E";
    return fillRows(work, partyIndexSums(walk, options, product, customers.lookup(), r == "52" || r == "53",
                                 r == "53" || r == "63", printed ? sessionText("S_MIASTO") : std::string()));
  }
  if (r == "91") return fillRows(work, orderRows(walk, product, OrderReport::Analytic));
  if (r == "92") return fillRows(work, orderRows(walk, product, OrderReport::Synthetic));
  if (r == "93") return fillRows(work, orderRows(walk, product, OrderReport::Turnover));
  if (r == "A1" || r == "A2") return fillRows(work, operationRows(walk, r == "A2"));
  // Only 72 follows the ordering chosen by the user; the other sales details pass a fixed 1.
  if (r == "72") return fillRows(work, salesDetail(walk, options, product, SalesDetail::ByIndex, ReportChoices::current().ordering));
  if (r == "74") return fillRows(work, salesDetail(walk, options, product, SalesDetail::ByInvoice, 1));
  if (r == "76") return fillRows(work, salesDetail(walk, options, product, SalesDetail::BySaleKind, 1));
  if (r == "77") {
    InvoiceIssuerCache issuers(sessionText("TEAMKL"));
    return fillRows(work, salesDetail(walk, options, product, SalesDetail::ByIssuer, 1, issuers.lookup()));
  }
  if (r == "80") {
    StockFactsCache stock;
    return fillRows(work, undeliveredLots(walk, ReportChoices::current().deliveryKind, stock.lots(), stock.cards(),
                                          product, sessionNumber("A_ROU2", 2)));
  }
  if (r == "C") {
    CustomerFactsCache customers;
    // A DATAOST that is missing or not a date becomes an empty date, so the type is checked before
    // the value is read.
    const xbase::Value* last = xbase::context().memvars.find("DATAOST");
    return fillRows(work, idleCustomers(walk, customers.lookup(), last != nullptr && last->isDate() ? last->date() : xbase::Date()));
  }
  if (r == "D") return fillRows(work, validityRows(walk));
  if (r == "13" || r == "81") return fillRows(work, positionDetails(walk, options, product, PositionOrder::ByDocument));
  if (r == "24" || r == "82")
    return fillRows(work, positionDetails(walk, options, product, PositionOrder::ByWarehouseIndex));
  if (r == "33") return fillRows(work, positionDetails(walk, options, product, PositionOrder::ByIndexWarehouse));
  // Reached by 42 and 43. The first two characters of CMCPOCZ are the year: "2403" makes the
  // message end in "2024". With no months the empty list is still passed on to fillRows, so the
  // run succeeds with an empty table.
  const std::string firstMonth = sessionText("CMCPOCZ", "0001");
  const std::vector<MonthRow> months = monthRows(walk, options, r == "43", firstMonth);
  // a warning only: the report goes on without rows
  if (months.empty()) catalogue::ask(codepage::pl852("Brak obrotów z roku 20") + firstMonth.substr(0, 2), {});
  return fillRows(work, months);
}

// The archive's headers and positions when the report takes them too - the
// monthly turnover (42, 43) and the deliveries of issued lots (B1, B2) of
// the approved set with archiving on - open for the report.
struct ArchiveTables {
  // Opens nothing unless all three conditions hold: the report takes the archive, the approved set
  // is browsed and MEMARCH is on. Both members then stay empty and open() is false.
  ArchiveTables(std::string_view report, const table::Table& approvedPositions) {
    const bool takesArchive = report == "42" || report == "43" || report == "B1" || report == "B2";
    if (!takesArchive || documents::browsedSet() != documents::DocumentSet::Approved || !sessionFlag("MEMARCH"))
      return;
    headers.emplace(documents::tablesOf(documents::DocumentSet::Archive).headers, "E");
    positions.emplace(documents::tablesOf(documents::DocumentSet::Archive).positions, "E");
    // an archive in the directory of the approved positions is those again
    if (positions->get() != nullptr && native::sameEntry(positions->get()->path(), approvedPositions.path()))
      positions.reset();
  }
  // Both tables are needed. Dropping the positions when they are the approved ones again makes
  // this false, which keeps the same documents from being counted twice.
  bool open() const { return headers && *headers && positions && *positions; }

  std::optional<catalogue::TableUse> headers, positions;
};

// B1, B2: the WZ positions that pass the report's conditions with the
// deliveries of their lots, looked up among all receipts of the set and
// then of the archive.
bool fillIssuedDeliveries(table::Table& work, std::string_view report, const DocumentWalk& issues,
                          table::Table& headers, table::Table& positions, const ArchiveTables& archive,
                          const ComputationOptions& options) {
  // LPW decides which receipts are searched: true means "PW", while false, a missing variable or a
  // value that is not logical means "PZ".
  const xbase::Value* fromProduction = xbase::context().memvars.find("LPW");
  // A fresh filter with only the kind set, not the run's own: the dates and warehouses chosen for
  // the issues must not narrow the receipts, as a lot issued in the period may have been delivered
  // long before it.
  ReportFilter receipts;
  receipts.kind = fromProduction != nullptr && fromProduction->logicalOr(false) ? "PW" : "PZ";
  const DocumentConditions everyReceipt(receipts, std::string(report));
  DeliveryIndex deliveries(receipts.kind);
  deliveries.add(tableWalk(headers, positions, everyReceipt));
  if (archive.open()) deliveries.add(tableWalk(**archive.headers, **archive.positions, everyReceipt));
  // The index has to be filled from both sets before this point, because issuedDeliveries looks up
  // the lots of the issues in it.
  SettledInvoices settled;
  return fillRows(work, issuedDeliveries(issues, deliveries, settled.lookup(), report == "B1", options.valueDecimals));
}

// The filter of the run remembered under its work table's code; the user
// is told when the same filter made the table left from the last run.
void rememberRunConditions(std::string_view report) {
  // These session variables form the key that tells whether two runs had the same filter. A new
  // condition that changes the rows must be added, or two different runs would look alike.
  std::vector<std::string> names{"F_MAG_O", "F_MAG_D", "F_SWW_O", "F_SWW_D", "F_RODZD", "F_PRZ",
                                 "F_ROP",   "F_NRD_O", "F_NRD_D", "F_DAT_O", "F_DAT_D", "F_KPRZ",
                                 "F_UW",    "F_KH",    "WALWYDR"};
  if (documents::browsedSet() == documents::DocumentSet::Approved) names.emplace_back("F_RRMM");
  // The group length shapes the rows of 31 alone, so for other reports a changed length does not
  // make a different key.
  if (report == "31") names.emplace_back("LEN_GR");
  const std::string code = workTableCode(report);
  session::rememberConditions(code, session::conditionKey("", names), workTableLeft(code));
}

// Computes the report into its work table; false when cancelled.
bool compute(std::string_view report, table::Table& headers, table::Table& positions) {
  // The order below matters: the walk is wrapped step by step, and each wrapper takes over the
  // walk made before it. No rows are computed until the finished walk reaches a computation.
  const ReportFilter filter = ReportFilter::fromSession();
  const DocumentConditions conditions(filter, std::string(report), warehouseAdmission());
  DocumentWalk walk = tableWalk(headers, positions, conditions, walkFieldsOf(report));
  // The archive is walked under the same conditions (warehouses, access
  // list); its months merge into the approved set's.
  if (convertsCurrency(report))
    walk = convertedWalk(std::move(walk), text_rule::trimmed(sessionText("WALWYDR")),
                         documents::browsedSet() == documents::DocumentSet::Approved, sessionRates());
  // Declared outside the condition so that the cache is still there when the walk runs and asks
  // its lookup, well after the block has ended.
  std::optional<CustomerFactsCache> teamCustomers;
  if (const std::string team = text_rule::trimmed(sessionText("TEAMKL"));
      !team.empty() && (report == "71" || report == "73" || report == "75")) {
    teamCustomers.emplace();
    walk = teamCustomersOnly(std::move(walk), team, teamCustomers->lookup());
  }
  // Kept to the end of the function, since the archive tables must be open while the computation
  // reads them.
  const ArchiveTables archive(report, positions);
  if (archive.open() && (report == "42" || report == "43")) {
    // The capture copies the walk built so far, so assigning the result to the same variable does
    // not make it call itself. A visitor sees the approved positions first and then the archived
    // ones, as one sequence.
    walk = [approved = walk, archived = tableWalk(**archive.headers, **archive.positions, conditions)](
               const PositionVisitor& visit) {
      approved(visit);
      archived(visit);
    };
  }
  const ComputationOptions options = optionsFromSession();
  ProductFactsCache products;
  // 41 prints sums only: its rows are dropped, no work table is opened and no conditions are
  // remembered, which is why runReport leaves the work area alone for it.
  if (report == "41") {
    publishTotals(warehouseSums(walk, options, products.lookup(), false).totals);
    return true;
  }
  // Must come before openWorkTable, because it asks about the table left by the last run.
  rememberRunConditions(report);
  table::Table* work = openWorkTable(workTableCode(report), workFieldsOf(report));
  if (work == nullptr) return false;
  if (report == "11" || report == "21")
    return fill(*work, warehouseSums(walk, options, products.lookup(), report == "21",
                                     cards::warehouseLimit(filter.warehouse.from)));
  if (report == "22" || report == "23") return fillIndexSums(*work, walk, options, products, report == "23");
  if (report == "31") return fill(*work, indexGroups(walk, options));
  if (report == "32") return fill(*work, indexWarehouseSums(walk, options));
  if (report == "71") return fill(*work, salesByDocument(walk, options));
  if (report == "B1" || report == "B2") return fillIssuedDeliveries(*work, report, walk, headers, positions, archive, options);
  if (report == "73" || report == "75")
    return fill(*work, salesByParty(walk, options, report == "73" ? SalesParty::Contractor : SalesParty::Receiver));
  // Every number without a branch above goes on to fillDetail.
  return fillDetail(*work, report, walk, options, products);
}

}  // namespace

// Compares the exact text, so "C" is found and "c" is not.
bool reportBuilt(std::string_view report) {
  return std::find(kBuiltReports.begin(), kBuiltReports.end(), report) != kBuiltReports.end();
}

bool runReport(std::string_view report) {
  // Cleared before anything can fail, so that a run that stops early does not leave the totals of
  // the previous report behind.
  publishTotals({});
  const bool printed = sessionText("T") != "E";
  assignPublic("NZ", xbase::Value(std::string(report)));
  // The page header reads NZ and WYDLEN back from the session, so both are set before the driver
  // prints. The width depends on the delivery kind too, which must therefore be chosen before the
  // run.
  assignPublic("WYDLEN", xbase::Value(printWidth(report, printed, ReportWidths::fromSession(),
                                                          ReportChoices::current().deliveryKind)));
  table::Table* headers = aliasTable("DO");
  table::Table* positions = aliasTable("DOP");
  // The caller must have opened the documents under the aliases DO and DOP; they are only looked
  // up here.
  if (headers == nullptr || positions == nullptr || !reportBuilt(report)) return false;
  {
    // The bottom row says the report is being prepared and is given back.
    const catalogue::BottomRowGuard bottomRow;
    // Comes after the guard, which has to exist before the row is overwritten. The inner block
    // ends the guard on success and on the early return alike.
    catalogue::showStatus(codepage::pl852("Proszę czekać, trwa przygotowanie wydruku."));
    if (!compute(report, *headers, *positions)) return false;
  }
  // The driver reads the work table from its first row.
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // Skipped for 41, which filled no table in this run, so whatever the area holds is not its
  // result.
  if (table::Table* work = areas.table(kWorkTableArea); work != nullptr && report != "41") {
    areas.select(kWorkTableArea);
    work->first();
  }
  return true;
}

}  // namespace gm::reports
