/*
 * Runs the count register and supplies the functions the register engine calls by name.
 * runCountRegister opens the tables, lets the user choose a stocktaking and declares the memory
 * variables that the hooks share, then starts the engine on the count rows. For an edit, US_IW
 * fills the R_ buffers from the row, GT_IW reads the form into them, SP_IW checks them and RP_IW
 * stores them. The current record of the count table is the row in hand throughout, so helpers
 * that move it for their own ends must put it back.
 */
#include "warehouse/periods/stocktaking/count_register.h"

#include <optional>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/register_engine.h"
#include "library/screen/register_run.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/caller_keys.h"
#include "warehouse/cards/card_register.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/card_validators.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/periods/stocktaking/collector_counts.h"
#include "warehouse/periods/stocktaking/count_card.h"
#include "warehouse/periods/stocktaking/count_form.h"
#include "warehouse/periods/stocktaking/count_lots.h"
#include "warehouse/periods/stocktaking/count_screen.h"
#include "warehouse/periods/stocktaking/lot_count_register.h"
#include "warehouse/periods/stocktaking/number_register.h"
#include "warehouse/periods/stocktaking/period_form.h"
#include "warehouse/periods/stocktaking/stocktaking_tables.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
using catalogue::trimmed;
using documents::textValue;
using xbase::Args;
using xbase::Value;

// Order numbers of the count table. searchRow builds its key for the first: stocktaking number,
// "M", warehouse, index.
constexpr int kByWarehouseAndIndex = 1;
constexpr int kByLocation = 2;
// Keeps products whose TOWAR is "T" or blank; set on the products table as it is opened for the
// register.
constexpr const char* kGoodsFilter = "(FIELD->TOWAR=\"T\".OR.FIELD->TOWAR=\" \")";

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }
xbase::MemvarStore& memvars() { return xbase::context().memvars; }
table::Table* countTable() { return catalogue::openedTable(kCountRowsTable); }

// Gives a default row when the table is not open or stands on no record, so callers can paint or
// compute without a check of their own.
CountRow currentRow() {
  table::Table* t = countTable();
  if (t == nullptr || !t->valid()) return {};
  return catalogue::RecordMap<CountRow>(t->layout()).read(*t);
}

// Goes through the list by record number, which starts at 1, and takes the first entry with that
// number; an unlisted number gives an empty text.
std::string description(const std::string& number) {
  table::Table* list = catalogue::openedTable(kStocktakingListTable);
  if (list == nullptr) return {};
  catalogue::TableRecords<NumberEntry> entries(*list);
  for (std::uint32_t recno = 1; recno <= list->recordCount(); ++recno) {
    const NumberEntry entry = entries.read(recno);
    if (entry.number == number) return entry.description;
  }
  return {};
}

// Units and conversion factors of a product by its index. An index that is not found, or a
// products table that is not open, gives default units.
ProductUnits unitsOf(const std::string& index) {
  ProductUnits units;
  table::Table* products = catalogue::openedTable(cards::kProductsTable);
  if (products == nullptr) return units;
  // Selecting the products area and seeking in it would disturb the register, so the work area
  // state is saved for the length of this function.
  const table::SavedAreaState kept(areas());
  areas().select(products->area());
  products->setOrder(1);
  if (!products->seek(Value(index), false, false)) return units;
  units.first = cards::fieldText(*products, "JEDNMIARY");
  units.second = cards::fieldText(*products, "JEDNMIARY2");
  units.third = cards::fieldText(*products, "JEDNMIARY3");
  // A table without the conversion column gives a factor of 0 instead of failing.
  const auto factor = [products](const char* name) {
    const int field = products->layout().find(name);
    return field < 0 ? 0.0 : products->field(field).numOr(0);
  };
  units.secondFactor = factor("PRZEL_JM2");
  units.thirdFactor = factor("PRZEL_JM3");
  return units;
}

