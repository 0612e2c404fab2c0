// The report currency: the pictures in force during a report and put back
// after it, the date of a position's conversion, and the walk with its
// prices converted from the home currency of each document's date.
#include <gtest/gtest.h>

#include "report_fixture_records.h"
#include "platform/xbase/context.h"
#include "warehouse/reports/report_currency.h"

namespace gm::reports {
namespace {

using xbase::Value;

// Runs on a context of its own with the variables the currency switch reads and changes. The scope
// is declared after the context and so is destroyed before it.
class ReportCurrency : public ::testing::Test {
 protected:
  ReportCurrency() {
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, Value>>{
             {"MEMGR", Value("99999.99")},      {"MEMGRN", Value("9,999,999.9999")}, {"ZAPMEMGR", Value("999.9")},
             {"MEMWAR1", Value("9999999.99")}, {"MEMWAR1N", Value("99,999.99")},    {"DL_C", Value(8)},
             {"DL_W1", Value(10)},             {"MKCWAL0", Value("ZLN")},           {"WALWYDR", Value("ZLN")}})
      context.memvars.declarePublic(name, value);
  }
  void currencies(const char* cards, const char* report) {
    context.memvars.assign("MKCWAL0", Value(cards));
    context.memvars.assign("WALWYDR", Value(report));
  }
  // Both readers dereference what find returns, so they serve only names that the constructor has
  // declared.
  std::string text(const char* name) { return context.memvars.find(name)->str(); }
  double number(const char* name) { return context.memvars.find(name)->num(); }

  xbase::Context context;
  xbase::ContextScope scope{context};
};

TEST_F(ReportCurrency, PicturesDuringAReportAndAfterIt) {
  // The picture follows the pair of currencies: ZLS cards in a ZLN report take the value of
  // MEMGRN, ZLN cards in a ZLS report that of ZAPMEMGR, and equal currencies leave MEMGR alone.
  // The width is the length of the picture, so "9,999,999.9999" gives 14 and "999.9" gives 5.
  const struct {
    const char* cards;
    const char* report;
    const char* price;  // MEMGR during the report
    double width;       // DL_C during the report
  } cases[] = {{"ZLS", "ZLN", "9,999,999.9999", 14}, {"ZLN", "ZLS", "999.9", 5}, {"ZLN", "ZLN", "99999.99", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cards) + " " + c.report);
    currencies(c.cards, c.report);
    switchToReportCurrency();
    EXPECT_EQ(text("MEMGR"), c.price);
    EXPECT_EQ(number("DL_C"), c.width);
    switchBackFromReportCurrency();
    // The values of the constructor must be back after each case, as the next case starts from
    // them.
    EXPECT_EQ(text("MEMGR"), "99999.99");
    EXPECT_EQ(number("DL_C"), 8);
    EXPECT_EQ(text("MEMWAR1"), "9999999.99");
    EXPECT_EQ(number("DL_W1"), 10);
  }
}

TEST_F(ReportCurrency, ConversionDateOfAPosition) {
  documents::DocumentHeader header;
  header.date = xbase::Date::fromYmd(2024, 3, 5);
  documents::DocumentPosition position;
  position.date = xbase::Date::fromYmd(2024, 3, 9);
  // An approved position converts at the 28th of its posted month, with 94 read as 1994 and 24 as
  // 2024. Without approval the posted month is ignored and the header's date counts, or the
  // position's own when the header has none.
  const struct {
    const char* posted;
    bool approved;
    bool headerDated;
    xbase::Date expected;
  } cases[] = {{"2403", true, true, xbase::Date::fromYmd(2024, 3, 28)},
               {"2413", true, true, xbase::Date::fromYmd(2024, 12, 28)},
               {"9412", true, true, xbase::Date::fromYmd(1994, 12, 28)},
               {"2403", false, true, header.date},
               {"", false, false, position.date}};
  for (const auto& c : cases) {
    position.postedMonth = c.posted;
    documents::DocumentHeader h = header;
    if (!c.headerDated) h.date = {};
    EXPECT_EQ(xbase::toDtos(conversionDate(h, position, c.approved)), xbase::toDtos(c.expected)) << c.posted;
  }
}

TEST_F(ReportCurrency, PricesConvertedFromTheHomeCurrencyOfTheDocumentsDate) {
  const documents::DocumentKey old = test::key("  1", "PZ", "+", "94/1"), recent = test::key("  1", "PZ", "+", "24/1");
  documents::DocumentHeader before, after;
  before.key = old;
  before.date = xbase::Date::fromYmd(1994, 6, 1);
  after.key = recent;
  after.date = xbase::Date::fromYmd(2024, 6, 1);
  std::vector<documents::DocumentPosition> positions{test::position(old, "AB01", 2, 30000, 50000),
                                                     test::position(recent, "AB01", 2, 3, 5)};
  positions[0].discountAmount = 10000;
  std::vector<std::string> asked;
  // Records each question and knows one rate only; the record shows afterwards which documents
  // needed a conversion at all.
  const UnitRate rates = [&](const std::string& from, const std::string& to, xbase::Date) -> std::optional<double> {
    asked.push_back(from + ">" + to);
    if (from == "ZLS" && to == "ZLN") return 0.0001;
    return std::nullopt;
  };
  const DocumentConditions everything({}, "11");
  const DocumentWalk walk = convertedWalk(memoryWalk({before, after}, positions, everything), "ZLN", false, rates);
  std::vector<double> prices;
  walk([&](const documents::DocumentHeader&, const documents::DocumentPosition& p) {
    prices.insert(prices.end(), {p.price, p.salePrice, p.discountAmount});
  });
  // The 1994 document is in ZLS, so 30000, 50000 and 10000 times 0.0001 become 3, 5 and 1. The
  // 2024 document is in ZLN already and keeps 3, 5 and 0.
  EXPECT_EQ(prices, (std::vector<double>{3, 5, 1, 3, 5, 0}));
  EXPECT_EQ(asked, std::vector<std::string>{"ZLS>ZLN"}) << "no rate for a document in the report's currency";
}

}  // namespace
}  // namespace gm::reports
