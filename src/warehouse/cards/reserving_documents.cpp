/*
 * Collects the documents reserving one index from the working, sales, contract and delivery
 * tables, then shows them as a list that can be printed. REZALL takes the index and warehouse from
 * the current record, and reservingDocuments() runs its collectors one after another, all
 * appending to the same vector. The rows are copied into a work table, from which the list and the
 * printout draw the same line text. The printout's hooks are registered by name and ignore their
 * arguments, so the title data reaches them through an object kept in the context, filled before
 * the list opens.
 */
#include "warehouse/cards/reserving_documents.h"

#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/report_driver.h"
#include "library/output/page_header.h"
#include "library/screen/table_list.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "platform/xbase/shown_date.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/document_reservations.h"
#include "warehouse/cards/maintenance_frame.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/work_table.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kWorkingHeadersTable = 78, kWorkingPositionsTable = 79;
constexpr int kInvoicePositionsTable = 37, kDeliveryPositionsTable = 41;
constexpr int kContractsTable = 38, kContractPositionsTable = 39;
constexpr int kProformaTable = 94, kProformaPositionsTable = 95;
constexpr int kBySwwAndCard = 3;  // working positions: SWW + WYR + MAGAZYN + ...
constexpr int kByIndex = 2;       // sales positions: INDEKS (SWW in deliveries) + document
constexpr int kWorkArea = 501;
constexpr int kPrintWidth = 80;
// The names of the two printout hooks registered at the end, WNAGROBR and WLINROBR, end in this
// suffix, so all three have to change together.
constexpr const char* kSuffix = "ROBR";

struct WorkingPosition {
  std::string unit, warehouse, index, reserving, kind, sign, number;
  double quantity = 0;
  xbase::Date date;
  // Pairs each column name with its member. Self is deduced, so the one list serves both const and
  // non-const records.
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index); f("WSK_REZ", r.reserving);
    f("RODZDOK", r.kind); f("PRZYROZ", r.sign); f("NRDOK", r.number); f("ILOSC", r.quantity); f("DATAD", r.date);
  }
};

struct WorkingHeader {
  std::string contractor;  // OPIS: the contractor's code first
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("OPIS", r.contractor);
  }
};

// A sales position: an invoice (FAKTURA), delivery (DOSTAWA, SWW) or
// contract and pro-forma (UMOWA) position.
struct SalesPosition {
  // One record type covers four position tables, so the same fact can sit in different members:
  // the index in INDEKS or SWW, the document number in FAKTURA, DOSTAWA or UMOWA. The collectors
  // pick the member that fits their table.
  std::string index, deliveryIndex, warehouse, reserving, issued, invoice, delivery, contract, customer;
  double quantity = 0, realised = 0;
  xbase::Date invoiceDate, purchaseDate, term;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("INDEKS", r.index); f("SWW", r.deliveryIndex); f("MAGAZYN", r.warehouse); f("WSK_REZ", r.reserving);
    f("NRDOK", r.issued); f("FAKTURA", r.invoice); f("DOSTAWA", r.delivery); f("UMOWA", r.contract);
    f("KLIENT", r.customer); f("ILOSC", r.quantity); f("ILZREAL", r.realised); f("DATAFAK", r.invoiceDate);
    f("DATAZAK", r.purchaseDate); f("TERMIN", r.term);
  }
};

struct ContractHeader {
  std::string customer;
  xbase::Date date, term;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.customer); f("DATAUM", r.date); f("TERMIN", r.term);
  }
};

bool reserving(const std::string& flag) { return trimmed(flag) == "T"; }

// An empty warehouse accepts every position. Both sides are trimmed because the two codes may be
// padded to different widths.
bool inWarehouse(const std::string& positionWarehouse, std::string_view warehouse) {
  return warehouse.empty() || trimmed(positionWarehouse) == trimmed(warehouse);
}

