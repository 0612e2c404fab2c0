/*
 * Runs the entry of new prices over the lines of one repricing. runPriceEntryRegister opens the
 * tables, asks for the repricing and the mode, declares the session values and starts the register
 * engine; from then on control comes back through the functions registered at the end. These share
 * no object: they pass the prices through the memvars R_CENA_NOWA and R_CENASP and find the line
 * in hand as the current record of the lines table. A line is loaded into the buffers, edited
 * there and written back from them.
 */
#include "warehouse/periods/repricing/price_entry_register.h"

#include <cmath>
#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/register_engine.h"
#include "library/screen/register_run.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_register.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/periods/repricing/price_entry_screen.h"
#include "warehouse/periods/repricing/repricing_rules.h"
#include "warehouse/periods/repricing/repricing_tables.h"
#include "warehouse/periods/stocktaking/kept_table_state.h"
#include "warehouse/periods/stocktaking/lot_count_register.h"
#include "warehouse/periods/stocktaking/number_register.h"
#include "warehouse/periods/stocktaking/period_form.h"

namespace gm::repricing {

namespace {

using catalogue::polish;
using catalogue::trimmed;
using documents::textValue;
using stocktaking::askUser;
using stocktaking::readPromptedFields;
using xbase::Args;
using xbase::Value;
namespace at = price_layout;

constexpr const char* kGoodsFilter = "(FIELD->TOWAR=\"T\".OR.FIELD->TOWAR=\" \")";

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }
xbase::MemvarStore& memvars() { return xbase::context().memvars; }
// The name must be declared before the call, since the result of the lookup is dereferenced;
// runPriceEntryRegister declares the names used here before it starts the register.
Value& buffer(const char* name) { return *memvars().find(name); }
table::Table* linesTable() { return catalogue::openedTable(kRepricingLinesTable); }
int valueDecimals() { return static_cast<int>(documents::numberValue("A_ROU", 2)); }

// Reads back the letter runPriceEntryRegister stored; a value other than A or P, an empty one
// included, means None.
SaleMode saleMode() {
  const std::string mode = textValue("PCNALICZ");
  return mode == "A" ? SaleMode::Computed : mode == "P" ? SaleMode::Typed : SaleMode::None;
}
// Mode A alone does not start the computing: MEMNALICZ must be T as well.
bool computesSalePrice() { return saleMode() == SaleMode::Computed && textValue("MEMNALICZ") == "T"; }

RepricingLine currentLine() {
  table::Table* t = linesTable();
  if (t == nullptr || !t->valid()) return {};
  return catalogue::RecordMap<RepricingLine>(t->layout()).read(*t);
}

PriceEntryView viewOf(const RepricingLine& line) {
  PriceEntryView view{line, textValue("R_OPISEK"), documents::warehouseName(line.warehouse), {}, {}, {}};
  // The card store may change the current work area, so the area is saved before the store is
  // opened and given back on return. A product that is not found leaves the name and unit empty.
  const table::SavedAreaState kept(areas());
  cards::CardStore store(false);
  if (const auto product = store.findProduct(line.index)) {
    view.name = product->record.name;
    view.secondName = product->record.secondName;
    view.unit = product->record.unitOfMeasure;
  }
  return view;
}

// The line with the prices of the buffers.
RepricingLine lineOfBuffers() {
  // The rest of the line comes fresh from the record, so the same result serves for painting
  // unsaved prices and for writing them.
  RepricingLine line = currentLine();
  line.newPrice = buffer("R_CENA_NOWA").numOr(0);
  line.salePrice = buffer("R_CENASP").numOr(0);
  return line;
}

void paintLine(const RepricingLine& line) {
  if (console::Console* console = console::currentConsole())
    paintPriceEntry(*console, viewOf(line), saleMode(), valueDecimals());
}

void computeSalePrice() {
  // Works from the buffer, not the stored price, so R_CENA_NOWA must hold the new price first.
  // With no result R_CENASP keeps what it had.
  const std::optional<double> price = computedSellingPrice(buffer("R_CENA_NOWA").numOr(0), currentLine().index);
  if (price) buffer("R_CENASP") = Value(*price);
  else askUser(polish("Stopa marży co najmniej 100% - cena sprzedaży nie została naliczona"));
}

// PCUST: the buffers of the line in hand; a line without a selling price
// gets the computed one.
void prepareBuffers() {
  const RepricingLine line = currentLine();
  memvars().assign("R_CENA_NOWA", Value(line.newPrice));
  memvars().assign("R_CENASP", Value(line.salePrice));
  // A stored selling price is kept when the line is loaded; it is computed again once the new
  // price passes its check in readForm.
  if (line.salePrice == 0 && computesSalePrice()) computeSalePrice();
}

std::string pricePicture() {
  const std::string picture = textValue("MEMGR");
  return picture.empty() ? "@E 99999999999.99" : picture;
}

std::optional<std::string> notNegative(const Value& v) {
  if (v.numOr(0) < 0) return polish("Cena nie może być ujemna");
  return std::nullopt;
}

// PCWCZYT: the new price (FPC) and the selling price by the mode.
void readForm() {
  std::vector<stocktaking::PromptedField> fields{
      {at::kNewPriceRow, at::kValueCol, "", &buffer("R_CENA_NOWA"), pricePicture(),
       [](const Value& v) -> std::optional<std::string> {
         if (auto refusal = notNegative(v)) return refusal;
         // The limit is tested on the rounded value of the whole stock, not on the price: a price
         // of 20 for a stock of 3 is tested as 60.
         if (std::fabs(xbase::xround(v.numOr(0) * currentLine().stock, valueDecimals())) >= kLargestAmount)
           return polish("Nowa wartość większa niż 99,999,999,999,999.99");
         // The buffer is set before the next two steps because computeSalePrice and lineOfBuffers
         // read it rather than the value under check.
         buffer("R_CENA_NOWA") = v;
         if (computesSalePrice()) computeSalePrice();
         paintLine(lineOfBuffers());
         return std::nullopt;
       }}};
  if (saleMode() == SaleMode::Typed)
    fields.push_back({at::kSalePriceRow, at::kValueCol, "", &buffer("R_CENASP"), pricePicture(), notNegative});
  readPromptedFields(fields);
}

// PCZAPI: the prices into the locked line.
void writeLine() {
  table::Table* t = linesTable();
  if (t == nullptr) return;
  catalogue::RecordMap<RepricingLine>(t->layout()).write(*t, lineOfBuffers());
}

// PCSZUK: the line of a warehouse and index of the repricing.
void searchLine() {
  table::Table* t = linesTable();
  if (t == nullptr) return;
  // A reference to PC_SZMAG itself, so the warehouse typed stays as the proposal of the next
  // search, while the index starts blank.
  Value& warehouse = buffer("PC_SZMAG");
  Value index(std::string(20, ' '));
  if (!readPromptedFields({{20, 5, polish("Mag."), &warehouse, "@!",
                            [](const Value& v) -> std::optional<std::string> {
                              if (trimmed(v.strOr("")).empty()) return polish("Proszę podać numer magazynu");
                              return std::nullopt;
                            }},
                           {21, 5, polish("Indeks"), &index, "@!", nullptr}}))
    return;
  const std::uint32_t from = t->recno();
  // The key joins the repricing number, M, the warehouse and the index, in that sequence, and must
  // match the key of the order in use; runPriceEntryRegister selects order 1 before the register
  // starts.
  const bool found = t->seek(
      Value(textValue("NRREM") + "M" + cards::warehouseLimit(warehouse.strOr("")) + trimmed(index.strOr(""))), false, false);
  if (found) return;
  // A failed seek can leave the table off the line the user was on, so the old record is restored
  // before the message.
  t->goTo(from);
  askUser(polish("Brak pozycji"));
}

std::optional<SaleMode> askedSaleMode() {
  Value mode(std::string(textValue("MEMNALICZ") == "T" ? "A" : "N"));
  if (!stocktaking::readPromptedDialog(
          polish("Czy nową cenę sprzedaży w specyfikacji dostaw:;         naliczać automatycznie    (A);"
                 "         podawać przy aktualizacji (P)"),
          {{0, 0, polish("         nie naliczać              (N)  :"), &mode, "!",
            [](const Value& v) -> std::optional<std::string> {
              const std::string m(v.strOr(""));
              if (m == "A" || m == "P" || m == "N") return std::nullopt;
              return polish("Proszę podać A, P lub N");
            }}}))
    return std::nullopt;
  // SaleMode's values are the letters themselves, so the first character converts directly; the
  // check above lets through just A, P and N.
  return static_cast<SaleMode>(std::string(mode.strOr("N"))[0]);
}

}  // namespace

