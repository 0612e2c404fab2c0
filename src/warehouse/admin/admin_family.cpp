/*
 * Holds the hooks through which the code registers get their menu rules, special functions and
 * field lookups, and gathers the registration of the whole family. Most of the behaviour hangs on
 * session variables: the suffix in NT selects the menu rules and the special function, while a
 * form variable's name selects the lookup. A lookup opens a list over a table, takes the chosen
 * code and hands it to putInto, which updates both the variable and the field being edited. The
 * lists are run by EWIDTAB, which is given the suffix of the function that paints their rows.
 */
#include "warehouse/admin/admin_family.h"

#include <optional>
#include <span>
#include <string>

#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_code_fields.h"
#include "library/screen/form_reader.h"
#include "library/screen/register_protocol.h"
#include "platform/console/console.h"
#include "platform/console/screen.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/barcodes.h"
#include "warehouse/admin/cn_codes.h"
#include "warehouse/admin/dictionary_listings.h"
#include "warehouse/admin/code_table_group.h"
#include "warehouse/admin/code_table_reports.h"
#include "warehouse/admin/contact_persons.h"
#include "warehouse/admin/customer_check_logs.h"
#include "warehouse/admin/customer_notes.h"
#include "warehouse/admin/customer_projects.h"
#include "warehouse/admin/customer_code_tables.h"
#include "warehouse/admin/dictionary_register.h"
#include "warehouse/admin/goods_kinds.h"
#include "warehouse/admin/gtu_codes.h"
#include "warehouse/admin/month_warning.h"
#include "warehouse/admin/operation_kind_register.h"
#include "warehouse/admin/pkwiu_table.h"
#include "warehouse/admin/product_search.h"
#include "warehouse/admin/repair_functions.h"
#include "warehouse/admin/substitutes.h"
#include "warehouse/admin/table_maintenance.h"
#include "warehouse/admin/tax_codes.h"
#include "warehouse/admin/units_table.h"
#include "warehouse/admin/warehouse_register.h"
#include "warehouse/admin/warehouse_settings.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using xbase::Args;
using xbase::Value;
namespace entry = screen::entry;

// Group is hidden for every register, and Special or Print besides for certain suffixes. For
// KODYUE the label of the special entry is replaced in the array AM_K itself. Entries count from
// 1, hence the subtraction, and the size test keeps the write inside the array when the menu is
// shorter or missing.
void menuRules() {
  const std::string suffix = cards::textValue("NT");
  hideRegisterEntries({entry::Group});
  if (suffix == "SWWKU") hideRegisterEntries({entry::Special});
  if (suffix == "RTOW") hideRegisterEntries({entry::Print});
  if (suffix == "KLR" || suffix == "KRAJP") hideRegisterEntries({entry::Special});
  Value* labels = xbase::context().memvars.find("AM_K");
  if (suffix == "KODYUE" && labels != nullptr && labels->isArray() && labels->array().size() >= 10)
    labels->array()[entry::Special - 1] = Value("CN-zmiana");
}

// The value into the variable being edited and into its field on the form,
// shown at once (a key handler runs while the field waits for a key).
void putInto(const std::string& variable, const Value& value) {
  // The variable is set in any case. The form follows only when its active field is the one bound
  // to that name, so the call also works when no form is open.
  cards::setValue(variable, value);
  screen::FormField* field = screen::activeField();
  if (field == nullptr || field->get->name() != variable) return;
  field->get->setValue(value);
  if (field->get->hasFocus()) field->get->reset();
  if (console::Console* console = console::currentConsole())
    field->get->display(console->window(), console->colors());
}

// The VAT codes' list (TAB_KOP of class "V", which writes the chosen code
// into the variable), the field being edited showing it.
void pickVatCode(const std::string& variable) {
  // Without a registered TAB_KOP the lookup does nothing.
  if (xbase::functions().find("TAB_KOP") == nullptr) return;
  {
    // The inner block ends before the form is touched, so the caller's work area is back by the
    // time putInto redraws the field.
    const table::SavedAreaState area(cards::workAreas());
    xbase::functions().call("TAB_KOP", {Value("V")});
  }
  // TAB_KOP leaves its choice in the variable, so the value is read back from there. If it left
  // the variable alone, the same value is simply put in again.
  if (const Value* chosen = xbase::context().memvars.find(variable)) putInto(variable, *chosen);
}

