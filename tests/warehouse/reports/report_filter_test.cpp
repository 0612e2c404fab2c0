// The filter of the document reports: a table of typed filters and the
// documents of the small data set each one selects; typed texts compared as
// values (a quote, a Polish letter, expression text), exact equal bounds,
// the access list and the per-report conditions.
#include <gtest/gtest.h>

#include "report_fixture_records.h"
#include "warehouse/reports/report_filter.h"

namespace gm::reports {
namespace {

using test::smallDocuments;

// The numbers (trimmed) of the documents whose header and some position pass.
std::string selected(const DocumentConditions& conditions) {
  // A header is tested before its positions, and the first position that passes is enough, so a
  // number appears once however many positions match. Dropping three characters removes the year,
  // leaving 0000002 of 24/0000002.
  std::string numbers;
  for (const auto& document : smallDocuments()) {
    if (!conditions.acceptsHeader(document.header)) continue;
    for (const auto& position : document.positions) {
      if (!conditions.acceptsPosition(position)) continue;
      numbers += (numbers.empty() ? "" : ",") + text_rule::trimmed(document.header.key.number).substr(3);
      break;
    }
  }
  return numbers;
}

// One line of the table: the name shown on failure, the filter, and the numbers expected from
// selected(), joined by commas, or an empty text when nothing passes.
struct FilterCase {
  const char* name;
  ReportFilter filter;
  const char* expected;
};

// Starts from an empty filter and lets the caller set single fields, so a case in the table states
// only the condition it is about.
ReportFilter with(auto&& change) {
  ReportFilter f;
  change(f);
  return f;
}

TEST(ReportFilter, SelectsTheDocumentsOfEachCondition) {
  // Bounds differ by field. Equal bounds on the number are exact, so "24/000000" finds nothing,
  // while as an upper bound alone it lets through the numbers that begin with it. Equal bounds on
  // the index work as a prefix: "AB" finds AB01 and AB02. A typed warehouse "1" is aligned to "
  // 1" before it is compared.
  const FilterCase cases[] = {
      {"nothing entered", {}, "0000001,0000002,0000003"},
      {"warehouse typed unaligned", with([](auto& f) { f.warehouse = {"1", "1"}; }), "0000001,0000002"},
      {"warehouse upper bound only", with([](auto& f) { f.warehouse.to = "  1"; }), "0000001,0000002"},
      {"kind", with([](auto& f) { f.kind = "WZ"; }), "0000002"},
      {"sign", with([](auto& f) { f.sign = "+"; }), "0000001"},
      {"number equal bounds are exact", with([](auto& f) { f.number = {"24/000000", "24/000000"}; }), ""},
      {"number equal bounds", with([](auto& f) { f.number = {"24/0000002", "24/0000002"}; }), "0000002"},
      {"number range", with([](auto& f) { f.number = {"24/0000002", "24/0000003"}; }), "0000002,0000003"},
      {"number prefix as upper bound", with([](auto& f) { f.number.to = "24/000000"; }), "0000001,0000002,0000003"},
      {"date range", with([](auto& f) { f.date = {xbase::Date::fromYmd(2024, 3, 5), {}}; }), "0000002,0000003"},
      {"contractor with a quote", with([](auto& f) { f.contractor = {"O'Brien", "O'Brien"}; }), "0000002"},
      {"contractor expression text", with([](auto& f) { f.contractor = {".or..t.", ".or..t."}; }), ""},
      {"contractor with a Polish letter", with([](auto& f) { f.contractorContains = codepage::pl852("Żuraw"); }),
       "0000001"},
      {"contractor beginning", with([](auto& f) { f.contractorStarts = "Hurt"; }), "0000001"},
      {"receiver contains", with([](auto& f) { f.receiverContains = codepage::pl852("Łódź"); }),
       "0000001,0000002,0000003"},
      {"index equal bounds by prefix", with([](auto& f) { f.index = {"AB", "AB"}; }), "0000001,0000002"},
      {"index range", with([](auto& f) { f.index = {"AB01", "AB99"}; }), "0000001,0000002"},
      {"index contains", with([](auto& f) { f.indexContains = "D0"; }), "0000003"},
      {"index mask", with([](auto& f) { f.indexMask = "??02"; }), "0000002"},
      {"index mask of only wildcards", with([](auto& f) { f.indexMask = std::string(20, '?'); }),
       "0000001,0000002,0000003"},
      {"index mask with expression text", with([](auto& f) { f.indexMask = "AB0?.or..t."; }), ""},
      {"index mask with a quote", with([](auto& f) { f.indexMask = "'B01"; }), ""},
      {"unit letter", with([](auto& f) { f.unit = "S"; }), ""},
  };
  for (const FilterCase& c : cases) {
    // The conditions are those of report 11, which adds none of its own to the small set: with
    // nothing entered, the three documents pass.
    const DocumentConditions conditions(c.filter, "11");
    EXPECT_EQ(selected(conditions), c.expected) << c.name;
  }
}

TEST(ReportFilter, TheMaskOnTheOrderNumberComparesCharacterByCharacter) {
  documents::DocumentHeader rw;
  rw.key = test::key("  1", "RW", "-", "1");
  // A question mark stands for one character of whatever value, and the rest must be equal.
  // Wildcards beyond the end of the order number do no harm, as the long mask on X01 shows, but
  // ordinary characters there do: "Z0?.or." does not match Z01.
  const struct {
    const char* mask;
    const char* order;
    bool accepted;
  } cases[] = {{"Z?1", "Z01", true},          {"Z?1", "Z11", true},     {"Z?1", "X01", false},
               {"??????????????", "X01", true}, {"Z'1", "Z'1", true},    {"Z'1", "Z01", false},
               {".or..t.", "Z01", false},       {"Z0?.or.", "Z01", false}};
  for (const auto& c : cases) {
    ReportFilter f;
    f.workOrderMask = c.mask;
    rw.workOrder = c.order;
    EXPECT_EQ(DocumentConditions(f, "91").acceptsHeader(rw), c.accepted) << c.mask << " " << c.order;
  }
}

TEST(ReportFilter, AccessListRestrictsEvenWithAnEmptyRange) {
  // The access check admits warehouse "  2" alone, which leaves the RW. No warehouse range is
  // entered, yet filtersHeaders() must be true, or a caller relying on it could skip the header
  // test.
  const DocumentConditions conditions({}, "C", [](std::string_view code) { return code == "  2"; });
  EXPECT_EQ(selected(conditions), "0000003");
  EXPECT_TRUE(conditions.filtersHeaders());
}

TEST(ReportFilter, NothingEnteredFiltersNothing) {
  const DocumentConditions conditions({}, "22");
  EXPECT_FALSE(conditions.filtersHeaders());
  EXPECT_FALSE(conditions.filtersPositions());
}

// The transfer goes to warehouse "  5", and report 12 compares the contractor bounds with that
// warehouse. The bound "5" is aligned first; the range 1 to 4 fails at its upper end, and 6 with
// an open end fails at the lower one.
TEST(ReportFilter, TransferContractorComparesTheCounterWarehouseWithBothBounds) {
  documents::DocumentHeader mm;
  mm.key = test::key("  1", "MM", " ", "24/0000009");
  mm.key.counterWarehouse = "  5";
  const auto accepts = [&](const char* from, const char* to) {
    ReportFilter f;
    f.contractor = {from, to};
    return DocumentConditions(f, "12").acceptsHeader(mm);
  };
  EXPECT_TRUE(accepts("5", "5"));
  EXPECT_TRUE(accepts("3", "7"));
  EXPECT_FALSE(accepts("1", "4"));
  EXPECT_FALSE(accepts("6", ""));
}

TEST(ReportFilter, ReportsOwnConditions) {
  documents::DocumentHeader pz;
  pz.key = test::key("  1", "PZ", "+", "1");
  documents::DocumentHeader rw = pz;
  rw.key.kind = "RW";
  // With an empty filter the report number alone decides: report 51 takes the PZ and refuses the
  // RW, while report 61 takes the RW.
  EXPECT_TRUE(DocumentConditions({}, "51").acceptsHeader(pz));
  EXPECT_FALSE(DocumentConditions({}, "51").acceptsHeader(rw));
  EXPECT_TRUE(DocumentConditions({}, "61").acceptsHeader(rw));

  documents::DocumentPosition clean = test::position(pz.key, "A", 1, 1);
  documents::DocumentPosition failed = clean;
  failed.errorLetter = "C";
  // Report 81 keeps a position only if it carries an error letter; the two positions differ in
  // nothing else.
  EXPECT_FALSE(DocumentConditions({}, "81").acceptsPosition(clean));
  EXPECT_TRUE(DocumentConditions({}, "81").acceptsPosition(failed));

  ReportFilter withoutPz;
  withoutPz.withoutPZ = true;
  // Both documents get an order number, so that in report 91 only their kind can tell them apart.
  pz.workOrder = "Z1";
  rw.workOrder = "Z1";
  EXPECT_FALSE(DocumentConditions(withoutPz, "91").acceptsHeader(pz));
  EXPECT_TRUE(DocumentConditions(withoutPz, "91").acceptsHeader(rw));
  // The same RW without an order number is refused by report 92.
  rw.workOrder.clear();
  EXPECT_FALSE(DocumentConditions(withoutPz, "92").acceptsHeader(rw));
}

}  // namespace
}  // namespace gm::reports
