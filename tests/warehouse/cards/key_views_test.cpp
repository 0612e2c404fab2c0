// The document positions of a card: the filter's scope and order, the
// totals, the running balance only where it can be right, and the view
// listing a card's positions of every kind with their totals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/key_views_positions.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"

namespace gm::cards {
namespace {

using xbase::Date;

CardPosition position(const char* number, const char* sign, const char* month, Date date, Date updated, double quantity) {
  CardPosition p;
  p.number = number;
  p.sign = sign;
  p.kind = std::string(sign) == "+" ? "PZ" : "WZ";
  p.postedMonth = month;
  p.date = date;
  p.updated = updated;
  p.quantity = quantity;
  return p;
}

std::vector<std::string> numbers(const std::vector<CardPosition>& rows) {
  std::vector<std::string> found;
  for (const CardPosition& row : rows) found.push_back(row.number);
  return found;
}

const Date d1 = Date::fromYmd(2024, 3, 1), d5 = Date::fromYmd(2024, 3, 5), d9 = Date::fromYmd(2024, 3, 9);
const std::vector<CardPosition> kRows = {
    position("1", "+", "2403", d5, d1, 10), position("2", "-", "2403", d1, d9, 4),
    position("3", "-", "2402", d9, d5, 1),  position("4", "+", "2403", d9, d5, 2),
};

TEST(CardPositions, TheFilterScopesAndOrdersTheRows) {
  const struct {
    PositionFilter filter;
    std::vector<std::string> numbers;
  } cases[] = {
      {{}, {"2", "1", "4", "3"}},                                   // by document date
      {{.month = "2403", .byUpdate = true}, {"1", "4", "2"}},      // the month, by update date
      {{.byUpdate = true}, {"1", "4", "3", "2"}},                  // no month: by update date, then sign
      {{.month = "2403", .from = d5}, {"1", "4"}},
      {{.month = "2403", .from = d5, .to = d5}, {"1"}},
      {{.month = "2401"}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(numbers(positionsInScope(kRows, c.filter)), c.numbers) << c.filter.month;
  const PositionTotals totals = totalsOf(kRows);
  EXPECT_EQ(totals.receipts, 12);
  EXPECT_EQ(totals.issues, 5);
}

// The balance starts at the month's opening stock; a date limit would drop
// earlier positions of the month from it, so there is none then.
TEST(CardPositions, TheRunningBalanceOnlyForTheWholeWarehouseMonth) {
  const struct {
    PositionFilter filter;
    std::optional<std::vector<double>> balances;
  } cases[] = {
      {{.month = "2403"}, std::vector<double>{96, 106, 108}},
      {{.month = "2403", .from = d5}, std::nullopt},
      {{.month = "2403", .to = d9}, std::nullopt},
      {{.month = "2402"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(runningBalances(positionsInScope(kRows, c.filter), c.filter, "2403", 100), c.balances) << c.filter.month;
}

// F4 on a product card lists a receipt, an issue and an internal issue with
// the totals below; Esc leaves.
TEST(CardPositions, TheViewListsTheCardsPositionsWithTheirTotals) {
  testing::DataSetBuilder set;
  screen::buildColourRoles(screen::kDefaultColourSlots);
  set.product({.index = "A1", .name = "Kabel"});
  const struct {
    const char* kind;
    const char* sign;
    double quantity;
  } documents[] = {{"PZ", "+", 10}, {"WZ", "-", 3}, {"RW", "-", 2}};
  int n = 0;
  for (const auto& d : documents) {
    documents::DocumentHeader header;
    header.key.warehouse = "  1";
    header.key.kind = d.kind;
    header.key.sign = d.sign;
    header.key.number = std::to_string(++n);
    header.contractor = "ODBIORCA" + std::to_string(n);
    header.date = Date::fromYmd(2024, 3, n);
    set.document(documents::DocumentSet::Approved, header, {documents::DocumentPosition{.index = "A1", .quantity = d.quantity}});
  }
  const xbase::FunctionOverride access("DAJUPRMG", [](xbase::Args&) { return xbase::Value(true); });
  xbase::context().memvars.declarePublic("AKC", xbase::Value("KC"));
  catalogue::TableUse products(71, "");
  ASSERT_TRUE(products);
  products->goTo(1);
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  std::string shown;
  const console::ScopedKeyBinding snapshot(console.keyboard(), console::key::f(12), [&](int) {
    for (int row = 0; row < 25; ++row) shown += console.screen().rowText(row) + "\n";
  });
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  script.push(console::key::f(12));
  script.push(console::key::Esc);
  showCardPositions('O');
  for (const char* party : {"ODBIORCA1", "ODBIORCA2", "ODBIORCA3"}) EXPECT_NE(shown.find(party), std::string::npos) << shown;
  EXPECT_NE(shown.find("Razem:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Razem:"), std::string::npos) << shown;
  const std::size_t totals = shown.find("Razem:");
  EXPECT_NE(shown.find("10.000     5.000", totals), std::string::npos) << shown;
  for (const char* kind : {"PZ", "WZ", "RW"}) EXPECT_NE(shown.find(kind), std::string::npos) << shown;
}

}  // namespace
}  // namespace gm::cards