void addWorkingDocuments(std::vector<ReservingDocument>& found, std::string_view index, std::string_view warehouse) {
  catalogue::TableUse positionsUse(kWorkingPositionsTable, ""), headersUse(kWorkingHeadersTable, "");
  if (!positionsUse || !headersUse) return;
  catalogue::TableRecords<WorkingPosition> positions(*positionsUse);
  catalogue::TableRecords<WorkingHeader> headers(*headersUse);
  // The index is padded to the full column width so that a short index cannot match as the
  // beginning of a longer one.
  std::string key = padded(index, positions.width("SWW"));
  // The order continues with unit and warehouse, so a given warehouse narrows the key itself.
  // Without one the key ends after the index and takes in every warehouse.
  if (!warehouse.empty()) key += padded(kWarehouseUnit, positions.width("WYR")) + padded(warehouse, positions.width("MAGAZYN"));
  for (const auto& held : positions.every(kBySwwAndCard, key)) {
    const WorkingPosition& p = held.record;
    // The unit has to be tested here as well, because a key without a warehouse does not contain
    // it.
    if (!reserving(p.reserving) || trimmed(p.unit) != kWarehouseUnit) continue;
    const ReservingEffect effect = reservingEffect(trimmed(p.kind), trimmed(p.sign));
    if (effect == ReservingEffect::None) continue;
    // The header key is joined from the position's fields as they were read. Trimming any of them
    // would shift the parts that follow.
    const std::optional<catalogue::Held<WorkingHeader>> header =
        headers.seek(1, p.unit + p.warehouse + p.kind + p.sign + p.number);
    // A position without a header is still listed, with an empty customer. Fifteen characters is
    // the width of KLIENT in the work table. A receipt changes sign, so a quantity of -5 is listed
    // as 5 and an issue of 5 stays 5.
    found.push_back({p.warehouse, p.kind, p.number, header ? header->record.contractor.substr(0, 15) : std::string(),
                     effect == ReservingEffect::Receipt ? -p.quantity : p.quantity, 0, p.date, {}});
  }
}

// Invoices ("FA") and deliveries ("FA", negative): not yet issued.
void addInvoices(std::vector<ReservingDocument>& found, int table, std::string_view index, std::string_view warehouse) {
  catalogue::TableUse use(table, "E");
  if (!use) return;
  catalogue::TableRecords<SalesPosition> positions(*use);
  // The table number decides which of the parallel fields count: SWW, DOSTAWA and DATAZAK for
  // deliveries, INDEKS, FAKTURA and DATAFAK for invoices.
  const bool delivery = table == kDeliveryPositionsTable;
  for (const auto& held : positions.every(kByIndex, padded(index, positions.width(delivery ? "SWW" : "INDEKS")))) {
    const SalesPosition& p = held.record;
    // A filled NRDOK means the position has its warehouse document already and no longer reserves
    // here. The warehouse is tested row by row, since this order has the document, not the
    // warehouse, after the index.
    if (!reserving(p.reserving) || !trimmed(p.issued).empty() || !inWarehouse(p.warehouse, warehouse)) continue;
    found.push_back({p.warehouse, "FA", delivery ? p.delivery : p.invoice, p.customer,
                     delivery ? -p.quantity : p.quantity, 0, delivery ? p.purchaseDate : p.invoiceDate, {}});
  }
}

// Contracts ("UM") and pro-forma orders ("UP"): not yet issued, not fully realised.
void addContracts(std::vector<ReservingDocument>& found, int headerTable, int positionTable, const char* kind,
                  std::string_view index, std::string_view warehouse) {
  catalogue::TableUse positionsUse(positionTable, "E"), headersUse(headerTable, "E");
  if (!positionsUse || !headersUse) return;
  catalogue::TableRecords<SalesPosition> positions(*positionsUse);
  catalogue::TableRecords<ContractHeader> headers(*headersUse);
  for (const auto& held : positions.every(kByIndex, padded(index, positions.width("INDEKS")))) {
    const SalesPosition& p = held.record;
    // With 10 ordered, a position realised to 10 is dropped, while one realised to 4 is kept and
    // listed with both figures, 10 and 4, not with the remaining 6.
    if (!reserving(p.reserving) || !trimmed(p.issued).empty() || p.realised >= p.quantity ||
        !inWarehouse(p.warehouse, warehouse))
      continue;
    // A missing header leaves customer and dates empty but does not drop the position.
    const std::optional<catalogue::Held<ContractHeader>> header = headers.seek(1, p.contract);
    const ContractHeader h = header ? header->record : ContractHeader{};
    // The position's own term goes before the header's, which only fills in when the position has
    // none.
    found.push_back({p.warehouse, kind, p.contract, h.customer, p.quantity, p.realised, h.date,
                     p.term.empty() ? h.term : p.term});
  }
}

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// Width 13 with 4 decimals matches the ILOSC and ILZREAL columns of the work table.
std::string quantityText(double q) { return xbase::formatNumberWithComma(q, 13, 4); }

