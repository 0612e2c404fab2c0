// The document register's tables: both sets under DO/DOP and OB/OBP by
// RODZ_DOK, the products kept to goods, and a table that cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/open_api.h"
#include "platform/table/work_areas.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/document_sets.h"

namespace gm::documents {
namespace {

using testing::DataSetBuilder;

TEST(DocumentSets, BothSetsOpenUnderTheAliasesOfTheBrowsedSet) {
  DataSetBuilder set;
  table::WorkAreas& areas = set.context().extension<table::WorkAreas>();
  ASSERT_TRUE(openDocumentTables("PZ", true));
  EXPECT_EQ(areas.areaOf("DO"), 78);
  EXPECT_EQ(areas.areaOf("DOP"), 79);
  EXPECT_EQ(areas.areaOf("OB"), 76);
  EXPECT_EQ(areas.areaOf("OBP"), 77);
  EXPECT_NE(catalogue::openedTable(73), nullptr) << "lots under valuation R";
  EXPECT_NE(catalogue::openedTable(71)->filterText().find("TOWAR"), std::string::npos);
  catalogue::closeAnyTables();

  set.parameter("RODZ_DOK", xbase::Value("O"));
  ASSERT_TRUE(openDocumentTables("PZ", true));
  EXPECT_EQ(areas.areaOf("DO"), 76);
  EXPECT_EQ(areas.areaOf("OBP"), 79);
}

TEST(DocumentSets, ATableThatCannotBeOpenedFailsTheOpen) {
  DataSetBuilder set;
  std::filesystem::remove(set.file("OBRP.DBF"));
  std::filesystem::create_directory(set.file("OBRP.DBF"));
  EXPECT_FALSE(openDocumentTables("PZ", true));
}

}  // namespace
}  // namespace gm::documents
