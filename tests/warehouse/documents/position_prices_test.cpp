// The prices a position is proposed - the sale price by MEMWZCENS with the
// customer's own price first, the purchase price of a receipt by
// MEMCENZAK, each level converted into the currency of the document's
// year - and the checks of a repricing's new index and new price, on a
// data set.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "user_level.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/customer_price_list.h"
#include "warehouse/documents/position_checks.h"
#include "warehouse/documents/position_price_defaults.h"
#include "warehouse/documents/position_repricing_checks.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using testing::DataSetBuilder;
using xbase::Date;
using xbase::Value;

struct CustomerPriceRow {
  std::string contractor, index;
  double price = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    // Names the table's column for each member; the append in seedPrices takes its values from
    // here.
    f("KLIENT", r.contractor), f("INDEKS", r.index), f("CENA", r.price);
  }
};

// A product as the repricing checks read it, with its material account.
struct ProductRow {
  std::string index, goods, withdrawn, account;
  double price = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("TOWAR", r.goods), f("WYCOFANY", r.withdrawn), f("KONTOMAT", r.account);
    f("CENAAKT", r.price);
  }
};

// A fixed day in the current year, used both for the euro rate and for the documents, so that the
// rate is found on the document's own date.
Date thisYear() { return Date::fromYmd(xbase::today().year(), 1, 10); }

// Product A1 (levels Z 1.00, H 2.00, B 3.00, D 9.00) with its card of
// warehouse 1 at 2.50, a euro rate of 4.00 and customer KL1's own price
// of A1, 5.25.
void seedPrices(DataSetBuilder& set) {
  cards::ProductCard product;
  product.index = "A1";
  // Differs on purpose from the stock card's 2.50 below, so that a result shows which of the two
  // prices was taken.
  product.price = 2.4;
  // The first four are the levels Z, H, B and D.
  product.levels = {1, 2, 3, 9, 0.5};
  set.product(product);
  set.stockCard({.warehouse = "  1", .index = "A1", .stock = 5, .price = 2.5});
  set.currency("EUR", "Euro", "EUR");
  // Three different rates, so that the result shows which one is used: level D of 9 euro has to
  // come out as 36, which is 9 times the last of them, 4.00.
  set.rate({"EUR", thisYear(), "1/A", 3.9, 4.1, 4.0, 1});
  set.append(kCustomerPriceListTable, CustomerPriceRow{"KL1", "A1", 5.25});
  set.parameter("R_WYR", Value("M")).parameter("R_MAGAZYN", Value("  1")).parameter("R_SWW", Value("A1"));
  // The contractor of the document, by which the customer's own price is looked up.
  set.parameter("R_OPIS", Value("KL1"));
}

struct ProposalCase {
  const char* rule;      // MEMWZCENS or MEMCENZAK
  double typed;          // R_CENA1 or R_CENA before
  bool customerLists;    // MEMCENNIK
  const char* currency;  // MKCWAL4: the currency of level "D"
  int year;              // of the document; 0 this year
  double sale, purchase;
};

// One row checks both proposals, since the test gives both rules and both typed prices the same
// values. The customer's own 5.25 goes before the rule, even before "N", but for the sale only.
// One new złoty is 10,000 old ones, so 9 ZLN in a document of 1994 become 90000.
constexpr ProposalCase kProposals[] = {
    {"D", 0, false, "", 0, 9, 9},
    {"D", 7, false, "", 0, 7, 7},  // a typed price stays
    {"N", 0, false, "", 0, 0, 0},  // "Brak ceny"
    {" ", 0, false, "", 0, 0, 0},
    {"K", 0, false, "", 0, 2.5, 2.5},
    {"Z", 0, false, "", 0, 1, 1},
    {"B", 0, false, "", 0, 3, 3},
    {"D", 0, true, "", 0, 5.25, 9},    // the customer's own price is a sale price only
    {"N", 0, true, "", 0, 5.25, 0},
    {"D", 0, false, "EUR", 0, 36, 36},  // 9 euro at 4.00
    {"D", 0, false, "ZLN", 1994, 90000, 90000},  // new złoty into the old
    {"D", 0, false, "ZLN", 0, 9, 9},
    {"D", 0, false, "", 1994, 9, 9},  // a level without a currency is taken as it is
};