// What the printout's hooks read (PL852).
struct ReservingPrint {
  explicit ReservingPrint(xbase::Context&) {}
  std::string index, sums;
};

// Lives in the context rather than in showReservingDocuments(), because the hooks have no other
// way to reach the index and sums.
ReservingPrint& reservingPrint() { return xbase::context().extension<ReservingPrint>(); }

// Formats the record the table stands on, for both the list and the printout. The text fields come
// padded from fillWorkTable(), which keeps the columns under headingLine(); a change of widths has
// to be made in all three.
std::string rowLine(table::Table& t) {
  const auto text = [&t](const char* name) { return std::string(t.field(t.layout().find(name)).strOr("")); };
  const auto number = [&t](const char* name) { return t.field(t.layout().find(name)).numOr(0); };
  const auto date = [&t](const char* name) {
    const Value v = t.field(t.layout().find(name));
    // A value that is not a date is shown as an empty date, so the column keeps its width.
    return xbase::shownDate(v.isDate() ? v.date() : xbase::Date());
  };
  const bool contract = trimmed(text("RDOK")) == "UM";
  // Rows other than "UM" get 13 blanks, the width of quantityText(), in place of the realised
  // quantity, so the customer column stays aligned.
  return text("MAG") + " " + text("RDOK") + " " + text("DOKUM") + quantityText(number("ILOSC")) +
         (contract ? quantityText(number("ILZREAL")) : std::string(13, ' ')) + " " + text("KLIENT") + " " +
         date("DATAD") + " " + date("TERMIN");
}

std::string headingLine() {
  // The date column follows the width of a blank date: "Data" is padded to 9 characters when dates
  // take 8, and to 11 when they take 10.
  return " Mag Dokument          " + std::string(8, ' ') + polish("Ilość") + std::string(4, ' ') + "Il.Zreal." +
         " Klient" + std::string(10, ' ') + padded("Data", xbase::blankDate().size() + 1) + "Termin";
}

Value printedHeader(xbase::Args&) {
  output::writeStandardHeader(kPrintWidth, {"REZERWACJE dla indeksu: " + reservingPrint().index, reservingPrint().sums, ""});
  output::writeLines({headingLine(), std::string(kPrintWidth, '-')});
  return Value();
}

Value printedRow(xbase::Args&) {
  // Relies on the work table being the current one while the printout runs. At the end of the
  // table, or when checkPage() returns false, nothing is written.
  table::Table* t = areas().currentTable();
  if (t != nullptr && !t->eof() && output::checkPage(1)) output::writeLines({rowLine(*t)});
  return Value();
}

void fillWorkTable(table::Table& t, const std::vector<ReservingDocument>& documents) {
  for (const ReservingDocument& d : documents) {
    t.appendBlank();
    const auto set = [&t](const char* name, Value v) { t.setField(t.layout().find(name), std::move(v)); };
    set("MAG", Value(padded(d.warehouse, 3)));
    set("RDOK", Value(padded(d.kind, 2)));
    set("DOKUM", Value(padded(d.document, 14)));
    set("ILOSC", Value(d.quantity));
    set("ILZREAL", Value(d.realised));
    set("KLIENT", Value(padded(d.customer, 15)));
    set("DATAD", Value(d.date));
    set("TERMIN", Value(d.term));
  }
  t.flush();
  // Appending leaves the table on its last row, so it is moved back for the list to open at the
  // first document.
  t.first();
}

// The reservation sums of the card (or of every card of the index) for
// the printout's second title.
std::string sumsText(const Reservations& r) {
  // The number of decimals comes from A_ROU1, 3 when it is not set.
  const auto q = [](double x) { return xbase::formatNumberWithComma(x, 12, intValue("A_ROU1", 3)); };
  // Deliveries and receipts are stored as positive sums but lower the reservation, so they are
  // negated here: 5 on delivery prints as -5, the same sign as its row in the list.
  return "FA:" + q(r.invoices) + " WZ:" + q(r.issues) + " PROD:" + q(r.production) + "UM:" + q(r.contracts) +
         " DO:" + q(-r.deliveries) + "   PZ:" + q(-r.receipts);
}

