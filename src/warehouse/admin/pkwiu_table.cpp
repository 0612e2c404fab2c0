/*
 * Keeps the table of PKWiU codes on the shared register engine. runPkwiuTable opens the tables,
 * declares the edit buffers and starts the engine, which paints, edits, saves and searches through
 * the hooks registered here. The width of the code is read from the table's layout, and the row,
 * the form and the heading derive their columns from it. These three have to change together.
 */
#include "warehouse/admin/pkwiu_table.h"

#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/field_checks.h"
#include "library/screen/search_dialog.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/admin/dictionary_register.h"
#include "warehouse/admin/tax_codes.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using cards::textValue;
using xbase::Value;

constexpr int kPkwiuTable = 54;
constexpr const char* kSuffix = "SWWKU";

// Requires the table to be open under this alias, as it is while runPkwiuTable holds it.
table::Table& pkwiuTable() { return *cards::tableOfAlias("SWWKU"); }

int codeWidth() {
  table::Table& t = pkwiuTable();
  return t.layout().field(t.layout().find("SWW_KU")).width;
}

void paint(int row) {
  table::Table& t = pkwiuTable();
  const std::string vat = cards::fieldText(t, "K_VAT");
  // A VAT code without a known rate is shown with rate 0. The rate is looked up for each painted
  // row and is not a field that write saves.
  const double rate = taxCodeRate('V', vat).value_or(0);
  // With a 14-character code the row starts at column 3, the description at 18 and the VAT code at
  // 59, the same places where the form puts its fields.
  writeAt(row, 3, cards::fieldText(t, "SWW_KU") + " " + catalogue::padded(cards::fieldText(t, "OPIS"), 40) + " " + vat +
                      "  " + xbase::transform(Value(rate), "@E 9999.9").value_or(""));
}

void prepare(bool adding) {
  table::Table& t = pkwiuTable();
  cards::setValue("R_SWWKU", Value(adding ? cards::paddedTo(t, "SWW_KU", "") : cards::fieldText(t, "SWW_KU")));
  cards::setValue("R_OPIS", Value(adding ? cards::paddedTo(t, "OPIS", "") : cards::fieldText(t, "OPIS")));
  // Two blanks match the two-character picture of the VAT field in the form.
  cards::setValue("R_K_VAT", Value(adding ? std::string("  ") : cards::fieldText(t, "K_VAT")));
  cards::setValue("R_STOPAV", Value(0));
}

void form(int row, bool adding) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  cards::setValue("DL_SWWKU", Value(codeWidth()));
  cards::CardForm fields;
  // The test for an empty code comes first, so the search for a duplicate does not run on a blank
  // key. The adding flag tells uniqueKey whether the record being edited is a new one.
  fields.field(row, 3, "R_SWWKU", "", [console, adding] {
    return screen::checkFilled(*console, *cards::sessionValue("R_SWWKU")) &&
           uniqueKey(pkwiuTable(), 1, textValue("R_SWWKU"), adding);
  });
  fields.field(row, 4 + codeWidth(), "R_OPIS", "@S40");
  fields.field(row, 45 + codeWidth(), "R_K_VAT", "!!", [row] {
    // SPRKPOD is called by name through the function table; a result that is not logical refuses
    // the field.
    return xbase::functions().call("SPRKPOD", {Value("V"), Value(false), Value(row)}).logicalOr(false);
  });
  fields.read(*console);
}

void write(bool) {
  table::Table& t = pkwiuTable();
  for (const auto& [field, buffer] : {std::pair{"SWW_KU", "R_SWWKU"}, {"OPIS", "R_OPIS"}, {"K_VAT", "R_K_VAT"}})
    t.setField(t.layout().find(field), Value(cards::paddedTo(t, field, textValue(buffer))));
}

void search() { searchCodes({"SWWKU", "SWW_KU", "PKWiU", "@!", codeWidth(), "PKWiU:", "Opis: ", 30, "OPIS"}); }

}  // namespace

void runPkwiuTable() {
  console::Console* console = console::currentConsole();
  // All three tables must open, or the register does not start. They stay in use until this
  // function returns, while the hooks work.
  catalogue::TableUse codes(kPkwiuTable, ""), products(cards::kProductsTable, ""), rates(cards::kRateCodesTable, "");
  if (console == nullptr || !codes || !products || !rates) return;
  const xbase::Routine routine("FSWW_KU");
  xbase::context().memvars.declarePrivate("CZY_EKR", Value(true));
  for (const char* name : {"R_SWWKU", "R_OPIS", "R_K_VAT", "R_STOPAV"}) xbase::context().memvars.declarePrivate(name);
  // The area is selected, ordered by code and placed on its first record before the engine takes
  // over.
  cards::workAreas().select(codes->area());
  codes->setOrder(1);
  codes->first();
  DictionaryScreen screen;
  screen.suffix = kSuffix;
  screen.title = "TABELA PKWiU";
  // The code's width plus 42 puts the last caption over the VAT code: one blank, 40 characters of
  // description and one blank.
  screen.heading = catalogue::padded("PKWiU", static_cast<std::size_t>(codeWidth())) + catalogue::padded(" Opis", 42) +
           "Kod %VAT";
  runDictionaryRegister(*console, screen);
}

void registerPkwiuFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  registerDictionaryHooks(table, kSuffix, {paint, prepare, form, write, {}, search});
  table.add("FSWW_KU", [](Args&) {
    runPkwiuTable();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::admin