std::optional<double> computedSellingPrice(double newPrice, const std::string& index) {
  // The first letter picks the margin code, H the wholesale one and otherwise the retail one; N in
  // second place asks for a markup. HN thus takes wholesaleMargin as a markup, while an empty
  // value takes retailMargin without one. A missing product or rate counts as 0 percent.
  const std::string kind = textValue("MEMRODZM");
  const bool wholesale = !kind.empty() && kind[0] == 'H';
  const bool markup = kind.size() > 1 && kind[1] == 'N';
  double percent = 0;
  {
    const table::SavedAreaState kept(areas());
    cards::CardStore store(false);
    cards::RateCodes rates;
    if (const auto product = store.findProduct(index))
      percent = rates.percent(wholesale ? 'H' : 'D',
                              wholesale ? product->record.wholesaleMargin : product->record.retailMargin)
                    .value_or(0);
  }
  return sellingPrice(newPrice, percent, markup, documents::numberValue("MEMZAOK", 0));
}

void runPriceEntryRegister(console::Console& console) {
  // The privates declared below belong to this routine's frame, so it must stay open until the
  // register returns.
  const xbase::Routine routine("PCEWID");
  cards::finishStoppedUnits();
  const cards::PricePicturesKept pictures;
  const table::SavedAreaState kept(areas());
  catalogue::TableUse products(cards::kProductsTable, "");
  RepricingTables tables(false);
  if (!products || !tables.valid()) {
    askUser(polish("Nie otwarto zbiorów przeceny"));
    return;
  }
  // The table's state is saved before the goods filter is set, so the filter ends with this run.
  const stocktaking::KeptTableState keptProducts(*products);
  products->setFilter(kGoodsFilter);
  table::Table& lines = tables.lines().records().table();
  const auto noLines = [] { askUser(polish("NIE WYBRANE KARTOTEKI DO PRZECENY !!!")); };
  if (lines.recordCount() == 0) return noLines();
  const std::optional<stocktaking::NumberEntry> chosen =
      stocktaking::chosenNumber(console, tables.list(), polish("WYBIERZ PRZECENĘ"));
  if (!chosen) return;
  if (tables.linesOf(chosen->number).empty()) return noLines();
  const std::optional<SaleMode> mode = askedSaleMode();
  if (!mode) return;
  // The hooks read these values by name, so they must exist before runRegister; US_PC fills the
  // two price buffers.
  for (const char* name : {"R_CENA_NOWA", "R_CENASP"}) memvars().declarePrivate(name, Value());
  memvars().declarePrivate("A_ZB", Value("PC"));
  memvars().declarePrivate("AKC", Value("PM"));
  memvars().declarePrivate("NRREM", Value(chosen->number));
  memvars().declarePrivate("R_OPISEK", Value(chosen->description));
  memvars().declarePrivate("PCNALICZ", Value(std::string(1, static_cast<char>(*mode))));
  // Public and declared once, so the warehouse of the last search outlives the run.
  if (!memvars().exists("PC_SZMAG")) memvars().declarePublic("PC_SZMAG", Value(std::string(3, ' ')));
  areas().select(lines.area());
  lines.setOrder(1);
  screen::RegisterCall call = stocktaking::periodRowsCall(5, 5, "PM", "NRREM", "NR_REMAN==NRREM", "PC");
  call.helpCodes = cards::cardRegisterHelpTopics();
  screen::runRegister(console, call);
}

void registerPriceEntryFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  const auto nothing = [](Args&) { return Value(); };
  const auto search = [](Args&) {
    searchLine();
    return Value();
  };
  table.add("NAGPC", [](Args&) {
    if (console::Console* console = console::currentConsole()) paintPriceEntryFrame(*console, saleMode());
    return Value();
  }, Reach::Program);
  table.add("DS_PC", [](Args& a) {
    if (a[2].logicalOr(false) || documents::switchOn("WS_WYS")) paintLine(currentLine());
    return Value();
  }, Reach::Program);
  table.add("US_PC", [](Args&) {
    prepareBuffers();
    return Value();
  }, Reach::Program);
  table.add("GT_PC", [](Args&) {
    readForm();
    return Value();
  }, Reach::Program);
  // The form accepts 0 as a new price, so the refusal of an unfilled line is made here.
  table.add("SP_PC", [](Args&) {
    if (buffer("R_CENA_NOWA").numOr(0) != 0) return Value(true);
    askUser(polish("Proszę wypełnić pola"));
    return Value(false);
  }, Reach::Program);
  table.add("RP_PC", [](Args&) {
    writeLine();
    return Value();
  }, Reach::Program);
  table.add("KAS_PC", [](Args&) { return Value(false); }, Reach::Program);
  table.add("SZUKPC", search, Reach::Program);
  table.add("PCSZUK", search, Reach::Program);
  table.add("STR_PC", nothing, Reach::Program);
  table.add("GRUPPC", nothing, Reach::Program);
  table.add("PCEWID", [](Args&) {
    if (console::Console* console = console::currentConsole()) runPriceEntryRegister(*console);
    return Value();
  }, Reach::Program);
  // None becomes 0 here, so a caller cannot tell it from a computed price of 0.
  table.add("NALICZY", [](Args& a) {
    return Value(computedSellingPrice(a[0].numOr(0), std::string(a[1].strOr(""))).value_or(0));
  }, Reach::Program);
}

}  // namespace gm::repricing
