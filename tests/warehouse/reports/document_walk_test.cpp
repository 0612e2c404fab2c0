// The walk over the document tables hands over the same positions with
// the same headers as the walk over records in memory, whatever the order
// of headers and positions in their files, and gives both tables back as
// they were; the walk that decodes only the turnover fields hands over what
// the walk over every field does, whichever condition is set.
#include <gtest/gtest.h>

#include <functional>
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

// Turns a walk into a plain list, so that two walks can be compared with ==, which also checks the
// order of the visits. The first test sets the table walk against the memory walk through this
// list; the second compares two table walks through turnoverVisits(). Both tests write their
// records and open the document tables before they fetch them by alias. Texts are trimmed here
// because character fields of a table are padded to their width, while the records in memory are
// not.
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

// The alias must belong to an open table, since the pointer is dereferenced without a test.
// Callers use it after openDocumentTables() has succeeded.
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
  // All positions get 4 March, even that of the WZ, whose header says 20 March. The date filter
  // can therefore drop the WZ only by the header's date.
  for (DocumentPosition& p : positions) p.date = xbase::Date::fromYmd(2024, 3, 4);
  const auto tables = documents::tablesOf(documents::DocumentSet::Approved);
  set.append(tables.headers, headers[0]);
  set.append(tables.positions, positions[0]);
  set.append(tables.positions, positions[1]);
  set.append(tables.headers, headers[1]);
  set.append(tables.headers, headers[2]);
  // The remaining positions follow in list order, since a table walk in another order would fail
  // the comparison even with the same set of positions.
  for (std::size_t i = 2; i < positions.size(); ++i) set.append(tables.positions, positions[i]);
  ASSERT_TRUE(documents::openDocumentTables("**", true));

  ReportFilter filter;
  filter.date = {xbase::Date::fromYmd(2024, 3, 1), xbase::Date::fromYmd(2024, 3, 10)};
  // The second filter covers 1 to 10 March. Running both over the same open tables also shows that
  // the first walk left them usable.
  for (const ReportFilter& f : {ReportFilter{}, filter}) {
    const DocumentConditions conditions(f, "11");
    table::Table& headerTable = aliased("DO");
    table::Table& positionTable = aliased("DOP");
    // An order and a record are chosen that a walk would hardly end on by chance, so that the
    // checks below can tell whether both were restored.
    positionTable.setOrder(1);
    positionTable.goTo(3);
    const std::vector<Visit> expected = visits(memoryWalk(headers, positions, conditions));
    EXPECT_EQ(visits(tableWalk(headerTable, positionTable, conditions)), expected);
    // Guards against two lists that agree because both lack something: of 7 positions, the one
    // without a header drops out and leaves 6, and the date filter removes the WZ's as well and
    // leaves 5.
    EXPECT_EQ(expected.size(), f.date.empty() ? 6u : 5u);
    EXPECT_EQ(positionTable.order(), 1);
    EXPECT_EQ(positionTable.recno(), 3u);
    // The test never moves the header table, so it must be back on record 1, where it stood before
    // the walk.
    EXPECT_EQ(headerTable.recno(), 1u);
  }
}

using TurnoverVisit = std::tuple<std::string, std::string, std::string, double, double>;  // key, date, index, quantity, price

// Takes only values the turnover walk promises to deliver. Other fields may legitimately differ
// between the two walks, so comparing them here would be wrong. Nothing is trimmed, because both
// sides read the same tables.
std::vector<TurnoverVisit> turnoverVisits(const DocumentWalk& walk) {
  std::vector<TurnoverVisit> all;
  walk([&](const DocumentHeader& header, const DocumentPosition& position) {
    all.emplace_back(header.key.text(), xbase::toDtos(position.date), position.index, position.quantity,
                     position.price);
  });
  return all;
}