// Stock and purchase price of the card's lots in lot-number order, for the difference calculation.
// The key uses unit "M" with the row's warehouse and index.
std::vector<LotHolding> lotHoldings(const CountRow& row) {
  std::vector<LotHolding> holdings;
  table::Table* lots = catalogue::openedTable(cards::kLotsTable);
  if (lots == nullptr) return holdings;
  const table::SavedAreaState kept(areas());
  std::vector<catalogue::Held<cards::Lot>> found =
      catalogue::TableRecords<cards::Lot>(*lots).every(1, "M" + row.warehouse + row.index);
  // Sorted with compareLots, since the table's own order need not agree with it; lots that compare
  // equal keep the order in which they were read.
  std::ranges::stable_sort(found, [](const auto& a, const auto& b) {
    return cards::compareLots(a.record.number, b.record.number) < 0;
  });
  for (const auto& lot : found) holdings.push_back({lot.record.stock, lot.record.purchasePrice});
  return holdings;
}

// PARFIFO says whether this stocktaking is counted per lot, MKCKMCENA "R" whether stock is valued
// by lots, and A_ROU gives the rounding, 2 if not set. Lots are read only under lot valuation;
// otherwise an empty list is passed.
CountDifference differenceNow(const CountRow& row) {
  const DifferenceSettings settings{documents::switchOn("PARFIFO"), textValue("MKCKMCENA") == "R",
                                    static_cast<int>(documents::numberValue("A_ROU", 2))};
  return differenceOf(row, settings, settings.lotValuation ? lotHoldings(row) : std::vector<LotHolding>{});
}

void paintCurrent(bool adding) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const CountRow row = currentRow();
  paintCountRow(*console, row, description(textValue("NRREM")), unitsOf(row.index), differenceNow(row), adding);
}

// The buffers of the row in hand, or of a new row.
void prepareBuffers(bool adding) {
  // A new row starts from a default CountRow, not from the record the table stands on, so nothing
  // of a neighbouring card gets into the form.
  const CountRow row = adding ? CountRow{} : currentRow();
  const auto assign = [](const char* name, Value v) { memvars().assign(name, std::move(v)); };
  table::Table* t = countTable();
  // Warehouse and index are padded to the width of their table fields, so the form has the full
  // length to type in. A missing field gives width 0.
  const auto width = [t](const char* field) {
    const int index = t == nullptr ? -1 : t->layout().find(field);
    return index < 0 ? std::size_t{0} : static_cast<std::size_t>(t->layout().field(index).width);
  };
  assign("R_WYR", Value(adding ? std::string("M") : row.unit));
  assign("R_MAGAZYN", Value(catalogue::padded(row.warehouse, width("MAGAZYN"))));
  assign("R_SWW", Value(catalogue::padded(row.index, width("SWW"))));
  assign("R_NR_REMAN", Value(textValue("NRREM")));
  assign("R_CENAAKT", Value(row.price));
  assign("R_CENAPLUS", Value(row.surplusPrice));
  assign("R_STANAKT", Value(row.book));
  assign("R_WARTAKT", Value(row.bookValue));
  assign("R_STANFAKT", Value(row.counted));
}

// The row as the buffers hold it, for the difference shown while editing.
CountRow rowOfBuffers() {
  CountRow row = currentRow();
  row.counted = memvars().find("R_STANFAKT")->numOr(0);
  row.surplusPrice = memvars().find("R_CENAPLUS")->numOr(0);
  return row;
}

// Decimals of the STANFAKT field, or 3 when the table or field is not there; checkBuffers tests
// the typed count against them.
int quantityDecimals() {
  table::Table* t = countTable();
  const int field = t == nullptr ? -1 : t->layout().find("STANFAKT");
  return field < 0 ? 3 : t->layout().field(field).decimals;
}

// A count or surplus price the row's fields cannot hold: refused rather
// than stored as stars.
std::optional<std::string> unfittingNumber() {
  table::Table* t = countTable();
  if (t == nullptr) return std::nullopt;
  // overflow names the field whose value does not fit. CENAPLUS is reported as too large a price,
  // anything else as too large a quantity.
  const std::optional<std::string_view> field = catalogue::RecordMap<CountRow>(t->layout()).overflow(rowOfBuffers());
  if (!field) return std::nullopt;
  return polish(*field == "CENAPLUS" ? "Zbyt duża cena" : "Zbyt duża ilość");
}

