/*
 * Multiplies chosen price fields of the product table by one factor. recalculateInRegister leads
 * the run: rights, dialog, checks of the request, filter, count, confirmation and then the
 * writing. The request is a plain value passed from the dialog to recalculationFilter and
 * recalculatePriceLevels; the filter reads its VAT code and bounds from memvars instead, so their
 * frame must stay open while the filter is set. Table state and work area are saved before the
 * filter and restored on return.
 */
#include "warehouse/periods/repricing/price_level_recalculation.h"

#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/kept_table_state.h"
#include "warehouse/periods/stocktaking/period_form.h"

namespace gm::repricing {

namespace {

using catalogue::polish;
using stocktaking::askUser;
using xbase::Value;

// One position means the same level in both arrays, in the dialog's boxes and in
// LevelRecalculation::levels, so an entry must move in all of them together.
constexpr std::array<const char*, 5> kLevelFields = {"CENAZA", "CENAHB", "CENAH", "CENAD", "CENAM"};
constexpr std::array<const char*, 5> kLevelNames = {"MKCCENA1", "MKCCENA2", "MKCCENA3", "MKCCENA4", "MKCCENA6"};
constexpr const char* kGoodsFilter = "(FIELD->TOWAR=\"T\".OR.FIELD->TOWAR=\" \")";

xbase::MemvarStore& memvars() { return xbase::context().memvars; }
table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// A value the filter reads, the run's own (a private of its frame).
void bind(const char* name, Value value) { memvars().declarePrivate(name, std::move(value)); }

// Leaves the table at its end; recalculatePriceLevels starts from the first record again.
int admitted(table::Table& products) {
  int count = 0;
  for (products.first(); !products.eof(); products.next()) ++count;
  return count;
}

// The dialog; none on Esc.
std::optional<LevelRecalculation> typedRequest(console::Console& console) {
  std::array<Value, 5> ticked{Value(false), Value(false), Value(false), Value(false), Value(false)};
  Value from(std::string(20, ' ')), to(std::string(20, ' ')), mask(std::string(20, '?'));
  Value withVat(false), vat(std::string(2, ' ')), factor(1.0);
  // The dialog gets plain pointers, so the fields are owned here until it returns; they are bound
  // to the values above, which must live as long.
  std::vector<std::unique_ptr<screen::FormField>> owned;
  for (std::size_t level = 0; level < ticked.size(); ++level) {
    owned.push_back(screen::makeCheckBox(console::bindTo(ticked[level]), static_cast<int>(level), 0));
    owned.back()->description = " " + documents::textValue(kLevelNames[level]);
  }
  const auto text = [&owned](int row, int col, Value& value, const char* picture, const char* prompt) {
    owned.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, col, console::bindTo(value), "", picture)));
    owned.back()->prompt = polish(prompt);
  };
  text(6, 16, from, "@!", "Indeks     od   ");
  text(7, 16, to, "@!", "           do   ");
  text(8, 16, mask, "@!", "Maska na Indeks ");
  owned.push_back(screen::makeCheckBox(console::bindTo(withVat), 9, 0));
  owned.back()->description = polish(" z podatkiem VAT ");
  text(9, 22, vat, "@!", "");
  // The code can be entered only while the VAT box is ticked.
  owned.back()->when = [&withVat](screen::FormField&) { return withVat.logicalOr(false); };
  text(10, 16, factor, "999.99999", "Mnożnik:        ");
  std::vector<screen::FormField*> fields;
  for (const auto& f : owned) fields.push_back(f.get());
  if (screen::formDialog(console, polish("Przeliczenie ceny"), fields, {}) == 0) return std::nullopt;
  LevelRecalculation request;
  for (std::size_t level = 0; level < ticked.size(); ++level) request.levels[level] = ticked[level].logicalOr(false);
  request.from = catalogue::trimmed(from.strOr(""));
  request.to = catalogue::trimmed(to.strOr(""));
  request.mask = std::string(mask.strOr(""));
  // An unticked box drops a code typed earlier, and a ticked box with a blank code gives no VAT
  // condition either.
  if (withVat.logicalOr(false)) request.vatCode = catalogue::trimmed(vat.strOr(""));
  request.factor = factor.numOr(1);
  return request;
}

// SPRKPOD on the code typed, through the buffer it reads.
bool knownVatCode(const std::string& code) {
  // Without SPRKPOD there is nothing to check the code with, and it is accepted; so is an answer
  // that is not logical.
  if (xbase::functions().find("SPRKPOD") == nullptr) return true;
  const xbase::Routine routine("PRZELCEN");
  memvars().declarePrivate("R_K_VAT", Value(code));
  return xbase::functions().call("SPRKPOD", xbase::ValueList{Value("V"), Value(false), Value(0)}).logicalOr(true);
}