TEST(DocumentWalk, TurnoverFieldsSelectWhatEveryFieldSelects) {
  testing::DataSetBuilder set;
  set.parameter("RODZ_DOK", xbase::Value("O"));
  const auto pz = test::key("  1", "PZ", "+", "24/0000001");
  const auto wz = test::key("  1", "WZ", "-", "24/0000002");
  // Only this header and the position below carry the fields the conditions ask about. A header
  // condition therefore passes both PZ positions, while a condition on a position field passes
  // one.
  DocumentHeader marked = header(pz, 4, "Hurtownia");
  marked.receiver = codepage::pl852("Odbiorca Łódź");
  marked.invoice = "F/1";
  marked.workOrder = "Z01";
  marked.remarks = "pilne";
  // Fractions, negative numbers and the zero price further down put the decoding of numbers to the
  // test along with the conditions.
  DocumentPosition detailed = test::position(pz, "AB01", 1.5, -2.25);
  detailed.validUntil = xbase::Date::fromYmd(2024, 5, 1);
  detailed.entryUnit = "kg";
  detailed.counterAccount = "300";
  detailed.classFourAccount = "401";
  detailed.operationKind = "Z";
  detailed.technicalCode = "S1";
  detailed.postedMonth = "2403";
  std::vector<DocumentPosition> positions{detailed, test::position(pz, "AB02", -3, 4.125),
                                          test::position(wz, "AB02", 7, 0)};
  for (DocumentPosition& p : positions) p.date = xbase::Date::fromYmd(2024, 3, 4);
  const auto tables = documents::tablesOf(documents::DocumentSet::Approved);
  set.append(tables.headers, marked);
  set.append(tables.headers, header(wz, 5, "Klient"));
  for (const DocumentPosition& p : positions) set.append(tables.positions, p);
  ASSERT_TRUE(documents::openDocumentTables("**", true));

  // Many of these conditions look at fields that are not part of the compared turnover values. The
  // short walk must still decode a field when a condition depends on it, or the position would be
  // judged by an empty value.
  const struct {
    const char* condition;
    std::function<void(ReportFilter&)> set;
    std::size_t passing;
  } cases[] = {
      {"none", [](ReportFilter&) {}, 3},
      {"index", [](ReportFilter& f) { f.index = {"AB02", "AB02"}; }, 2},
      {"contractor", [](ReportFilter& f) { f.contractor = {"Hurt", "Hurt"}; }, 2},
      {"contractor contains", [](ReportFilter& f) { f.contractorContains = "lie"; }, 1},
      {"contractor starts", [](ReportFilter& f) { f.contractorStarts = "Hur"; }, 2},
      {"receiver", [](ReportFilter& f) { f.receiverContains = codepage::pl852("Łódź"); }, 2},
      {"invoice", [](ReportFilter& f) { f.invoice = {"F/1", "F/1"}; }, 2},
      {"work order", [](ReportFilter& f) { f.workOrder = {"Z01", "Z01"}; }, 2},
      {"remarks", [](ReportFilter& f) { f.remarksContain = "pil"; }, 2},
      {"valid until", [](ReportFilter& f) { f.validUntil = {xbase::Date::fromYmd(2024, 4, 1), {}}; }, 1},
      {"entry unit", [](ReportFilter& f) { f.entryUnit = "kg"; }, 1},
      {"counter account", [](ReportFilter& f) { f.counterAccount = "300"; }, 1},
      {"class four account", [](ReportFilter& f) { f.classFourAccount = "401"; }, 1},
      {"operation kind", [](ReportFilter& f) { f.operationKind = "Z"; }, 1},
      {"sale kind", [](ReportFilter& f) { f.saleKind = "S1"; }, 1},
      {"posted month", [](ReportFilter& f) { f.postedMonth = "2403"; }, 1},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty filter, so the conditions do not add up and a failure points
    // to a single one.
    ReportFilter filter;
    c.set(filter);
    const DocumentConditions conditions(filter, "22");
    table::Table& headerTable = aliased("DO");
    table::Table& positionTable = aliased("DOP");
    // The full walk supplies the expected list, and the short walk over the same tables must
    // reproduce it in content and order.
    const std::vector<TurnoverVisit> every = turnoverVisits(tableWalk(headerTable, positionTable, conditions));
    EXPECT_EQ(turnoverVisits(tableWalk(headerTable, positionTable, conditions, WalkFields::Turnover)), every)
        << c.condition;
    // The fixed count keeps a case from passing merely because both walks select nothing, or
    // ignore the condition and select all three.
    EXPECT_EQ(every.size(), c.passing) << c.condition;
  }
}

}  // namespace
}  // namespace gm::reports