// SP_IW: the count and, for a new row, the card it adds (DOPISZKM).
bool checkBuffers(bool adding) {
  // Each check runs only while none before it has refused, so the user gets one message at a time.
  // The card check is for new rows alone, since an existing row already has its card.
  const double counted = memvars().find("R_STANFAKT")->numOr(0);
  std::optional<std::string> refusal = countedQuantityProblem(counted, quantityDecimals());
  if (!refusal) refusal = countedValueProblem(counted, memvars().find("R_CENAAKT")->numOr(0),
                                              static_cast<int>(documents::numberValue("A_ROU", 2)));
  if (!refusal) refusal = unfittingNumber();
  if (!refusal && adding)
    refusal = addedCardProblem(textValue("R_MAGAZYN"), textValue("R_SWW"));
  if (refusal) askUser(*refusal);
  // addedProductAccepted is reached only for a new row that passed the other checks; for an
  // existing row the short circuit skips it.
  return !refusal && (!adding || addedProductAccepted());
}

// RP_IW: the buffers into the locked row; a new row gets its card first.
void writeRow(bool adding) {
  table::Table* t = countTable();
  if (t == nullptr) return;
  catalogue::RecordMap<CountRow> map(t->layout());
  // An existing row is read back first, so that the write at the end changes just the count and
  // the surplus price and keeps the other fields.
  CountRow row = adding ? CountRow{} : map.read(*t);
  if (adding) {
    row.unit = "M";
    row.warehouse = std::string(memvars().find("R_MAGAZYN")->strOr(""));
    row.index = std::string(memvars().find("R_SWW")->strOr(""));
    row.price = memvars().find("R_CENAAKT")->numOr(0);
    row.number = textValue("NRREM");
    // The card must exist before its count row is stored. If it cannot be added, the current
    // record, meant for the new row, is deleted again so that no row without a card stays behind.
    if (!appendCountedCard(row)) {
      askUser(polish("Nie można dopisać kartoteki"));
      t->deleteRecord();
      return;
    }
  }
  row.counted = memvars().find("R_STANFAKT")->numOr(0);
  row.surplusPrice = memvars().find("R_CENAPLUS")->numOr(0);
  map.write(*t, row);
}

// SZUKIW: the row of a warehouse and index - or, for a stocktaking counted
// by barcode, of the index the barcode names - of the stocktaking.
void searchRow() {
  table::Table* t = countTable();
  if (t == nullptr) return;
  // A reference into the memory variable itself: the prompt writes the typed warehouse there, and
  // the next search offers it again.
  Value& warehouse = *memvars().find("IW_SZMAG");
  Value index(std::string(20, ' '));
  Value barcode(std::string(13, ' '));
  bool unknownBarcode = false;
  std::vector<PromptedField> fields{{20, 5, polish("Mag."), &warehouse, "@!", nullptr}};
  // The barcode field stands before the index field, so an index it finds is already filled in
  // when the user gets there. The check always returns no error; an unknown code is just noted,
  // and the user may still type an index.
  if (documents::switchOn("PARKODP"))
    fields.push_back({21, 5, "Kod paskowy", &barcode, "@!", [&](const Value& v) -> std::optional<std::string> {
                        const std::string typed = trimmed(v.strOr(""));
                        const std::optional<std::string> found = indexOfBarcode(typed);
                        if (found) index = Value(*found);
                        unknownBarcode = !typed.empty() && !found;
                        return std::nullopt;
                      }});
  fields.push_back({22, 5, polish("Indeks"), &index, "@!", nullptr});
  if (!readPromptedFields(fields)) return;
  // A barcode of no index names no row: the register stays where it is.
  if (unknownBarcode && trimmed(index.strOr("")).empty()) return void(askUser(polish("Brak pozycji")));
  // The seek needs the warehouse and index order, whichever order the user is viewing. Order and
  // record number are saved first, and the position is set after the order is restored: on the row
  // found, or back where it was.
  const int order = t->order();
  const std::uint32_t from = t->recno();
  t->setOrder(kByWarehouseAndIndex);
  const bool found =
      t->seek(Value(textValue("NRREM") + "M" + cards::warehouseLimit(warehouse.strOr("")) + trimmed(index.strOr(""))), false, false);
  const std::uint32_t at = t->recno();
  t->setOrder(order);
  t->goTo(found ? at : from);
  if (!found) askUser(polish("Brak pozycji"));
}