std::string changedNames(const LevelRecalculation& request) {
  std::string names;
  for (std::size_t level = 0; level < kLevelNames.size(); ++level)
    if (request.levels[level]) names += " " + catalogue::trimmed(documents::textValue(kLevelNames[level]));
  return names;
}

void recalculateInRegister() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const xbase::Routine routine("PRZELCEN");
  if (!stocktaking::userRights(1)) {
    askUser(polish(" Próba wejścia do funkcji przez osobę nieupoważnioną!!!"));
    return;
  }
  const std::optional<LevelRecalculation> request = typedRequest(*console);
  // Factor 1 would change no price, so it ends the run just as leaving the dialog does.
  if (!request || request->factor == 1) return;
  if (std::ranges::find(request->levels, true) == request->levels.end()) {
    askUser(polish("Nie wybrano żadnej ceny do przeliczenia"));
    return;
  }
  if (!request->vatCode.empty() && !knownVatCode(request->vatCode)) return;
  table::Table* products = catalogue::openedTable(cards::kProductsTable);
  if (products == nullptr) return;
  const table::SavedAreaState area(areas());
  areas().select(products->area());
  // Saved before the filter is set and, being declared after the area, restored before it.
  const stocktaking::KeptTableState kept(*products);
  if (const std::string filter = recalculationFilter(*request); !filter.empty()) products->setFilter(filter);
  const int count = admitted(*products);
  // An answer other than TAK stops the run before the first write.
  if (askUser(polish("Przeliczyć ceny w ") + std::to_string(count) + polish(" kartotekach ?"), {"TAK", "NIE"}) != 1)
    return;
  char changed[8];
  // Records that could not be locked are left out, so this may be below the count confirmed. The
  // width of 4 pads it: 12 prints as two blanks and 12.
  std::snprintf(changed, sizeof changed, "%4d", recalculatePriceLevels(*products, *request));
  askUser("Zmienione ceny:" + changedNames(*request) + "; w " + changed + polish(" kartotekach"));
}

}  // namespace

std::string recalculationFilter(const LevelRecalculation& request) {
  std::string conditions;
  if (xbase::functions().find("MASKFIL") != nullptr) {
    xbase::ValueList mask{Value(request.mask)};
    conditions += std::string(xbase::functions().call("MASKFIL", mask).strOr(""));
  }
  if (!request.vatCode.empty()) {
    bind("PC_VAT", Value(request.vatCode));
    conditions += ".and.trim(K_VAT)==PC_VAT";
  }
  if (!request.from.empty()) {
    bind("PC_SWW1", Value(request.from));
    conditions += ".and.SWW>=PC_SWW1";
  }
  if (!request.to.empty()) {
    bind("PC_SWW2", Value(request.to));
    conditions += ".and.SWW<=PC_SWW2";
  }
  // Conditions start with .and. because the goods filter goes in front; the text from MASKFIL must
  // do so too. If MASKFIL gives nothing and from is A1 alone, the result is the goods filter
  // followed by .and.SWW>=PC_SWW1, with PC_SWW1 holding A1.
  return conditions.empty() ? std::string() : kGoodsFilter + conditions;
}

int recalculatePriceLevels(table::Table& products, const LevelRecalculation& request) {
  std::vector<std::pair<int, int>> fields;  // field, decimals
  for (std::size_t level = 0; level < kLevelFields.size(); ++level) {
    const int field = products.layout().find(kLevelFields[level]);
    // A level whose field the table lacks is skipped; the decimals are kept for the rounding.
    if (request.levels[level] && field >= 0) fields.emplace_back(field, products.layout().field(field).decimals);
  }
  std::vector<std::uint32_t> admittedRecords;
  // Record numbers are collected before the first write, so a changed price cannot shift the walk
  // where the filter or order depends on it.
  for (products.first(); !products.eof(); products.next()) admittedRecords.push_back(products.recno());
  int changed = 0;
  for (const std::uint32_t recno : admittedRecords) {
    products.goTo(recno);
    if (!catalogue::lockCurrentRecord(false, true, true)) continue;
    if (console::Console* console = console::currentConsole())
      console->screen().write(console::Screen::kRows - 1, 1, products.field(products.layout().find("SWW")).strOr(""),
                              console->colors().standard);
    // Rounding follows the field: 9.99 with factor 1.1 is 10.989 and is stored as 10.99 at two
    // decimals.
    for (const auto& [field, decimals] : fields)
      products.setField(field, Value(xbase::xround(products.field(field).numOr(0) * request.factor, decimals)));
    // The change is flushed while the lock is still held, so whoever locks the record next finds
    // the new prices.
    products.flush();
    products.unlockRecord(recno);
    ++changed;
  }
  return changed;
}

void registerPriceLevelRecalculation(xbase::FunctionTable& table) {
  table.add("PRZELCEN", [](xbase::Args&) {
    recalculateInRegister();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::repricing