TEST(PositionPricesTest, ProposalsByRuleLevelCurrencyAndCustomerList) {
  for (const ProposalCase& c : kProposals) {
    SCOPED_TRACE(std::string(c.rule) + " typed " + std::to_string(c.typed) + " " + c.currency + " " +
                 std::to_string(c.year) + (c.customerLists ? " lists" : ""));
    // A new data set for each row, so that no price or setting of one case reaches the next.
    DataSetBuilder set;
    seedPrices(set);
    set.parameter("MEMCENNIK", Value(c.customerLists)).parameter("MKCWAL4", Value(c.currency));
    // The year decides the currency of the result: 1994 lies before the change of the złoty, this
    // year after it.
    set.parameter("R_DATAD", Value(c.year == 0 ? thisYear() : Date::fromYmd(c.year, 12, 1)));
    set.parameter("MEMWZCENS", Value(c.rule)).parameter("MEMCENZAK", Value(c.rule));
    set.parameter("R_CENA1", Value(c.typed)).parameter("R_CENA", Value(c.typed));
    EXPECT_DOUBLE_EQ(proposedSalePrice(), c.sale);
    EXPECT_DOUBLE_EQ(proposedPurchasePrice(), c.purchase);
    // Closes the tables the proposals opened while the data set they belong to still exists.
    catalogue::closeAnyTables();
  }
}

// The index and the price of a new position as the form's checks leave
// the buffers.
class ProposedOnEntryTest : public ::testing::Test {
 protected:
  // Sets up a position still without prices: quantity 2, both prices 0, so that whatever the
  // checks leave in R_CENA and R_CENA1 is their own proposal.
  ProposedOnEntryTest() {
    seedPrices(set);
    set.parameter("MKCKMCENA", Value("S")).parameter("MEMWZCENS", Value("D")).parameter("F", Value("D"));
    set.parameter("RODZ_DOK", Value("D")).parameter("R_DATAD", Value(thisYear())).parameter("FL_POP", Value(true));
    set.parameter("R_KPAS", Value("")).parameter("R_LOKALIZ", Value("")).parameter("R_JEDNW", Value(""));
    set.parameter("R_PRZEL_JM", Value(0)).parameter("R_ILOSC", Value(2)).parameter("R_NRKOL", Value(""));
    set.parameter("R_CENA", Value(0)).parameter("R_CENA1", Value(0));
  }
  // Sets the document's kind and sign together, since a test may change from one kind to another
  // on the same data set.
  void kind(const char* code, const char* sign) {
    set.parameter("TYP_DOK", Value(code)).parameter("R_PRZYROZ", Value(sign));
  }
  DataSetBuilder set;
};

TEST_F(ProposedOnEntryTest, AReceiptsPurchasePriceFollowsMemcenzakInsteadOfTheCard) {
  kind("PZ", "+");
  // Level Z is 1.00, the stock card says 2.50 and the product 2.40, so 1 can only come from the
  // rule.
  set.parameter("MEMCENZAK", Value("Z"));
  ASSERT_TRUE(checkIndex());
  EXPECT_DOUBLE_EQ(numberValue("R_CENA"), 1);
  // R_CENA is set back to 0, so that the 1 from the first rule is not kept as a price already
  // given.
  set.parameter("MEMCENZAK", Value(" ")).parameter("R_CENA", Value(0)).parameter("FL_POP", Value(true));
  ASSERT_TRUE(checkIndex());
  EXPECT_DOUBLE_EQ(numberValue("R_CENA"), 2.5) << "without the rule the stock card's price";
  // A receipt's sale price is its purchase price; other kinds take the proposal.
  ASSERT_TRUE(checkPrice());
  EXPECT_DOUBLE_EQ(numberValue("R_CENA1"), 2.5);
}

