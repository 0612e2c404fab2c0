// The document positions of a card: the filter's scope and order, the
// totals, the running balance only where it can be right, and the view
// listing a card's positions of every kind with their totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"
#include "support/held_elsewhere.h"
#include "warehouse/cards/key_views_list.h"
#include "warehouse/cards/key_views_positions.h"
#include "warehouse/cards/key_views_turnover.h"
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
// the totals below, in the unit MKC_DJM chooses, or, with the units in use,
// the one chosen on Tab; Esc leaves.
TEST(CardPositions, TheViewListsTheCardsPositionsWithTheirTotals) {
  using console::key::Down;
  using console::key::Enter;
  using console::key::Tab;
  const struct {
    int unit;  // MKC_DJM
    std::vector<int> keys;  // before the list is read
    const char* totals;
    const char* shownUnit;
  } cases[] = {{1, {}, "10,000     5,000", "szt"},
               {2, {}, "1,000     0,500", "op"},
               {1, {Tab, Down, Enter}, "1,000     0,500", "op"},
               {2, {Tab, Enter}, "10,000     5,000", "szt"},
               {2, {Tab, console::key::Esc}, "1,000     0,500", "op"}};
  for (const auto& c : cases) {
    testing::DataSetBuilder set;
    screen::buildColourRoles(screen::kDefaultColourSlots);
    set.parameter("MKC_DJM", xbase::Value(static_cast<double>(c.unit)));
    set.parameter("MKC_JM", xbase::Value("T"));
    set.product({.index = "A1", .name = "Kabel", .unitOfMeasure = "szt", .otherUnits = {"op", ""}, .otherFactors = {10, 0}});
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
      set.document(documents::DocumentSet::Approved, header,
                   {documents::DocumentPosition{.index = "A1", .quantity = d.quantity}});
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
    for (int key : c.keys) script.push(key);
    script.push(console::key::f(12));
    script.push(console::key::Esc);
    showCardPositions('O');
    for (const char* text : {"ODBIORCA1", "ODBIORCA2", "ODBIORCA3", "PZ", "WZ", "RW"})
      EXPECT_NE(shown.find(text), std::string::npos) << text << shown;
    const std::size_t totals = shown.find("Razem:");
    ASSERT_NE(totals, std::string::npos) << shown;
    EXPECT_NE(shown.find(c.totals, totals), std::string::npos) << shown;
    EXPECT_NE(shown.find(std::string("jedn.miary: ") + c.shownUnit), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Jedn.   Przelicznik"), std::string::npos) << shown;  // the choice is gone
  }
}

// A position's price is in the currency of the 28th of its posting month;
// the month 13 of the year's close counts as December.
TEST(CardPositions, ThePriceCurrencyDayOfAPostingMonth) {
  const struct {
    const char* month;
    std::optional<Date> day;
  } cases[] = {{"2403", Date::fromYmd(2024, 3, 28)}, {"2413", Date::fromYmd(2024, 12, 28)},
               {"9912", Date::fromYmd(1999, 12, 28)}, {"", std::nullopt}, {"24x1", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(postingMonthDay(c.month), c.day) << c.month;
}

TEST(CustomerTurnover, ACustomersDocumentsAreThoseOfItsWholeCode) {
  const struct {
    const char* description;
    const char* customer;
    bool names;
  } cases[] = {{"AB", "AB", true}, {"AB             Firma", "AB", true}, {"ABC", "AB", false}, {"A", "AB", false}};
  for (const auto& c : cases) EXPECT_EQ(namesCustomer(c.description, c.customer), c.names) << c.description;
}

TEST(CustomerTurnover, ADocumentsValueIsTheSumOfItsRoundedPositions) {
  EXPECT_DOUBLE_EQ(documentValue({{1, 0.333}, {1, 0.333}}, 2), 0.66);
  EXPECT_DOUBLE_EQ(documentValue({{3, 0.335}}, 2), 1.01);
  EXPECT_DOUBLE_EQ(documentValue({}, 2), 0);
}

struct CustomerRecord {
  std::string code, name;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.code), f("NAZWA1", r.name);
  }
};

// The views of a customer register and of a card on the screen, with a
// user restricted to warehouse "  1".
class TurnoverViewTest : public ::testing::Test {
 protected:
  TurnoverViewTest()
      : access_("DAJUPRMG", [](xbase::Args&) { return xbase::Value(true); }),
        filter_("DAJFIKM", [](xbase::Args&) { return xbase::Value("GMKMDOST(FIELD->MAGAZYN)"); }),
        admits_("GMKMDOST", [](xbase::Args& a) { return xbase::Value(std::string(a[0].strOr("")) == "  1"); }) {
    screen::buildColourRoles(screen::kDefaultColourSlots);
    set_.parameter("MKCWAL0", xbase::Value("PLN"));  // the currency of the documents' dates
    set_.product({.index = "A1", .name = "Kabel"});
  }

  void document(const char* kind, const char* sign, const char* warehouse, const char* customer, const char* number,
                std::vector<documents::DocumentPosition> positions) {
    documents::DocumentHeader header;
    header.key.warehouse = warehouse;
    header.key.kind = kind;
    header.key.sign = sign;
    header.key.number = number;
    header.contractor = customer;
    header.date = Date::fromYmd(2024, 3, 4);
    set_.document(documents::DocumentSet::Approved, header, std::move(positions));
  }

  // The screen while the view's list is shown, after the keys typed first.
  std::string shown(const std::function<void()>& open, const std::vector<int>& first = {}) {
    console::Console console(std::make_unique<console::HeadlessBackend>());
    console::ConsoleScope consoleScope(console);
    std::string text;
    const console::ScopedKeyBinding snapshot(console.keyboard(), console::key::f(12), [&](int) {
      for (int row = 0; row < 25; ++row) text += console.screen().rowText(row) + "\n";
    });
    auto& script = static_cast<console::HeadlessBackend&>(console.backend());
    for (int key : first) script.push(key);
    script.push(console::key::f(12));
    script.push(console::key::Esc);
    open();
    return text;
  }

  testing::DataSetBuilder set_;
  xbase::FunctionOverride access_, filter_, admits_;
};

TEST_F(TurnoverViewTest, ACustomersValuesKeepToItsCodeAndTheUsersWarehouses) {
  document("WZ", "-", "  1", "AB", "1", {documents::DocumentPosition{.index = "A1", .quantity = 1, .price = 0.333},
                                        documents::DocumentPosition{.index = "A1", .quantity = 1, .price = 0.333}});
  document("WZ", "-", "  2", "AB", "2", {documents::DocumentPosition{.index = "A1", .quantity = 1, .price = 5}});
  document("WZ", "-", "  1", "ABC", "3", {documents::DocumentPosition{.index = "A1", .quantity = 1, .price = 7}});
  set_.append(33, CustomerRecord{"AB", "Firma AB"});
  catalogue::TableUse customers(33, "");
  ASSERT_TRUE(customers);
  customers->goTo(1);
  xbase::context().memvars.declarePublic("A_ZB", xbase::Value("KL"));
  const std::string text = shown([] { showCustomerValues('O'); });
  EXPECT_NE(text.find("0,66"), std::string::npos) << text;
  EXPECT_EQ(text.find("5,00"), std::string::npos) << text;  // warehouse "  2" is not the user's
  EXPECT_EQ(text.find("7,00"), std::string::npos) << text;  // "ABC" is another customer
}

// Cards kept in the old złoty (ZLS) show a document of the new one converted.
TEST_F(TurnoverViewTest, ADocumentsValueIsShownInTheCardsCurrency) {
  set_.parameter("MKCWAL0", xbase::Value("ZLS"));
  document("WZ", "-", "  1", "AB", "1", {documents::DocumentPosition{.index = "A1", .quantity = 2, .price = 0.33}});
  set_.append(33, CustomerRecord{"AB", "Firma AB"});
  catalogue::TableUse customers(33, "");
  ASSERT_TRUE(customers);
  customers->goTo(1);
  const std::string text = shown([] { showCustomerValues('O'); });
  EXPECT_NE(text.find("6600,00"), std::string::npos) << text;
}

TEST_F(TurnoverViewTest, TheTurnoverByContractorListsReceiptsAndIssuesToContractorsOnly) {
  document("PZ", "+", "  1", "DOSTAWCA", "1", {documents::DocumentPosition{.index = "A1", .quantity = 10}});
  document("WZ", "-", "  1", "ODBIORCA", "2", {documents::DocumentPosition{.index = "A1", .quantity = 3}});
  document("RW", "-", "  1", "WYDZIAL", "3", {documents::DocumentPosition{.index = "A1", .quantity = 2}});
  xbase::context().memvars.declarePublic("AKC", xbase::Value("KC"));
  catalogue::TableUse products(71, "");
  ASSERT_TRUE(products);
  products->goTo(1);
  const std::string text = shown([] { showContractorTurnover('O'); });
  EXPECT_NE(text.find("DOSTAWCA"), std::string::npos) << text;
  EXPECT_NE(text.find("ODBIORCA"), std::string::npos) << text;
  EXPECT_EQ(text.find("WYDZIAL"), std::string::npos) << text;
}

// Tab offers the product's units: the quantities and prices of the rows in
// the unit chosen, the values as they were.
TEST_F(TurnoverViewTest, TheTurnoverByContractorIsShownInTheUnitChosenOnTab) {
  set_.parameter("MKC_JM", xbase::Value("T"));
  set_.product({.index = "B2", .name = "Przewod", .unitOfMeasure = "szt", .otherUnits = {"op", ""}, .otherFactors = {10, 0}});
  document("PZ", "+", "  1", "DOSTAWCA", "1", {documents::DocumentPosition{.index = "B2", .quantity = 30, .price = 2}});
  xbase::context().memvars.declarePublic("AKC", xbase::Value("KC"));
  catalogue::TableUse products(71, "");
  ASSERT_TRUE(products);
  products->goTo(2);
  const std::string before = shown([] { showContractorTurnover('O'); });
  EXPECT_NE(before.find("30,000        2,00       60,00"), std::string::npos) << before;
  const std::string text =
      shown([] { showContractorTurnover('O'); }, {console::key::Tab, console::key::Down, console::key::Enter});
  EXPECT_NE(text.find("3,000       20,00       60,00"), std::string::npos) << text;
  EXPECT_NE(text.find("jedn.miary: op"), std::string::npos) << text;
}

// A PZ is the only receipt: a WD of the same day and index adds to the
// issues of the same row.
TEST_F(TurnoverViewTest, ACustomersGoodsMergePerDayAndIndex) {
  document("PZ", "+", "  1", "AB", "1", {documents::DocumentPosition{.index = "A1", .quantity = 10}});
  document("WD", "-", "  1", "AB", "2", {documents::DocumentPosition{.index = "A1", .quantity = 4}});
  set_.append(33, CustomerRecord{"AB", "Firma AB"});
  catalogue::TableUse customers(33, "");
  ASSERT_TRUE(customers);
  customers->goTo(1);
  const std::string text = shown([] { showCustomerGoods('O'); });
  const std::size_t row = text.find("A1");
  ASSERT_NE(row, std::string::npos) << text;
  EXPECT_NE(text.find("10,000      4,000", row), std::string::npos) << text;
  EXPECT_EQ(text.find("Kabel", text.find("Kabel") + 1), std::string::npos) << text;  // one row
}

// The lists of a customer keep each title over its column: the line of the
// document or goods ends its value where the last title ends, and the
// document's number, the index and the name start under theirs.
TEST_F(TurnoverViewTest, TheCustomersListsKeepTheirColumnsUnderTheirTitles) {
  document("PZ", "+", "  1", "AB", "26/0000007", {documents::DocumentPosition{.index = "A1", .quantity = 2, .price = 3}});
  set_.append(33, CustomerRecord{"AB", "Firma AB"});
  catalogue::TableUse customers(33, "");
  ASSERT_TRUE(customers);
  customers->goTo(1);
  xbase::context().memvars.declarePublic("A_ZB", xbase::Value("KL"));
  const auto rowOf = [](const std::string& screen, const std::string& text) {
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);)
      if (line.find(text) != std::string::npos) return line;
    return std::string();
  };
  const struct {
    std::function<void()> open;
    std::vector<std::pair<std::string, std::string>> startsUnder;  // a title and the text that starts under it
    std::string lastTitle, lastValue;
  } views[] = {{[] { showCustomerValues('O'); }, {{"NR DOKUM.", "26/0000007"}}, "WARTOŚĆ", "6,00"},
               {[] { showCustomerGoods('O'); }, {{"Indeks", "A1"}, {"Nazwa", "Kabel"}}, "Przychody", "2,000"}};
  for (const auto& view : views) {
    const std::string text = shown(view.open);
    const std::string heading = rowOf(text, view.lastTitle.substr(0, 4));
    const std::string row = rowOf(text, view.startsUnder.front().second);
    ASSERT_FALSE(heading.empty() || row.empty()) << text;
    for (const auto& [title, value] : view.startsUnder) EXPECT_EQ(heading.find(title), row.find(value)) << title << "\n" << text;
    EXPECT_EQ(heading.find(catalogue::polish(view.lastTitle)) + catalogue::polish(view.lastTitle).size(),
              row.find(view.lastValue) + view.lastValue.size())
        << text;
  }
}

