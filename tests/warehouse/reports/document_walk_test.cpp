// The walk over the document tables hands over the same positions with
// the same headers as the walk over records in memory, whatever the order
// of headers and positions in their files, and gives both tables back as
// they were.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "report_fixture_records.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/reports/document_walk.h"
#include "warehouse/reports/report_filter.h"

namespace gm::reports {
namespace {

using documents::DocumentHeader;
using documents::DocumentPosition;

using Visit = std::tuple<std::string, std::string, std::string, double>;  // key, contractor, index, quantity

std::vector<Visit> visits(const DocumentWalk& walk) {
  std::vector<Visit> all;
  walk([&](const DocumentHeader& header, const DocumentPosition& position) {
    all.emplace_back(header.key.text(), text_rule::trimmed(header.contractor), text_rule::trimmed(position.index),
                     position.quantity);
  });
  return all;
}

DocumentHeader header(const documents::DocumentKey& key, int day, const char* contractor) {
  DocumentHeader h;
  h.key = key;
  h.date = xbase::Date::fromYmd(2024, 3, day);
  h.contractor = contractor;
  return h;
}

table::Table& aliased(const char* alias) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  return *areas.table(areas.areaOf(alias));
}

TEST(DocumentWalk, TablesGiveWhatMemoryGivesInAnyFileOrder) {
  testing::DataSetBuilder set;
  set.parameter("RODZ_DOK", xbase::Value("O"));
  const auto pz = test::key("  1", "PZ", "+", "24/0000001");
  const auto wz = test::key("  1", "WZ", "-", "24/0000002");
  const auto rw = test::key("  2", "RW", "-", "24/0000003");
  const auto lost = test::key("  2", "RW", "-", "24/0000009");
  // the WZ falls outside the dates; the RW's header is written after its
  // first position; the PZ's positions lie apart; one position has no header
  const std::vector<DocumentHeader> headers{header(pz, 4, "Hurtownia"), header(wz, 20, "Klient"),
                                            header(rw, 6, "Wydzial")};
  std::vector<DocumentPosition> positions{
      test::position(pz, "AB01", 1, 5), test::position(rw, "CD01", 2, 3), test::position(wz, "AB02", 3, 5),
      test::position(pz, "AB02", 4, 5), test::position(lost, "AB01", 5, 5), test::position(rw, "AB01", 6, 3),
      test::position(pz, "CD01", 7, 5)};
  for (DocumentPosition& p : positions) p.date = xbase::Date::fromYmd(2024, 3, 4);
  const auto tables = documents::tablesOf(documents::DocumentSet::Approved);
  set.append(tables.headers, headers[0]);
  set.append(tables.positions, positions[0]);
  set.append(tables.positions, positions[1]);
  set.append(tables.headers, headers[1]);
  set.append(tables.headers, headers[2]);
  for (std::size_t i = 2; i < positions.size(); ++i) set.append(tables.positions, positions[i]);
  ASSERT_TRUE(documents::openDocumentTables("**", true));

  ReportFilter filter;
  filter.date = {xbase::Date::fromYmd(2024, 3, 1), xbase::Date::fromYmd(2024, 3, 10)};
  for (const ReportFilter& f : {ReportFilter{}, filter}) {
    const DocumentConditions conditions(f, "11");
    table::Table& headerTable = aliased("DO");
    table::Table& positionTable = aliased("DOP");
    positionTable.setOrder(1);
    positionTable.goTo(3);
    const std::vector<Visit> expected = visits(memoryWalk(headers, positions, conditions));
    EXPECT_EQ(visits(tableWalk(headerTable, positionTable, conditions)), expected);
    EXPECT_EQ(expected.size(), f.date.empty() ? 6u : 5u);
    EXPECT_EQ(positionTable.order(), 1);
    EXPECT_EQ(positionTable.recno(), 3u);
    EXPECT_EQ(headerTable.recno(), 1u);
  }
}

}  // namespace
}  // namespace gm::reports