// The rule's first letter and the product's margin code make the rate's code: D with R1 is DR1 at
// 25 percent, H with H1 is HH1 at 20. With "N" second the margin is added to the purchase price,
// 10 * 1.25 = 12.50; with a blank it is a share of the sale price, 10 / 0.75 = 13.33. With
// MEMNALICZ "N" the sale price stays the purchase price, 10.
TEST_F(ProposedOnEntryTest, AReceiptsSalePriceIsComputedByTheProductsMargin) {
  kind("PZ", "+");
  cards::ProductCard product;
  product.index = "M1";
  product.retailMargin = "R1";
  product.wholesaleMargin = "H1";
  set.product(product).rateCode("DR1", 25).rateCode("HH1", 20);
  set.parameter("R_SWW", Value("M1")).parameter("R_CENA", Value(10)).parameter("MEMZAOK", Value(0));
  struct Case {
    const char *computes, *rule;
    double sale;
  };
  for (const Case& c : {Case{"T", "DN", 12.5}, Case{"T", "D ", 13.33}, Case{"T", "HN", 12}, Case{"N", "DN", 10}}) {
    // R_CENA1 goes back to 0 each time, because a sale price already there is kept and the margin
    // would not be computed.
    set.parameter("MEMNALICZ", Value(c.computes)).parameter("MEMRODZM", Value(c.rule)).parameter("R_CENA1", Value(0));
    ASSERT_TRUE(checkPrice());
    // The tolerance of half a grosz lets 13.33 match whether or not the result was rounded.
    EXPECT_NEAR(numberValue("R_CENA1"), c.sale, 0.005) << c.computes << c.rule;
  }
  set.parameter("MEMNALICZ", Value("T")).parameter("R_CENA1", Value(4));
  ASSERT_TRUE(checkPrice());
  EXPECT_DOUBLE_EQ(numberValue("R_CENA1"), 4) << "a sale price given stays";
}

TEST_F(ProposedOnEntryTest, WithMemkccenThePurchasePriceIsTheProductsInTheDocumentYearsCurrency) {
  kind("RW", "-");
  set.parameter("MEMKCCEN", Value("T")).parameter("MKCWAL0", Value("ZLN"));
  ASSERT_TRUE(checkIndex());
  EXPECT_DOUBLE_EQ(numberValue("R_CENA"), 2.4) << "not the stock card's 2.50";
  // A date before the change of the złoty: the product's 2.40 new złoty become 2.40 * 10,000 =
  // 24000 old ones.
  set.parameter("R_DATAD", Value(Date::fromYmd(1994, 6, 1))).parameter("FL_POP", Value(true));
  ASSERT_TRUE(checkIndex());
  EXPECT_DOUBLE_EQ(numberValue("R_CENA"), 24000) << "in the old złoty";
}

TEST_F(ProposedOnEntryTest, AnIssuesSalePriceIsProposedWithTheIndexOrThePrice) {
  kind("WZ", "-");
  // With "N" a WZ gets its sale price, level D of 9.00, already from the index check. For the RW
  // below the index check leaves 0 and the price check makes the proposal.
  set.parameter("MEMDWZCK", Value("N"));
  ASSERT_TRUE(checkIndex());
  EXPECT_DOUBLE_EQ(numberValue("R_CENA1"), 9) << "no price field: proposed with the index";
  kind("RW", "-");
  // Clears the 9 proposed for the WZ, which would otherwise be kept as a given price.
  set.parameter("R_CENA1", Value(0));
  ASSERT_TRUE(checkIndex());
  EXPECT_DOUBLE_EQ(numberValue("R_CENA1"), 0);
  ASSERT_TRUE(checkPrice());
  EXPECT_DOUBLE_EQ(numberValue("R_CENA1"), 9) << "proposed when the price is left";
  set.parameter("R_CENA1", Value(4));
  ASSERT_TRUE(checkPrice());
  EXPECT_DOUBLE_EQ(numberValue("R_CENA1"), 4) << "a typed sale price stays";
}

