#include "library/customers/customer_tables.h"

#include <string_view>

#include "library/catalogue/suite_table_creation.h"
#include "library/customers/customer_record.h"

namespace gm::customers {
namespace {

struct BaseLayout {
  int table;
  std::string_view fields;
};

// The fields of the suite's customer tables the catalogue's minimum lists
// leave out, with the widths this module relies on (none for the tables
// whose lists are whole).
constexpr BaseLayout kBaseLayouts[] = {
    {kCustomersTable,
     "KLIENT C15, BRANZA C6, KOD_POCZ C10, ULICA C50, WOJEW C20, TFAX C20, ILREKL N4, NRDOMU C6, NRLOKALU C6, "
     "OPIS M10"},
    {kConversationsTable, "KLIENT C15, BRANZA C6, DATA D8, SKROT C40, SYMB C3, TRESC M10"},
    {kHistoryTable, "KLIENT C15, BRANZA C6, DATA D8, SKROT C40, SYMB C3, TRESC M10"},
    {kBranchesTable, "BRANZA C6, OPIS C40"},
    {kCustomerKindsTable, ""},
    {kCountriesTable, ""},
    {kPostalCodesTable, ""},
    {kCurrenciesTable, ""},
};

}  // namespace

CustomerTablesInUse::~CustomerTablesInUse() {
  while (!uses_.empty()) uses_.pop_back();
}

bool CustomerTablesInUse::open() {
  for (const int number : {kConversationsTable, kHistoryTable, kCustomerKindsTable, kCustomersTable, kBranchesTable,
                           kCountriesTable, kCurrenciesTable, kPostalCodesTable}) {
    uses_.push_back(std::make_unique<catalogue::TableUse>(number, ""));
    if (!*uses_.back()) return false;
  }
  return true;
}

bool createCustomerTables() {
  for (const BaseLayout& layout : kBaseLayouts)
    if (!catalogue::createSuiteTable(layout.table, layout.fields)) return false;
  return true;
}

}  // namespace gm::customers
