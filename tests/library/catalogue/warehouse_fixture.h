// The fixture of the warehouse and suite descriptor tests: the catalogue
// fixture with the key functions and both families of sections plugged in,
// every directory class of the warehouse module pointing at "\DATA\" (the
// archive class at "\DATA\AR\", since it holds tables of the same names),
// and helpers that write a table straight through the table layer and read
// it back.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/program_functions.h"
#include "catalogue_fixture.h"
#include "library/catalogue/key_functions.h"
#include "library/catalogue/suite_tables.h"
#include "library/catalogue/warehouse_tables.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue::testing {

class WarehouseTablesTest : public CatalogueTest {
 protected:
  WarehouseTablesTest() {
    app::registerProgramFunctions();
    registerWarehouseSections(catalogueState());
    registerSuiteSections(catalogueState());
    for (const char* dataClass : {"00_MAG", "05_BA1", "05_BA2", "05_DO1", "08_KJO", "08_KPR", "08_KOP", "04_BA0",
                                  "00_ZA2", "03_BA1", "03_BA4", "06_BA6"})
      catalogueState().classDirectories.set(dataClass, "\\DATA\\");
    catalogueState().classDirectories.set("09_MAG", "\\DATA\\AR\\");
    std::filesystem::create_directory(root_.file("DATA/AR"));
    context_.memvars.declarePublic("DIRKS", xbase::Value("\\DATA\\"));
  }

  // Creates the table `file` under \DATA\ with the rows given in field order.
  void makeTable(const std::string& file, const table::FieldList& fields,
                 const std::vector<std::vector<xbase::Value>>& rows) {
    table::WorkAreas::createTable(dataFile(file), fields);
    table::AreaSelection in(areas(), 400);
    ASSERT_TRUE(areas().use({dataFile(file), "MAKE", true, false}));
    table::Table& t = areas().requireCurrent();
    for (const auto& values : rows) {
      t.appendBlank();
      for (std::size_t i = 0; i < values.size(); ++i) t.setField(static_cast<int>(i), values[i]);
    }
    areas().close(400);
  }

  // The values of a field in every record of the table open in `area`, in
  // record-number order.
  std::vector<xbase::Value> column(int area, std::string_view field) {
    table::Table& t = *areas().table(area);
    const int index = t.layout().find(field);
    std::vector<xbase::Value> values;
    for (std::uint32_t recno = 1; recno <= t.recordCount(); ++recno) {
      t.goTo(recno);
      values.push_back(index < 0 ? xbase::Value() : t.field(index));
    }
    return values;
  }

  const table::FieldDef* fieldOf(int area, std::string_view name) {
    table::Table* t = areas().table(area);
    const int index = t ? t->layout().find(name) : -1;
    return index < 0 ? nullptr : &t->layout().field(index);
  }
};

}  // namespace gm::catalogue::testing