struct RepricingCase {
  // With 'S' and 'E' the same index is accepted only for the whole stock of 5; 'R' takes 3 as
  // well.
  char method;
  const char* newIndex;
  double quantity;
  // Only 'S' changes this price in the cases below. The new index's stock card wins over a price
  // already there, so B2 turns 1 into 4. C3 has no card and gets its product price 6 when the
  // price is 0, but keeps a 7.
  double newPriceBefore;
  bool accepted;
  const char* message;  // UTF-8; "" none
  double newPriceAfter;
};

// Old index A1 with a card of 5; B2 has a card at 4.00, C3 none (its
// product price 6.00); U1 is a service, W1 withdrawn, X9 unknown.
constexpr RepricingCase kRepricings[] = {
    {'S', "", 5, 0, false, "Indeks musi być wypełniony", 0},
    {'S', "X9", 5, 0, false, "Brak indeksu w Kartotece Produktów.", 0},
    {'S', "U1", 5, 0, false, "Indeks nie jest towarem", 0},
    {'S', "W1", 5, 0, false, "Towar jest wycofany", 0},
    {'S', "A1", 5, 0, true, "", 0},
    {'S', "A1", 3, 0, false, "Indeks ten sam, a ilość różna od stanu akt.!", 0},
    {'E', "A1", 3, 0, false, "Indeks ten sam, a ilość różna od stanu akt.!", 0},
    {'R', "A1", 3, 0, true, "", 0},
    {'S', "B2", 3, 1, true, "", 4},
    {'E', "B2", 3, 1, true, "", 1},
    {'S', "C3", 3, 0, true, "", 6},
    {'S', "C3", 3, 7, true, "", 7},
    {'R', "C3", 3, 0, true, "", 0},
};

// The accounts an accepted new index must bring along, the same as in the product rows below. at()
// throws for an index that is not listed, so a new accepted case needs its account here.
const std::map<std::string, std::string> kAccounts{{"A1", "300"}, {"B2", "301"}, {"C3", "302"}};

TEST(RepricingChecksTest, TheNewIndexAndItsPrice) {
  for (const RepricingCase& c : kRepricings) {
    SCOPED_TRACE(std::string(1, c.method) + " " + c.newIndex + " " + std::to_string(c.quantity));
    DataSetBuilder set;
    logInWithLevel('5');
    for (const ProductRow& row : {ProductRow{"A1", "T", "", "300", 2}, ProductRow{"B2", "T", "", "301", 3},
                                  ProductRow{"C3", "T", "", "302", 6}, ProductRow{"U1", "N", "", "", 1},
                                  ProductRow{"W1", "T", "T", "", 1}})
      set.append(cards::kProductsTable, row);
    // The stock of 5 is what the quantities of the cases are compared with when the index stays
    // the same.
    set.stockCard({.warehouse = "  1", .index = "A1", .stock = 5, .price = 2});
    // The card's 4 differs from B2's product price of 3, so the result shows that the card was
    // used.
    set.stockCard({.warehouse = "  1", .index = "B2", .stock = 9, .price = 4});
    set.parameter("MKCKMCENA", Value(std::string(1, c.method))).parameter("A_ROU1", Value(0));
    set.parameter("RODZ_DOK", Value("D")).parameter("TYP_DOK", Value("PC")).parameter("R_PRZYROZ", Value(" "));
    set.parameter("R_WYR", Value("M")).parameter("R_MAGAZYN", Value("  1")).parameter("R_SWW", Value("A1"));
    // The account starts blank, so the value checked at the end was put there by checkNewIndex.
    set.parameter("R_NIND", Value(c.newIndex)).parameter("R_NKMAT", Value("   "));
    set.parameter("R_ILOSC", Value(c.quantity)).parameter("R_CENA1", Value(c.newPriceBefore));
    EXPECT_EQ(checkNewIndex(), c.accepted);
    const std::vector<std::string>& shown = set.dialogs().shown;
    // The last message counts; a case without one expects the empty text.
    EXPECT_EQ(shown.empty() ? "" : shown.back(), polish(c.message));
    EXPECT_DOUBLE_EQ(numberValue("R_CENA1"), c.newPriceAfter);
    if (c.accepted) {
      EXPECT_EQ(textValue("R_NKMAT"), kAccounts.at(c.newIndex)) << "its material account";
    }
    catalogue::closeAnyTables();
  }
}