// The index, warehouse and reserved sums of the current card record.
struct CalledFrom {
  std::string index, warehouse;
  Reservations sums;
};

std::optional<CalledFrom> calledFrom() {
  table::Table* t = areas().currentTable();
  if (t == nullptr || t->eof()) return std::nullopt;
  // The layout tells the two callers apart: a stock card has MAGAZYN, a product card does not.
  // Without MAGAZYN the warehouse stays empty, which means all warehouses further on; without SWW
  // there is nothing to look up.
  const int sww = t->layout().find("SWW"), magazyn = t->layout().find("MAGAZYN");
  if (sww < 0) return std::nullopt;
  CalledFrom from{trimmed(t->field(sww).strOr("")), magazyn < 0 ? std::string() : std::string(t->field(magazyn).strOr("")), {}};
  // The stock card mapping is applied only to a record that has the MAGAZYN column.
  if (magazyn >= 0) from.sums = catalogue::RecordMap<StockCard>(t->layout()).read(*t).reserved;
  return from;
}

void showReservingDocuments() {
  // Taken before the work table is opened, because that table can become the current one.
  const std::optional<CalledFrom> from = calledFrom();
  console::Console* console = console::currentConsole();
  if (!from || console == nullptr) return;
  // Has to outlive the list: the column block and the F9 handler below hold references to it.
  WorkTable work(kWorkArea, "ROBR", "ROBREZ.DBF",
                 {catalogue::charField("MAG", 3), catalogue::charField("RDOK", 2), catalogue::charField("DOKUM", 14),
                  catalogue::numField("ILOSC", 13, 4), catalogue::numField("ILZREAL", 13, 4),
                  catalogue::charField("KLIENT", 15), catalogue::dateField("DATAD"), catalogue::dateField("TERMIN")});
  if (!work.validOrTold()) return;
  const std::vector<ReservingDocument> documents = reservingDocuments(from->index, from->warehouse);
  // Leaving here also ends the work table's life, so an empty result shows the message and no
  // list.
  if (documents.empty()) {
    tell("Brak dokumentów rezerwujących towar");
    return;
  }
  fillWorkTable(work.table(), documents);
  ReservingPrint& print = reservingPrint();
  // Both texts are set on each call, replacing those of the previous card, before F9 can start a
  // printout.
  print.index = from->index;
  print.sums = sumsText(from->sums);
  screen::TableListOptions options;
  options.titles.title = polish("  Rezerwacja na dokumentach   ") + " F9-Wydruk";
  options.columns = {{headingLine(), Value(), "", false, 78}};
  table::Table& t = work.table();
  // The block ignores its arguments and formats whatever record the list has moved the table to.
  options.columns[0].expression = Value(xbase::nativeBlock([&t](std::span<Value>) { return Value(rowLine(t)); }));
  // Returning false hands the key back to the list; true marks F9 as dealt with.
  options.ownKey = [&work](int code) {
    if (code != console::key::f(9)) return false;
    work.print({"REZERWACJE dla indeksu: " + reservingPrint().index, kSuffix, {}});
    return true;
  };
  screen::browseRecords(*console, t, options);
}

}  // namespace

std::vector<ReservingDocument> reservingDocuments(std::string_view index, std::string_view warehouse) {
  // A collector whose tables cannot be opened adds nothing, and the others still run, so a short
  // list does not prove that every source was read.
  std::vector<ReservingDocument> found;
  addWorkingDocuments(found, index, warehouse);
  addInvoices(found, kInvoicePositionsTable, index, warehouse);
  addContracts(found, kContractsTable, kContractPositionsTable, "UM", index, warehouse);
  addContracts(found, kProformaTable, kProformaPositionsTable, "UP", index, warehouse);
  addInvoices(found, kDeliveryPositionsTable, index, warehouse);
  return found;
}

void registerReservingDocumentFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("REZALL", [](xbase::Args&) {
    showReservingDocuments();
    return Value();
  }, Reach::Program);
  table.add("WNAGROBR", printedHeader, Reach::Program);
  table.add("WLINROBR", printedRow, Reach::Program);
}

}  // namespace gm::cards
