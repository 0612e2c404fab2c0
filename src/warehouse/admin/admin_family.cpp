#include "warehouse/admin/admin_family.h"

#include <span>

#include "library/screen/form_reader.h"
#include "library/screen/register_protocol.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/barcodes.h"
#include "warehouse/admin/cn_codes.h"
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

// A lookup by name on the value of the variable being edited.
void lookUpInto(const std::string& variable, const char* function, xbase::ValueList args) {
  Value* value = xbase::context().memvars.find(variable);
  if (value == nullptr || xbase::functions().find(function) == nullptr) return;
  xbase::ValueList call{*value};
  for (Value& v : args) call.push_back(std::move(v));
  const table::SavedAreaState area(cards::workAreas());
  xbase::functions().call(function, std::span<Value>(call));
  cards::setValue(variable, call[0]);
  if (screen::FormField* field = screen::activeField(); field != nullptr && field->get->name() == variable) {
    field->get->setValue(call[0]);
    if (field->get->hasFocus()) field->get->reset();
  }
}

}  // namespace

void registerAdminFamilyFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("STARTEWI_A", [](Args&) {
    menuRules();
    return Value();
  }, Reach::Program);
  table.add("FUNSPEC_A", [](Args&) {
    const std::string suffix = cards::textValue("NT");
    if (suffix == "KD") {
      warehouseSpecialFunctions();
      return Value();
    }
    if (suffix == "KODP") {
      takePostalCodesOfCustomers();
      return Value();
    }
    const char* function = suffix == "KODYUE" ? "ZMIANAKODU" : suffix == "RTOW" ? "KODYT" : suffix == "KKRES" ? "KRESIMP" : nullptr;
    if (function != nullptr) xbase::functions().call(function, xbase::ValueList{});
    return Value();
  }, Reach::Program);
  // The family's session start: nothing to declare.
  table.add("GMSTART_A", [](Args&) { return Value(); }, Reach::Program);
  table.add("TABKLAW_A", [](Args& a) {
    const std::string variable = xbase::upperName(std::string(a[2].strOr("")));
    if (variable == "R_SWW" || variable == "SWW_OD" || variable == "SWW_DO") lookUpInto(variable, "PODPKC", {});
    else if (variable == "R_K_VAT") lookUpInto(variable, "TAB_KOP", {});
    return Value();
  }, Reach::Program);
}

void registerAdminFunctions(xbase::FunctionTable& table) {
  registerDictionaryCheckFunctions(table);
  registerBarcodeFunctions(table);
  registerSubstituteFunctions(table);
  registerPkwiuFunctions(table);
  registerCnCodeFunctions(table);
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