// ZMKOLIW (F8): the other order, the record in hand kept.
void switchOrder() {
  table::Table* t = countTable();
  if (t == nullptr) return;
  const std::uint32_t at = t->recno();
  // `byLocation` is the order before the switch, so the caption below describes the other one.
  // Both captions are 25 characters wide, the shorter filled up with line characters, so each
  // fully covers the other.
  const bool byLocation = t->order() == kByLocation;
  t->setOrder(byLocation ? kByWarehouseAndIndex : kByLocation);
  t->goTo(at);
  if (console::Console* console = console::currentConsole())
    console->screen().write(3, 50, byLocation ? polish("wg magazyn+indeks ───────") : "wg mag+lokalizacja+indeks",
                            console->colors().standard);
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

// SPECROZPIS (F4): one counted total spread over the card's lot rows.
void spreadTotal() {
  table::Table* t = countTable();
  // Only a stocktaking counted per lot has lot rows to spread over, so the key does nothing
  // elsewhere. Leaving the question with Esc changes nothing either.
  if (t == nullptr || !t->valid() || !documents::switchOn("PARFIFO")) return;
  const CountRow row = currentRow();
  const std::optional<double> counted = typedSpreadTotal(row);
  if (!counted) return;
  // Price, first unit and location serve only if the card has no lot row yet and spreadOverLotRows
  // has to add one.
  CardBasis basis{row.price, unitsOf(row.index).first, row.location};
  if (!spreadOverLotRows(t->recno(), *counted, basis)) askUser(polish("PRZERWANIE - błąd dostępu "));
  paintCurrent(false);
}

// The tables the register reads besides the stocktaking's own.
struct CardTablesOpen {
  catalogue::TableUse products{cards::kProductsTable, ""};
  catalogue::TableUse stockCards{cards::kStockCardsTable, ""};
  std::optional<catalogue::TableUse> lots;
  CardTablesOpen() {
    // Lots are opened only under lot valuation. An absent `lots` therefore counts as valid below,
    // while one that was tried and failed does not.
    if (textValue("MKCKMCENA") == "R") lots.emplace(cards::kLotsTable, "");
    if (products) products->setFilter(kGoodsFilter);
  }
  bool valid() const { return products && stockCards && (!lots || static_cast<bool>(*lots)); }
};

}  // namespace

// The order matters: stopped units are finished before the tables are opened, and the tables are
// checked before the user is asked for a number. The guards at the top are locals, so they last
// until the register closes.
void runCountRegister(console::Console& console) {
  const xbase::Routine routine("IWEWID");
  cards::finishStoppedUnits();
  const cards::PricePicturesKept pictures;
  const CardTablesOpen cardTables;
  StocktakingTables tables(false);
  if (!cardTables.valid() || !tables.valid()) {
    askUser(polish("Nie otwarto zbiorów inwentaryzacji"));
    return;
  }
  if (tables.rows().records().table().recordCount() == 0) {
    askUser(polish("NIE WYBRANE KARTOTEKI DO INWENTARYZACJI !!!"));
    return;
  }
  const std::optional<NumberEntry> chosen = chosenNumber(console, tables.list(), "WYBIERZ REMANENT");
  if (!chosen) return;
  // Counting per lot needs both the choice made for this stocktaking and lot valuation; with
  // either missing, PARFIFO is false and the count is kept per card.
  const bool perLot = chosen->perDelivery && textValue("MKCKMCENA") == "R";
  // Declared before the engine starts, because the hooks read and assign them by name. As privates
  // they belong to this routine and vanish when it ends.
  for (const char* name : {"R_STANFAKT", "R_STANAKT", "R_WARTAKT", "R_MAGAZYN", "R_SWW", "R_CENAAKT", "R_WYR",
                           "R_NR_REMAN", "R_CENAPLUS"})
    memvars().declarePrivate(name, Value());
  memvars().declarePrivate("A_ZB", Value("IW"));
  memvars().declarePrivate("AKC", Value("IM"));
  // The row condition passed to periodRowsCall compares NR_REMAN with this variable, so it must be
  // set before the register runs.
  memvars().declarePrivate("NRREM", Value(chosen->number));
  memvars().declarePrivate("PARFIFO", Value(perLot));
  memvars().declarePrivate("PARKODP", Value(chosen->byBarcode));
  memvars().declarePrivate("R_OPISEK", Value(chosen->description));
  // Public and created only once, so the warehouse last searched for survives leaving the register
  // and opening it again.
  if (!memvars().exists("IW_SZMAG")) memvars().declarePublic("IW_SZMAG", Value(std::string(3, ' ')));
  table::Table& rows = tables.rows().records().table();
  areas().select(rows.area());
  rows.setOrder(kByWarehouseAndIndex);
  screen::RegisterCall call = periodRowsCall(5, 5, "IM", "NRREM", "NR_REMAN==NRREM", "IW");
  call.helpCodes = cards::cardRegisterHelpTopics();
  screen::runRegister(console, call);
}

