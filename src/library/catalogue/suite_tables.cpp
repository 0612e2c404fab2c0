/*
 * Connects the suite's table groups to the catalogue state. Each section is a function from a
 * table number to a descriptor: it asks the group's full-descriptor function first, if there is
 * one, and then the one-row list. suiteTable is the shared builder that the full-descriptor
 * functions call, and it adds the directory belonging to the group.
 */
#include "library/catalogue/suite_tables.h"

#include <functional>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/suite_tables_builder.h"

namespace gm::catalogue {
namespace {

// The default directory of each module group: used only when a table has
// neither a class nor a directory variable.
const char* defaultDirectoryOf(SuiteGroup group) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a new group; the return after the switch covers values outside the enumeration.
  switch (group) {
    case SuiteGroup::Customers: return "\\QD\\KL\\";
    case SuiteGroup::Invoicing: return "\\QD\\FA\\";
    case SuiteGroup::Contracts: return "\\QD\\UM\\";
    case SuiteGroup::Payments: return "\\QD\\ZA\\";
    case SuiteGroup::Finance: return "\\QD\\FK\\";
    case SuiteGroup::Personnel: return "\\QD\\KP\\";
    case SuiteGroup::PriceLists: return "\\QD\\CE\\";
    case SuiteGroup::Corrections: return "\\QD\\KO\\";
    case SuiteGroup::Production: return "\\QD\\PR\\";
    case SuiteGroup::RevenueBook: return "\\QD\\KPR\\";
    case SuiteGroup::Mileage: return "\\QD\\EPP\\";
    case SuiteGroup::FixedAssets: return "\\QD\\ST\\";
    case SuiteGroup::EquipmentBook: return "\\QD\\KSI\\";
  }
  return "\\QD\\";
}

using FullTables = std::function<std::optional<TableDescriptor>(int)>;

Section section(SuiteGroup group, FullTables full = {}) {
  // Both values are captured by copy because the returned function outlives this call. An empty
  // `full` tests false, which leaves a group with its one-row list only.
  return [group, full](int number) -> std::optional<TableDescriptor> {
    if (full)
      if (auto described = full(number)) return described;
    return listedTable(group, number);
  };
}

}  // namespace

// The directory variable is left unset; a caller that needs one assigns it to the result, as
// tables 36, 40 and 259 do. Without a data class the default directory is what remains.
TableDescriptor suiteTable(SuiteFile file, std::vector<IndexEntry> indexes, std::vector<FieldPattern> fields) {
  TableDescriptor d;
  d.number = file.number;
  d.alias = std::move(file.alias);
  d.defaultDirectory = defaultDirectoryOf(file.group);
  d.file = std::move(file.file);
  d.dataClass = std::move(file.dataClass);
  d.indexes = std::move(indexes);
  d.fields = std::move(fields);
  return d;
}

// The section names are lookup keys and must match the ones the catalogue asks for. The groups
// from price lists onward pass no function, so their numbers are answered by listedTable alone.
void registerSuiteSections(CatalogueState& state) {
  state.setSection("QK_KLIENCI", section(SuiteGroup::Customers, customerTable));
  state.setSection("QK_FAKTURY", section(SuiteGroup::Invoicing, invoicingTable));
  state.setSection("QK_UMOWY", section(SuiteGroup::Contracts, contractTable));
  state.setSection("QK_ZAPLATY", section(SuiteGroup::Payments, paymentTable));
  state.setSection("QK_FINANSE", section(SuiteGroup::Finance, financeTable));
  state.setSection("QK_KADPLA", section(SuiteGroup::Personnel, personnelTable));
  state.setSection("QK_CENNIK", section(SuiteGroup::PriceLists));
  state.setSection("QK_KOREKTY", section(SuiteGroup::Corrections));
  state.setSection("QK_PRODUKCJA", section(SuiteGroup::Production));
  state.setSection("QK_KPR", section(SuiteGroup::RevenueBook));
  state.setSection("QK_EPP", section(SuiteGroup::Mileage));
  state.setSection("QK_ST", section(SuiteGroup::FixedAssets));
  state.setSection("QK_KSI", section(SuiteGroup::EquipmentBook));
}

}  // namespace gm::catalogue