// The voivodeships' list: the one chosen goes into the field.
void pickVoivodeship(const std::string& variable) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const std::string chosen = customers::chooseVoivodeship(*console);
  // The choice is padded to the present length of the variable, so the edited text does not
  // shrink. An empty choice leaves the variable as it was.
  if (!chosen.empty()) putInto(variable, Value(catalogue::padded(chosen, cards::textValue(variable).size())));
}

// The pick list of the code registers over the table of the alias, rows 9
// to 22, its rows painted by DS_<suffix>: the chosen record's field, with
// the screen and the work area as they were.
std::optional<std::string> pickFrom(const char* alias, const char* suffix, const std::string& heading,
                                    int searchLength, const char* taken) {
  // Both a console and an open table are needed; without them the result is the same as for a list
  // left without a choice.
  console::Console* console = console::currentConsole();
  table::Table* t = cards::tableOfAlias(alias);
  if (console == nullptr || t == nullptr) return std::nullopt;
  // Both guards are made before the other area is selected, so each return below gives back the
  // screen and the area.
  const console::ScreenRegionGuard screenBack(console->screen(), console::Screen::kFull);
  const table::SavedAreaState area(cards::workAreas());
  cards::workAreas().select(t->area());
  // The list takes rows 9 to 22 and columns 1 to 78.
  const Value chosen = xbase::functions().call(
      "EWIDTAB", {Value(9), Value(1), Value(22), Value(78), Value(), Value(""), Value(suffix), Value(), Value(0),
                  Value(true), Value(heading), Value(false), Value(true), Value(searchLength), Value(1), Value(1)});
  // Only the number 1 means that a record was chosen; NIL or any other kind falls back to 0 and
  // counts as no choice.
  if (chosen.numOr(0) != 1) return std::nullopt;
  // The field is read before the guards end, while the table still stands on the chosen record.
  return cards::fieldText(*t, taken);
}

// Enter in a pick list puts the chosen code into the variable being edited.
void pickInto(const std::string& variable, const char* alias, const char* suffix, const std::string& heading,
              int searchLength, const char* taken) {
  // Without a choice neither the variable nor the field is touched.
  if (const std::optional<std::string> code = pickFrom(alias, suffix, heading, searchLength, taken))
    putInto(variable, Value(*code));
}

void pickProduct(const std::string& variable) {
  // The heading leaves room for two leading blanks and the index. With a width of 20 it is padded
  // to 22 characters, and after one more blank "Nazwa" starts at offset 23. The same width is the
  // search length.
  const int width = cards::intValue("DL_S", 20);
  pickInto(variable, "KC", "SWWK", catalogue::padded("  Indeks", static_cast<std::size_t>(width + 2)) + " Nazwa", width,
           "SWW");
}

void pickPkwiu() {
  table::Table* codes = cards::tableOfAlias("SWWKU");
  if (codes == nullptr) return;
  // The width comes from the table's own layout, so the heading and the search length follow the
  // field when it is changed.
  const int width = codes->layout().field(codes->layout().find("SWW_KU")).width;
  pickInto("R_SWWKU", "SWWKU", "SWWKU", catalogue::padded("   PKWiU", static_cast<std::size_t>(width + 2)) + " Opis",
           width, "SWW_KU");
  // The table is put on order 1 whether or not a code was chosen, whatever order the list left
  // behind.
  codes->setOrder(1);
}

}  // namespace

void registerAdminFamilyFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("STARTEWI_A", [](Args&) {
    menuRules();
    return Value();
  }, Reach::Program);
  table.add("FUNSPEC_A", [](Args&) {
    // NT names the register whose special function was asked for. KD and KODP are handled here and
    // return at once; the rest go through the name chosen below.
    const std::string suffix = cards::textValue("NT");
    if (suffix == "KD") {
      warehouseSpecialFunctions();
      return Value();
    }
    if (suffix == "KODP") {
      takePostalCodesOfCustomers();
      // the list shown again with what was taken
      if (table::Table* codes = cards::tableOfAlias("KODP"); codes != nullptr && !codes->valid()) codes->first();
      // Called once the table stands on a record again: after the codes were taken it may have
      // been left on none, and then it goes to the first.
      xbase::functions().call("ODTW_STR", xbase::ValueList{});
      return Value();
    }
    // A suffix outside these three gives a null name and the hook does nothing. KRESIMP is the
    // barcode import registered by registerBarcodeFunctions.
    const char* function = suffix == "KODYUE" ? "ZMIANAKODU" : suffix == "RTOW" ? "KODYT" : suffix == "KKRES" ? "KRESIMP" : nullptr;
    if (function != nullptr) xbase::functions().call(function, xbase::ValueList{});
    return Value();
  }, Reach::Program);
  // The family's session start: nothing to declare.
  table.add("GMSTART_A", [](Args&) { return Value(); }, Reach::Program);
  table.add("TABKLAW_A", [](Args& a) {
    // The third argument names the variable being edited. It is brought to upper case for the
    // comparisons below, and one that is not a text becomes an empty name, which matches no
    // lookup.
    const std::string variable = xbase::upperName(std::string(a[2].strOr("")));
    // The two ends of a listing's range, SWW_OD and SWW_DO, use the same product list as the index
    // field itself.
    if (variable == "R_SWW" || variable == "SWW_OD" || variable == "SWW_DO") pickProduct(variable);
    else if (variable == "R_SWWKU") pickPkwiu();
    else if (variable == "R_K_VAT") pickVatCode(variable);
    else if (variable == "R_WOJEW") pickVoivodeship(variable);
    return Value();
  }, Reach::Program);
  // Row of the product pick list: index and name.
  table.add("DS_SWWK", [](Args& a) {
    table::Table* products = cards::tableOfAlias("KC");
    console::Console* console = console::currentConsole();
    if (products == nullptr || console == nullptr) return Value();
    const std::string line = cards::fieldText(*products, "SWW") + " " + cards::fieldText(*products, "NAZWA");
    // Padding and then cutting makes the line exactly 76 characters, columns 2 to 77. A shorter
    // name thus wipes what the row showed before, and a longer one stays inside the list's right
    // edge at 78.
    console->screen().write(static_cast<int>(a[0].numOr(0)), 2, catalogue::padded(line, 76).substr(0, 76),
                            console->colors().standard);
    return Value();
  }, Reach::Program);
}

// The single entry point of the family: it fills one table with the functions of every group, the
// hooks above among them. A new group of code tables gets its call here.
void registerAdminFunctions(xbase::FunctionTable& table) {
  registerDictionaryCheckFunctions(table);
  registerBarcodeFunctions(table);
  registerSubstituteFunctions(table);
  registerPkwiuFunctions(table);
  registerCnCodeFunctions(table);
  registerDictionaryListingFunctions(table);
  registerGoodsKindFunctions(table);
  registerCustomerCodeTableFunctions(table);
  registerContactPersonFunctions(table);
  registerCustomerNoteFunctions(table);
  registerCustomerProjectFunctions(table);
  registerCustomerCheckLogFunctions(table);
  registerTaxCodeFunctions(table);
  registerUnitFunctions(table);
  registerGtuFunctions(table);
  registerProductSearchFunctions(table);
  registerMonthWarningFunctions(table);
  registerWarehouseRegisterFunctions(table);
  registerWarehouseSettingFunctions(table);
  registerOperationKindFunctions(table);
  registerCodeTableReportFunctions(table);
  registerCodeTableGroupFunctions(table);
  registerAdminFamilyFunctions(table);
  registerRepairFunctions(table);
  registerTableMaintenanceFunctions(table);
}

}  // namespace gm::admin