// While another workstation holds the work table a view says so in its own
// words and shows nothing: the turnover by contractor cannot make it, the
// positions of a card cannot erase it.
TEST_F(TurnoverViewTest, AViewWhoseWorkTableIsHeldElsewhereSaysSoInItsOwnWords) {
  document("WZ", "-", "  1", "AB", "1", {documents::DocumentPosition{.index = "A1", .quantity = 1}});
  catalogue::TableUse products(71, "");
  ASSERT_TRUE(products);
  products->goTo(1);
  xbase::context().memvars.declarePublic("AKC", xbase::Value("KC"));
  const struct {
    std::function<void()> open;
    std::string_view told;
  } views[] = {{[] { showContractorTurnover('O'); }, kWorkTableNotMade},
               {[] { showCardPositions('O'); }, kWorkTableNotErased}};
  for (const auto& view : views) {
    const testing::HeldElsewhere other([](const testing::HeldElsewhere::Keep& keep) {
      std::optional<WorkTable> work;
      return openViewWorkTable(work) && keep();
    });
    const std::size_t told = set_.dialogs().shown.size();
    const std::string text = shown(view.open);
    const std::vector<std::string>& dialogs = set_.dialogs().shown;
    for (const std::string_view refusal : {kWorkTableNotMade, kWorkTableNotErased})
      EXPECT_EQ(std::count(dialogs.begin() + static_cast<std::ptrdiff_t>(told), dialogs.end(),
                           catalogue::polish(std::string(refusal))),
                refusal == view.told ? 1 : 0)
          << refusal << "\n" << ::testing::PrintToString(dialogs);
    EXPECT_EQ(text.find("Razem:"), std::string::npos) << text;
  }
}

// The views' work table is the session user's own; a second workstation of
// the same user holding it is told, and the view opens once it is free.
TEST(KeyViewWorkTable, HeldByAnotherWorkstationIsTold) {
  testing::DataSetBuilder set;
  const std::string held = catalogue::polish("Nie można skasować zbioru roboczego;Prawdopodobnie zbiór używany z innego stanowiska");
  {
    const testing::HeldElsewhere other([](const testing::HeldElsewhere::Keep& keep) {
      std::optional<WorkTable> work;
      return openViewWorkTable(work) && keep();
    });
    std::optional<WorkTable> work;
    EXPECT_FALSE(openViewWorkTable(work));
    EXPECT_FALSE(work.has_value());
    EXPECT_EQ(set.dialogs().shown, std::vector<std::string>{held});
  }
  std::optional<WorkTable> work;
  EXPECT_TRUE(openViewWorkTable(work));
  EXPECT_EQ(set.dialogs().shown.size(), 1u);
}

}  // namespace
}  // namespace gm::cards