// Zero and a negative price are refused with messages of their own, so the order of the two tests
// inside the check is visible to the user.
TEST(RepricingChecksTest, TheNewPriceMustBeAPositivePrice) {
  struct Case {
    double price;
    bool accepted;
    const char* message;
  };
  for (const Case& c : {Case{5, true, ""}, Case{0, false, "Cena musi być różna od zera!"},
                        Case{-1, false, "Cena nie może być ujemna"}}) {
    DataSetBuilder set;
    set.parameter("R_CENA1", Value(c.price)).parameter("A_ROU1", Value(0));
    EXPECT_EQ(checkNewPrice(), c.accepted) << c.price;
    const std::vector<std::string>& shown = set.dialogs().shown;
    EXPECT_EQ(shown.empty() ? "" : shown.back(), polish(c.message));
  }
}

}  // namespace
}  // namespace gm::documents

namespace gm::documents {
namespace {

// The limit is 2.40, so 3 is above it and 2.40 itself is still allowed. Level '1' is refused,
// while level '0' sees the same message and is let through.
TEST_F(ProposedOnEntryTest, APurchaseAboveTheMaximumPriceIsRefusedBelowLevelZero) {
  kind("PZ", "+");
  set.parameter("MKCCNZA", Value("*"));  // the product's price, 2.40
  const std::string over = polish("Zakup towaru A1;powyżej maksymalnej ceny (2,40)");
  struct Case {
    char level;
    double price;
    bool accepted;
    std::string shown;
  };
  for (const Case& c : {Case{'1', 3, false, over}, Case{'0', 3, true, over}, Case{'1', 2.4, true, ""}}) {
    logInWithLevel(c.level);
    // The sale price is cleared for each case, since checkPrice may have filled it in the case
    // before.
    set.parameter("R_CENA", Value(c.price)).parameter("R_CENA1", Value(0));
    // Messages pile up in the list; without clearing it, front() would still give the message of
    // an earlier case.
    set.dialogs().shown.clear();
    EXPECT_EQ(checkPrice(), c.accepted) << c.level << " " << c.price;
    EXPECT_EQ(set.dialogs().shown.empty() ? "" : set.dialogs().shown.front(), c.shown) << c.level << " " << c.price;
  }
}

// The price must equal the stock card's 2.50: 2 is refused and 2.50 passes. MEMDWZCK decides only
// how much the refusal says: with "T" it names the right price, with "N" it does not.
TEST_F(ProposedOnEntryTest, UnderFixedPricesOnlyTheStockCardsPriceIsTaken) {
  kind("WZ", "-");
  set.parameter("MKCKMCENA", Value("E")).parameter("MEMKM", Value("T")).parameter("MEMSTUJ", Value("T"));
  struct Case {
    double price;
    const char* cardPriceShown;  // MEMDWZCK
    bool accepted;
    const char* shown;
  };
  // The blanks before 2,50 belong to the expected text, as the price is printed right-aligned in a
  // fixed width.
  const Case cases[] = {
      {2, "T", false, "Błędna cena ewidencyjna. Powinna być          2,50"},
      {2, "N", false, "Błędna cena ewidencyjna."},
      {2.5, "N", true, ""},
  };
  for (const Case& c : cases) {
    set.parameter("R_CENA", Value(c.price)).parameter("MEMDWZCK", Value(c.cardPriceShown));
    set.dialogs().shown.clear();
    EXPECT_EQ(checkAgainstStockCard(), c.accepted) << c.price << c.cardPriceShown;
    EXPECT_EQ(set.dialogs().shown.empty() ? "" : set.dialogs().shown.front(), polish(c.shown)) << c.price;
  }
  // The cases share one data set, so the tables are closed once after the last of them, before the
  // fixture is destroyed.
  catalogue::closeAnyTables();
}

}  // namespace
}  // namespace gm::documents
