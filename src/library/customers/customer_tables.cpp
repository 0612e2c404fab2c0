#include "library/customers/customer_tables.h"

#include <string_view>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/table_pattern_text.h"
#include "library/customers/customer_record.h"
#include "platform/table/area_scope.h"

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

bool exists(int number) { return static_cast<bool>(catalogue::TableUse(number, "E")); }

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
  for (const BaseLayout& layout : kBaseLayouts) {
    if (exists(layout.table)) continue;
    std::optional<catalogue::TableDescriptor> descriptor = catalogue::findTable(layout.table);
    if (!descriptor) return false;
    std::vector<catalogue::FieldPattern> fields = catalogue::fieldsFromText(layout.fields);
    fields.insert(fields.end(), descriptor->fields.begin(), descriptor->fields.end());
    descriptor->fields = std::move(fields);
    const table::SavedAreaState areas(xbase::context().extension<table::WorkAreas>());
    if (!catalogue::dbfOpen(catalogue::prepare(*descriptor), "APEC")) return false;
  }
  return true;
}

}  // namespace gm::customers