// Binds the names the engine calls to the functions above. "D" in an argument means a new row, but
// its place differs: the first argument in US_IW, SP_IW and RP_IW, the second in DS_IW and GT_IW.
void registerCountEntryFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  const auto nothing = [](Args&) { return Value(); };
  table.add("NAGIW", [](Args&) {
    if (console::Console* console = console::currentConsole()) paintCountFrame(*console);
    return Value();
  }, Reach::Program);
  table.add("DS_IW", [](Args& a) {
    // The row is painted only when the third argument asks for it or the WS_WYS switch is on.
    if (a[2].logicalOr(false) || documents::switchOn("WS_WYS")) paintCurrent(a[1].strOr("S") == "D");
    return Value();
  }, Reach::Program);
  table.add("US_IW", [](Args& a) {
    prepareBuffers(a[0].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("GT_IW", [](Args& a) {
    const bool adding = a[1].strOr("A") == "D";
    if (console::Console* console = console::currentConsole()) {
      if (adding) paintCountFrame(*console);
      // The callback works out the difference from the buffers, not the stored row, so the user
      // sees the effect of the typed count before anything is saved.
      readCountForm(adding, unitsOf(textValue("R_SWW")), [] {
        const CountRow row = rowOfBuffers();
        const CountDifference d = differenceNow(row);
        if (console::Console* c = console::currentConsole()) paintDifference(*c, d, unitsOf(row.index).first);
      });
    }
    return Value();
  }, Reach::Program);
  table.add("SP_IW", [](Args& a) { return Value(checkBuffers(a[0].strOr("A") == "D")); }, Reach::Program);
  table.add("RP_IW", [](Args& a) {
    writeRow(a[0].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("KAS_IW", [](Args&) { return Value(false); }, Reach::Program);
  // In the lot rows of a count the rows of the card found follow.
  const auto search = [](Args&) {
    searchRow();
    console::Console* console = console::currentConsole();
    // A_ZB is "IWKMP" when the search was called from the lot rows. The count row shown above them
    // is repainted first, then its lot rows are shown, so both belong to the card just found.
    if (console != nullptr && textValue("A_ZB") == "IWKMP") {
      paintCurrent(false);
      showLotRowsOfCountRow(*console);
    }
    return Value();
  };
  // One search under three names, so the count register and the lot rows share it.
  for (const char* name : {"SZUKIW", "SZUKIWKMP", "IWSZUK"}) table.add(name, search, Reach::Program);
  table.add("STR_IW", nothing, Reach::Program);
  table.add("GRUPIW", nothing, Reach::Program);
  table.add("SPECROZPIS", [](Args&) {
    spreadTotal();
    return Value();
  }, Reach::Program);
  table.add("ZMKOLIW", [](Args&) {
    switchOrder();
    return Value();
  }, Reach::Program);
  table.add("SPECIWKM", [](Args&) {
    if (console::Console* console = console::currentConsole()) {
      // The count register's keys are off just while the lot register runs: the guard ends with
      // this block, before the row is repainted below.
      const cards::CallerKeysOff countKeys(console->keyboard());
      runLotCountRegister(*console, [] { paintCurrent(false); });
    }
    // Lot entry may have changed the row's sums, so both the row's details and the register's list
    // are drawn again.
    paintCurrent(false);
    if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
    return Value();
  }, Reach::Program);
  table.add("IWEWID", [](Args&) {
    if (console::Console* console = console::currentConsole()) runCountRegister(*console);
    return Value();
  }, Reach::Program);
  registerLotCountFunctions(table);
}

}  // namespace gm::stocktaking
