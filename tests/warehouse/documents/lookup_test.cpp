// The Tab lookups of document entry: which lookup each field opens, the
// sale-price proposals (markup and margin, rounding, and a margin of 100 %
// or more refused), and the stock-card list limited to the warehouse being
// entered - or, without one, to the warehouses of the user's access list;
// under the name-search system the product, stock-card and header
// searches, with typed texts compared as data.
#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "support/data_set_builder.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/operation_kinds.h"
#include "warehouse/documents/warehouses.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/lookups/customer_list.h"
#include "warehouse/documents/lookups/lookup_dispatch.h"
#include "warehouse/documents/lookups/lookup_functions.h"
#include "warehouse/documents/lookups/lot_price_choice.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/documents/customer_price_list.h"
#include "warehouse/documents/lookups/price_proposals.h"

namespace gm::documents {
namespace {

using console::key::Down;
using console::key::Enter;
using console::key::Tab;

// All three arguments take part in the choice. On R_CENA the kind 'T' gives LotPrices, 'C' gives
// CardPrices, and 'S' gives ReturnPriceLevel on a WZ but None on a PZ. Near misses such as R_SWWX,
// F_NRKOL and R_K_MAMX must stay at None, so a match on part of a name is not enough.
TEST(LookupDispatch, EachFieldOpensItsLookup) {
  const struct {
    const char* variable;
    char kind;
    const char* documentKind;
    LookupId expected;
  } cases[] = {
      {"R_CENA1", 'T', "WZ", LookupId::SalePrices},   {"R_CENA", 'T', "WZ", LookupId::LotPrices},
      {"R_NRKOL", 'T', "WZ", LookupId::LotPrices},    {"F_KH1", 'T', "", LookupId::Customers},
      {"R_SWWX", 'T', "WZ", LookupId::None},          {"R_SWW", 'T', "WZ", LookupId::Products},
      {"F_NRKOL", 'T', "", LookupId::None},           {"R_ILOSC", 'T', "PZ", LookupId::ScaleReading},
      {"R_ILOSC", 'T', "WZ", LookupId::None},         {"N_MAGAZYN", 'T', "", LookupId::Warehouses},
      {"R_RODZOPN", 'T', "PZ", LookupId::OperationKinds}, {"R_K_MAMX", 'T', "", LookupId::None},
      {"R_K_VAT", 'T', "", LookupId::TaxCodes},       {"R_WAZNYDO", 'T', "", LookupId::Today},
      {"R_CENA", 'S', "WZ", LookupId::ReturnPriceLevel}, {"R_CENA", 'S', "PZ", LookupId::None},
      {"R_CENA", 'C', "PZ", LookupId::CardPrices},    {"R_CENA1", 'C', "PZ", LookupId::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lookupFor(c.variable, c.kind, c.documentKind), c.expected) << c.variable << " " << c.kind;
  EXPECT_EQ(taxCodeClass("R_K_MAD"), 'D');
}

// A markup multiplies: 10 at 25 % is 10 * 1.25 = 12.5. A margin divides by what is left of 100 %:
// 10 * 100 / 75 = 13.33, so at 100 % the divisor is zero and at 150 % negative, and both give no
// price. Rounding 12.34 to a multiple of 0.5 gives 12.5, but 0.33 lies below the rounding step and
// is kept, where plain rounding would make it 0.5.
TEST(PriceProposals, ComputedPriceByMarginRule) {
  const struct {
    double price, rate;
    MarginRule rule;
    std::optional<double> expected;
  } cases[] = {
      {10, 25, {true, 0}, 12.5},       // markup on the purchase price
      {10, 25, {false, 0}, 10 * 100.0 / 75},  // margin of the sale price
      {10, 23.4, {true, 0.5}, 12.5},   // 12.34 rounded to a multiple of 0.5
      {0.3, 10, {true, 0.5}, 0.33},    // below the rounding: unchanged
      {10, 100, {false, 0}, std::nullopt},
      {10, 150, {false, 0}, std::nullopt},
      {10, 150, {true, 0}, 25},        // a markup of any size has a price
  };
  for (const auto& c : cases) {
    const std::optional<double> computed = computedPrice(c.price, c.rate, c.rule);
    // This has to be an ASSERT: the comparison below dereferences the expected value whenever a
    // price was computed, which is only allowed once both are known to be present or absent
    // together.
    ASSERT_EQ(computed.has_value(), c.expected.has_value()) << c.price << " " << c.rate;
    if (computed) {
      EXPECT_NEAR(*computed, *c.expected, 1e-9) << c.price << " " << c.rate;
    }
  }
}

// Seven entries come from the card price, two levels in use shown net, the same two shown gross,
// and the computed price net and gross. The two unused levels between Detal and Hurt leave no
// gaps. Detal is stored net, so its gross is 100 * 1.23 = 123; Hurt is stored gross, so its net is
// 123 / 1.23 = 100; the computed 10 becomes 12.3.
TEST(PriceProposals, LevelsInUseNetThenGrossThenComputed) {
  ProposalInput input;
  input.cardPrice = 8;
  input.vatRate = 23;
  input.levels[0] = {true, "Detal", 100, false};
  input.levels[3] = {true, "Hurt", 123, true};
  input.computed = 10;
  const std::vector<Proposal> proposals = priceProposals(input);
  ASSERT_EQ(proposals.size(), 7u);
  EXPECT_EQ(proposals[0].label, "Kartotekowa z KP        ");
  EXPECT_EQ(proposals[1].label, "Detal       z KP-netto  ");
  EXPECT_NEAR(proposals[2].value, 100, 1e-9) << "a level stored gross is shown net";
  EXPECT_EQ(proposals[3].label, "Detal       z KP-brutto ");
  EXPECT_NEAR(proposals[3].value, 123, 1e-9);
  EXPECT_NEAR(proposals[4].value, 123, 1e-9);
  EXPECT_EQ(proposals[6].label, "Wyliczona brutto (VAT)  ");
  EXPECT_NEAR(proposals[6].value, 12.3, 1e-9);
}

// Fixture with two warehouses and four stock cards: AB1, AB2 and XY1 in warehouse 1, AB3 in
// warehouse 2. The user session is shared by the whole process, so the constructor sets the user's
// number and levels again for each test; a test that lowers the levels to '5' therefore does not
// affect the next one built on this fixture.
class StockCardListTest : public ::testing::Test {
 protected:
  StockCardListTest() {
    session::UserSession& user = session::UserSession::current();
    user.moduleNumber = 5;
    user.user.number = " 1";
    user.user.levels = std::string(25, '1');
    set.append(kWarehousesTable, WarehouseRecord{"M  1", "", false});
    // The second field is the access list. It names user " 1" here and is empty for warehouse 1,
    // so a user limited to listed warehouses reaches only warehouse 2.
    set.append(kWarehousesTable, WarehouseRecord{"M  2", " 1", false});
    for (const auto& [warehouse, index] : {std::pair{"  1", "AB1"}, {"  1", "AB2"}, {"  1", "XY1"}, {"  2", "AB3"}}) {
      cards::ProductCard p;
      p.index = index;
      p.name = "Towar";
      set.product(p);
      cards::StockCard c;
      c.warehouse = warehouse;
      c.index = index;
      c.stock = 1;
      set.stockCard(c);
    }
    // Declared before any lookup runs, because lookUp dereferences what find returns for R_SWW
    // without testing it.
    set.context().memvars.declarePublic("R_SWW");
    set.context().memvars.declarePublic("R_MAGAZYN");
  }

  // Tab on R_SWW holding `typed` with R_MAGAZYN `warehouse`; the keys after
  // the source question; the index chosen.
  std::string lookUp(const char* warehouse, const char* typed, std::vector<int> keys) {
    // Each call gets a console of its own, so no key left over from an earlier lookup can reach
    // this one. The keys are queued before openLookup, which reads them as it runs and returns
    // when the dialogue is over. The cast below relies on the backend created here being the
    // headless one.
    console::Console console(std::make_unique<console::HeadlessBackend>());
    console::ConsoleScope scope(console);
    auto& script = static_cast<console::HeadlessBackend&>(console.backend());
    script.push(Enter);  // "Kartoteka Magazynowa"
    for (int key : keys) script.push(key);
    set.context().memvars.assign("R_MAGAZYN", xbase::Value(warehouse));
    set.context().memvars.assign("R_SWW", xbase::Value(typed));
    openLookup("R_SWW", 'T');
    return catalogue::trimmed(set.context().memvars.find("R_SWW")->strOr(""));
  }

  // Belongs to the fixture object, which gtest creates anew for each test, so rows and variables
  // added by one test are gone in the next. The derived fixtures add their own rows to this same
  // data set.
  testing::DataSetBuilder set;
};

// For warehouse 1 and "AB" the list holds AB1 and AB2. Three Downs would reach XY1, or AB3 of
// warehouse 2, if either limit were not applied; instead the cursor stops on AB2.
TEST_F(StockCardListTest, ListsOnlyTheWarehousesCardsOfThePrefix) {
  EXPECT_EQ(lookUp("  1", "AB", {Enter}), "AB1");
  EXPECT_EQ(lookUp("  1", "AB", {Down, Down, Down, Enter}), "AB2") << "the list ends with the prefix";
  EXPECT_EQ(lookUp("  1", "X", {Enter}), "XY1");
}

TEST_F(StockCardListTest, WithoutAWarehouseOnlyTheUsersWarehousesAreListed) {
  // Warehouse 2 lists the user; warehouse 1 lists nobody.
  session::UserSession::current().user.levels = std::string(25, '5');
  // If warehouse 1 were listed as well, the first Enter would return AB1. The second call shows
  // that no row follows AB3, as two Downs leave the cursor where it was.
  EXPECT_EQ(lookUp("", "AB", {Enter}), "AB3");
  EXPECT_EQ(lookUp("", "AB", {Down, Down, Enter}), "AB3");
}

// A row for the data set builder. Its fields function pairs each column name with the member that
// holds the value, and because Self is deduced, one mapping serves both const and modifiable
// records. The row types further down follow the same pattern, so a member left out of fields
// would not reach the table.
struct OperationKindRecord {
  std::string kind, sign, code, counterAccount, isDefault;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("RODZDOK", r.kind), f("PRZYROZ", r.sign), f("RODZOP", r.code), f("KONTOPRZEC", r.counterAccount),
        f("WSK", r.isDefault);
  }
};

// Adds one operation kind, W01 for WZ and "-", with account 300 and the default mark "T". The
// position's fields start empty, so an account found in R_KONTOPRZEC after a check can only have
// been put there by the check.
class OperationKindTest : public StockCardListTest {
 protected:
  OperationKindTest() {
    set.append(kOperationKindsTable, OperationKindRecord{"WZ", "-", "W01", "300", "T"});
    for (const auto& [name, value] : {std::pair{"TYP_DOK", "WZ"}, std::pair{"R_PRZYROZ", "-"}, std::pair{"R_RODZOP", ""},
                                      std::pair{"R_KONTOPRZEC", ""}, std::pair{"R_KONTO4", ""}, std::pair{"ZAPROP", ""},
                                      std::pair{"MEMOP", "T"}}) {
      set.context().memvars.declarePublic(name);
      set.context().memvars.assign(name, xbase::Value(value));
    }
  }
  // Puts the code into R_RODZOP first, since F_RODZOP is given only a logical argument and takes
  // the code from the variable.
  bool check(const char* code) {
    set.context().memvars.assign("R_RODZOP", xbase::Value(code));
    return xbase::functions().call("F_RODZOP", {xbase::Value(false)}).logicalOr(false);
  }
};

TEST_F(OperationKindTest, KnownCodeTakesItsAccountsAndUnknownOneIsRefused) {
  EXPECT_TRUE(check("W01"));
  EXPECT_EQ(catalogue::trimmed(set.context().memvars.find("R_KONTOPRZEC")->strOr("")), "300");
  // Level 1: asked whether to add it; "NIE" refuses.
  set.dialogs().answers = {2};
  EXPECT_FALSE(check("W99"));
  // Below level 1: refused at once.
  session::UserSession::current().user.levels = std::string(25, '5');
  EXPECT_FALSE(check("W99"));
  EXPECT_EQ(set.dialogs().shown.back(), "Brak takiego kodu operacji!");
}

TEST_F(OperationKindTest, OnlyOneDefaultEntryPerKindAndSign) {
  // The key joins kind and sign, so "WZ-" meets the W01 row, which is already marked as default,
  // and is refused, while "RW-" has no such row and is accepted. The fallback of logicalOr is in
  // each case the opposite of the expected answer, so a result that is not logical fails the test.
  EXPECT_FALSE(xbase::functions().call("F_WSK", {xbase::Value("WZ-"), xbase::Value(true)}).logicalOr(true));
  EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("Już wybrano domyślny rodzaj operacji!"));
  EXPECT_TRUE(xbase::functions().call("F_WSK", {xbase::Value("RW-"), xbase::Value(true)}).logicalOr(false));
}


// The remembered order does not decide by itself: a remembered 1 becomes 3 on a PZ and 4 on a WZ,
// and a remembered 4 becomes 1 on an RW. The starting order and the symbol order are separate
// results, as R_DOSTAWCA on a WZ shows: it starts in 3 but has 4 as its symbol order.
TEST(CustomerList, TabCyclesTownTaxNumberAndTheKindsSymbolOrder) {
  const struct {
    const char* kind;
    const char* variable;
    int remembered, start, symbolOrder;
  } cases[] = {
      {"PZ", "R_OPIS", 1, 3, 3},     {"WZ", "R_OPIS", 1, 4, 4},     {"RW", "R_OPIS", 4, 1, 1},
      {"WZ", "R_DOSTAWCA", 1, 3, 4}, {"RS", "R_OPIS", 4, 4, 4},     {"  ", "F_KH", 1, 1, 1},
  };
  for (const auto& c : cases) {
    const CustomerOrders orders = customerOrders(c.kind, c.variable, c.remembered);
    EXPECT_EQ(orders.start, c.start) << c.kind << " " << c.variable;
    EXPECT_EQ(orders.symbolOrder, c.symbolOrder) << c.kind << " " << c.variable;
  }
  // The second argument is the symbol order that closes the cycle: from 4 to 2 (town), to 6 (tax
  // number) and back to 4.
  EXPECT_EQ(nextCustomerOrder(4, 4), 2);
  EXPECT_EQ(nextCustomerOrder(2, 4), 6);
  EXPECT_EQ(nextCustomerOrder(6, 4), 4);
}

// Supplier and receiver default to true, so a row given only code, town and tax number can be
// offered on incoming and outgoing documents alike.
struct CustomerRow {
  std::string code, town, taxNumber;
  bool supplier = true, receiver = true;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.code), f("MIASTO", r.town), f("NIP", r.taxNumber), f("DOSTAWCA", r.supplier),
        f("ODBIORCA", r.receiver);
  }
};

struct HeaderRow {
  std::string unit, warehouse, kind, sign, number, contractor;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit), f("MAGAZYN", r.warehouse), f("RODZDOK", r.kind), f("PRZYROZ", r.sign), f("NRDOK", r.number),
        f("OPIS", r.contractor);
  }
};

// Adds three customers, entered in an order that is neither by symbol, nor by town, nor by tax
// number, so a list shown in the order of entry would not pass for a sorted one. The variables
// read by the lookups are declared and emptied here, and each test sets only those it needs.
class EntryListsTest : public StockCardListTest {
 protected:
  EntryListsTest() {
    set.append(kCustomersTable, CustomerRow{"BETA", "Radom", "222"});
    set.append(kCustomersTable, CustomerRow{"ALFA", "Zabrze", "333"});
    set.append(kCustomersTable, CustomerRow{"GAMMA", "Kielce", "111"});
    for (const char* name : {"R_OPIS", "F_KH1", "A_MAG", "A_TYPD", "A_PRZYROZ", "A_DOK", "TYP_DOK", "R_RODZDOK", "MEMKL"})
      set.context().memvars.declarePublic(name), set.context().memvars.assign(name, xbase::Value(""));
  }
  // Closes the tables the lookups opened. A derived destructor runs before the members of its base
  // are destroyed, so the data set still exists at this point.
  ~EntryListsTest() override { catalogue::closeAnyTables(); }

  // Tab on the variable with the keys; the variable's value after it.
  std::string tab(const char* variable, std::vector<int> keys) {
    console::Console console(std::make_unique<console::HeadlessBackend>());
    console::ConsoleScope scope(console);
    auto& script = static_cast<console::HeadlessBackend&>(console.backend());
    for (int key : keys) script.push(key);
    openLookup(variable, 'T');
    return catalogue::trimmed(set.context().memvars.find(variable)->strOr(""));
  }
};

TEST_F(EntryListsTest, CustomerListInSymbolTownAndTaxNumberOrder) {
  set.context().memvars.assign("TYP_DOK", xbase::Value("PZ"));
  EXPECT_EQ(tab("R_OPIS", {Enter}), "ALFA");
  EXPECT_EQ(tab("R_OPIS", {Tab, Enter}), "GAMMA") << "by town: Kielce first";
  EXPECT_EQ(tab("R_OPIS", {Tab, Tab, Down, Enter}), "BETA") << "by tax number: 111, 222";
  // The third Tab completes the cycle, so Down moves from ALFA to BETA. In town order the same key
  // would also have to start from GAMMA, which is why the test above takes the first row after a
  // single Tab.
  EXPECT_EQ(tab("R_OPIS", {Tab, Tab, Tab, Down, Enter}), "BETA") << "back in symbol order";
  set.context().memvars.assign("R_OPIS", xbase::Value("X"));
  set.context().memvars.assign("TYP_DOK", xbase::Value("WZ"));
  set.context().memvars.assign("MEMKL", xbase::Value("N"));
  EXPECT_EQ(tab("R_OPIS", {Enter}), "X") << "no lookup when the receivers are not checked";
}

// Shift+Tab on a WZ's price takes the level whose symbol MEMC0WZK names;
// Ctrl+Tab offers the card price and the first level's price.
TEST_F(EntryListsTest, PriceKeysTakeTheReturnLevelOrAPriceOfTheProductCard) {
  cards::ProductCard product;
  product.index = "PR";
  product.price = 4;
  product.levels = {10, 20, 30, 40, 60};
  set.product(product);
  for (const auto& [name, symbol] : {std::pair{"MKCSC1", "A"}, {"MKCSC2", "B"}, {"MKCSC3", "C"}, {"MKCSC4", "D"},
                                     {"MKCSC6", "M"}, {"MKCCENA1", "Zakupu"}})
    set.parameter(name, xbase::Value(symbol));
  set.context().memvars.declarePublic("R_CENA");
  set.context().memvars.assign("R_SWW", xbase::Value("PR"));
  std::string shown;
  // Sets R_CENA to 1 before each lookup, so a result of 1 means the price was left alone and -1
  // that the variable holds no number. The document kind and level are also set each time, which
  // makes the calls independent of their order.
  const auto price = [&](const char* documentKind, const char* level, char key, std::vector<int> keys) {
    set.context().memvars.assign("TYP_DOK", xbase::Value(documentKind));
    set.parameter("MEMC0WZK", xbase::Value(level));
    set.context().memvars.assign("R_CENA", xbase::Value(1.0));
    console::Console console(std::make_unique<console::HeadlessBackend>());
    console::ConsoleScope scope(console);
    auto& script = static_cast<console::HeadlessBackend&>(console.backend());
    // Runs when the queued keys reach kMarker, while the lookup is still on the screen; after
    // openLookup returns the list can no longer be read. Only the call that queues a marker adds
    // text to shown.
    script.onMarker([&] {
      for (int r = 0; r < console::Screen::kRows; ++r) shown += console.screen().rowUtf8(r) + "\n";
    });
    for (int k : keys) script.push(k);
    openLookup("R_CENA", key);
    return set.context().memvars.find("R_CENA")->numOr(-1);
  };
  EXPECT_EQ(price("WZ", "D", 'S', {}), 40) << "CENAD";
  EXPECT_EQ(price("WZ", "M", 'S', {}), 60);
  EXPECT_EQ(price("WZ", " ", 'S', {}), 1) << "no level named: the price stays";
  EXPECT_EQ(price("PZ", "D", 'S', {}), 1) << "only on a WZ";
  EXPECT_EQ(price("PZ", " ", 'C', {Enter}), 4) << "Cena kartotekowa:";
  EXPECT_EQ(price("PZ", " ", 'C', {Down, Enter}), 10) << "the first level";
  // Copies the screen first and then leaves with Esc, which must keep the price at 1. The three
  // text checks below read this copy.
  EXPECT_EQ(price("PZ", " ", 'C', {console::HeadlessBackend::kMarker, console::key::Esc}), 1);
  EXPECT_NE(shown.find("Ceny z Kartoteki Produktów"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Cena kartotekowa:"), std::string::npos) << shown;
  // The heading of the first level is made from the MKCCENA1 parameter set above, "Zakupu".
  EXPECT_NE(shown.find("Cena      Zakupu:"), std::string::npos) << shown;
}

TEST_F(EntryListsTest, EscOffersTheSwitchOfLookupSystemsOnlyUnderTheUsersChoice) {
  set.context().memvars.assign("TYP_DOK", xbase::Value("PZ"));
  // Clears the dialogs already shown before pressing Esc, so an offer made in an earlier call
  // cannot count for this one. Only style 3 ends with the offer; styles 1 and 2 close without it.
  const auto asked = [&](int style) {
    set.parameter("MKCJAKTAB", xbase::Value(static_cast<double>(style)));
    set.dialogs().shown.clear();
    tab("R_OPIS", {console::key::Esc});
    return !set.dialogs().shown.empty() && set.dialogs().shown.back() == "Zmiana systemu podpowiedzi";
  };
  EXPECT_FALSE(asked(1));
  EXPECT_FALSE(asked(2));
  EXPECT_TRUE(asked(3));
}

TEST_F(EntryListsTest, LookupsByNameForTheFormsOfOtherParts) {
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope scope(console);
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  // The card forms give the warehouse's value and read the one chosen back.
  script.push(Down);
  script.push(Enter);
  xbase::ValueList warehouse{xbase::Value("")};
  // Passed as a span over a named list, so the function can write the chosen warehouse back into
  // the caller's element. TAB_TYPD below is given a temporary list instead and leaves its result
  // in A_TYPD.
  xbase::functions().call("TAB_MAG", std::span<xbase::Value>(warehouse));
  EXPECT_EQ(catalogue::trimmed(warehouse[0].strOr("")), "2");
  // The kind change: "Wszystkie dokumenty" first.
  set.context().memvars.declarePublic("A_TYPD");
  script.push(Enter);
  xbase::functions().call("TAB_TYPD", xbase::ValueList{xbase::Value("F4")});
  EXPECT_EQ(set.context().memvars.find("A_TYPD")->strOr(""), "**");
}

// Style 2 replaces the list by a search form: the letters are typed as single keys and PgDn runs
// the search. One customer matches, so no further Enter is needed to choose it.
TEST_F(EntryListsTest, NameSearchSystemFindsTheCustomerByItsSymbol) {
  set.context().memvars.assign("TYP_DOK", xbase::Value("PZ"));
  set.parameter("MKCJAKTAB", xbase::Value(2.0));
  std::vector<int> keys;
  for (const char c : std::string("BETA")) keys.push_back(c);
  keys.push_back(console::key::PgDn);
  EXPECT_EQ(tab("R_OPIS", keys), "BETA");
}

TEST_F(EntryListsTest, DocumentsOfAllWarehousesOnlyThoseTheUserMayUse) {
  set.append(78, HeaderRow{"M", "  1", "WZ", "-", "WZ/1", "ALFA"});
  set.append(78, HeaderRow{"M", "  2", "WZ", "-", "WZ/2", "BETA"});
  set.context().memvars.declarePublic("RODZ_DOK");
  set.context().memvars.assign("RODZ_DOK", xbase::Value("D"));
  ASSERT_TRUE(openDocumentTables("**", true));
  // Level 1 sees both warehouses; level 5 only warehouse 2, whose list names the user.
  EXPECT_EQ(tab("A_DOK", {Enter}), "WZ/1");
  EXPECT_EQ(catalogue::trimmed(set.context().memvars.find("A_MAG")->strOr("")), "1");
  session::UserSession::current().user.levels = std::string(25, '5');
  // The first lookup filled A_MAG with "1". Left there, it would count as a warehouse given by the
  // user and lead to WZ/1 again, whatever the access lists say.
  set.context().memvars.assign("A_MAG", xbase::Value(""));
  EXPECT_EQ(tab("A_DOK", {Enter}), "WZ/2");
  EXPECT_EQ(catalogue::trimmed(set.context().memvars.find("A_MAG")->strOr("")), "2");
  // A warehouse given: its documents, whoever asks.
  set.context().memvars.assign("A_MAG", xbase::Value("1"));
  // The levels are still '5' and warehouse 1 does not list the user, so it is the given warehouse
  // alone that brings WZ/1 back.
  EXPECT_EQ(tab("A_DOK", {Enter}), "WZ/1");
}

// Puts the fixtures above under the name-search system by setting MKCJAKTAB to 2. The base
// constructors run first, so the customers, cards and variables are ready when this is done.
class NameSearchTest : public EntryListsTest {
 protected:
  NameSearchTest() {
    set.parameter("MKCJAKTAB", xbase::Value(2.0));
    set.context().memvars.declarePublic("CTRLNAZWA");
    // Entry reads its forms over an area of its own, not the products'.
    set.context().extension<table::WorkAreas>().select(kEntryArea);
  }
  static constexpr int kEntryArea = 500;
  // The keys of a typed text, then `after`.
  static std::vector<int> typed(const std::string& text, std::vector<int> after) {
    std::vector<int> keys(text.begin(), text.end());
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
  }
  std::string value(const char* name) { return catalogue::trimmed(set.context().memvars.find(name)->strOr("")); }
  // WZ/1 of warehouse 1 for ALFA and WZ/2 of warehouse 2 for BETA, in the
  // register of every kind.
  bool openTwoWorkingHeaders() {
    set.append(78, HeaderRow{"M", "  1", "WZ", "-", "WZ/1", "ALFA"});
    set.append(78, HeaderRow{"M", "  2", "WZ", "-", "WZ/2", "BETA"});
    for (const auto& [name, value] : {std::pair{"RODZ_DOK", "D"}, std::pair{"WYB_DOK", "**"}}) {
      set.context().memvars.declarePublic(name);
      set.context().memvars.assign(name, xbase::Value(value));
    }
    return openDocumentTables("**", true);
  }
};

TEST_F(NameSearchTest, AProductFoundGivesItsIndexAndNames) {
  // "Kartoteka Produktów" (preselected), the index typed, the search run.
  EXPECT_EQ(tab("R_SWW", {Enter, 'X', 'Y', console::key::PgDn}), "XY1");
  EXPECT_EQ(value("CTRLNAZWA"), "Towar");
}

TEST_F(NameSearchTest, AStockCardFoundGivesItsIndexAndItsWarehouseToAnEmptyOne) {
  set.context().memvars.assign("R_MAGAZYN", xbase::Value(""));
  // "Kartoteka Magazynowa", warehouse 2, the index prefix, the search run.
  std::vector<int> keys{console::key::Right, Enter, '2', Enter, 'A', 'B', console::key::PgDn};
  EXPECT_EQ(tab("R_SWW", keys), "AB3");
  EXPECT_EQ(value("R_MAGAZYN"), "2");
}

TEST_F(NameSearchTest, TheHeaderSearchFindsTheDocumentAndATypedConditionIsOnlyText) {
  ASSERT_TRUE(openTwoWorkingHeaders());
  // The contractor typed, the search run: the one header found.
  EXPECT_EQ(tab("A_DOK", typed("BETA", {console::key::PgDn})), "WZ/2");
  // Text that would be a condition if it were spliced finds nothing.
  set.context().memvars.assign("A_DOK", xbase::Value(""));
  // Taken as part of a condition, the .OR..T. would hold for every header and one of them would
  // end up in A_DOK. Compared as data, it equals no contractor, and A_DOK stays empty.
  EXPECT_EQ(tab("A_DOK", typed("\"+\"\".OR..T.", {console::key::PgDn, Enter, console::key::Esc})), "");
}

TEST_F(NameSearchTest, ARestrictedUserFindsOnlyTheCardsAndHeadersOfTheirWarehouses) {
  ASSERT_TRUE(openTwoWorkingHeaders());
  // Empties R_MAGAZYN as well as the variable looked up, because a card found fills in its
  // warehouse and would narrow the next search to it.
  const auto search = [&](const char* variable, const std::vector<int>& keys) {
    set.context().memvars.assign(variable, xbase::Value(""));
    set.context().memvars.assign("R_MAGAZYN", xbase::Value(""));
    return tab(variable, keys);
  };
  // No warehouse, the index "AB": every card "AB..." matches, so the
  // unrestricted user picks from a list of them (the first); no text in
  // the header search: both headers. The second card search is offered
  // the source and the values of the first again.
  const std::vector<int> anyHeader{console::key::PgDn, Enter};
  EXPECT_EQ(search("R_SWW", {console::key::Right, Enter, Enter, 'A', 'B', console::key::PgDn, Enter}), "AB1");
  EXPECT_EQ(search("A_DOK", anyHeader), "WZ/1");
  // Warehouse 2 lists the user, warehouse 1 nobody: the one card and
  // header of warehouse 2 are found at once.
  session::UserSession::current().user.levels = std::string(25, '5');
  xbase::functions().call("UPRDMG", xbase::ValueList{});
  EXPECT_EQ(search("R_SWW", {Enter, console::key::PgDn, Enter}), "AB3");
  EXPECT_EQ(value("R_MAGAZYN"), "2");
  EXPECT_EQ(search("A_DOK", anyHeader), "WZ/2");
}

// Method 'R' offers lots on each kind tried, provided the third argument is true. Method 'S'
// offers the stock card on WZ and IN but nothing on PZ, and 'E' does so on MM only. Without cards
// nothing is offered. Lots are refused by year only for a 1994 lot month with a 1995 document;
// equal years pass.
TEST(LotPriceChoice, WhichListTheKindAndMethodOffer) {
  using enum DocumentKind;
  const struct {
    DocumentKind kind;
    char method;
    bool cards;
    PriceChoice expected;
  } cases[] = {
      {PZ, 'R', true, PriceChoice::Lots},       {PC, 'R', true, PriceChoice::Lots},
      {WZ, 'R', true, PriceChoice::Lots},       {WZ, 'R', false, PriceChoice::None},
      {PZ, 'S', true, PriceChoice::None},       {PC, 'E', true, PriceChoice::None},
      {WZ, 'S', true, PriceChoice::StockCard},  {WZ, 'E', true, PriceChoice::None},
      {PW, 'E', true, PriceChoice::None},       {MM, 'E', true, PriceChoice::StockCard},
      {IN, 'S', true, PriceChoice::StockCard},  {RW, 'S', false, PriceChoice::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(priceChoiceFor(c.kind, c.method, c.cards), c.expected) << kindCode(c.kind) << " " << c.method;
  EXPECT_TRUE(lotsRefusedByYear(1994, 1995));
  EXPECT_FALSE(lotsRefusedByYear(1994, 1994));
  EXPECT_FALSE(lotsRefusedByYear(1995, 1995));
}

struct CustomerPriceRow {
  std::string contractor, index;
  double price = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.contractor), f("INDEKS", r.index), f("CENA", r.price);
  }
};

// A WZ position of product A1 in warehouse 1, whose card has two lots:
// the older of 3 at 2.00, the newer of 4 at 3.00 with its batch and
// location.
class LotChoiceTest : public ::testing::Test {
 protected:
  LotChoiceTest() {
    cards::ProductCard p;
    p.index = "A1";
    // The fourth level is the one the last test expects as CENAD on a transfer.
    p.levels[3] = 9.5;
    set.product(p);
    cards::StockCard c;
    c.warehouse = "  1";
    c.index = "A1";
    c.stock = 7;
    // The average of the two lots by quantity: (3 * 2.00 + 4 * 3.00) / 7 = 18 / 7, or 2.57. It
    // differs from both lot prices, so a test can tell which source a price came from.
    c.price = 2.57;
    set.stockCard(c);
    for (const auto& [day, stock, price] : {std::tuple{5, 3.0, 2.0}, {9, 4.0, 3.0}}) {
      cards::Lot l;
      l.warehouse = "  1";
      l.index = "A1";
      l.number = *cards::lotDateCode(xbase::Date::fromYmd(2024, 3, day)) + "  1";
      l.stock = stock;
      l.purchasePrice = price;
      // One more than the purchase price, which gives selling prices of 3 and 4 and keeps the two
      // prices of a lot distinguishable.
      l.salePrice = price + 1;
      l.batch = day == 9 ? "PARTIA9" : "";
      l.location = day == 9 ? "R9" : "";
      set.lot(l);
    }
    // 'R' makes the lookup offer lots, and the month 2403 agrees with the lots' dates and the
    // document date in March 2024. Tests that need the stock card or the refusal by year change
    // these parameters before calling tab.
    set.parameter("MKCKMCENA", xbase::Value("R")).parameter("MEMKM", xbase::Value("T")).parameter("MKCMC", xbase::Value("2403"));
    for (const auto& [name, value] :
         {std::pair<const char*, xbase::Value>{"TYP_DOK", xbase::Value("WZ")}, {"F", xbase::Value("D")},
          {"R_WYR", xbase::Value("M")}, {"R_MAGAZYN", xbase::Value("  1")}, {"R_SWW", xbase::Value("A1")},
          {"R_CENA", xbase::Value(0.0)}, {"R_CENA1", xbase::Value(0.0)}, {"R_NRKOL", xbase::Value("      ")},
          {"R_PARTIA", xbase::Value("")}, {"R_LOKALIZ", xbase::Value("")}, {"R_NRSER", xbase::Value("")},
          {"R_NOWE1", xbase::Value("")}, {"R_WAZNYDO", xbase::Value(xbase::Date())}, {"R_OPIS", xbase::Value("KL1")},
          {"R_DATAD", xbase::Value(xbase::Date::fromYmd(2024, 3, 20))}, {"R_JEDNW", xbase::Value("szt")},
          {"R_PRZEL_JM", xbase::Value(1.0)}}) {
      set.context().memvars.declarePublic(name);
      set.context().memvars.assign(name, value);
    }
  }
  ~LotChoiceTest() override { catalogue::closeAnyTables(); }

  // Tab on the purchase price with the keys.
  void tab(std::vector<int> keys) {
    console::Console console(std::make_unique<console::HeadlessBackend>());
    console::ConsoleScope scope(console);
    auto& script = static_cast<console::HeadlessBackend&>(console.backend());
    for (int key : keys) script.push(key);
    openLookup("R_CENA", 'T');
  }
  double number(const char* name) { return set.context().memvars.find(name)->numOr(-1); }
  std::string text(const char* name) { return catalogue::trimmed(set.context().memvars.find(name)->strOr("")); }

  testing::DataSetBuilder set;
};

TEST_F(LotChoiceTest, ALotChosenGivesThePositionItsNumberPriceAndAttributes) {
  // The older lot stands first, so Down is needed to reach the one of 9 March. Its purchase price
  // 3 goes to R_CENA and its selling price 4 to R_CENA1.
  tab({Down, Enter});
  EXPECT_EQ(text("R_NRKOL"), *cards::lotDateCode(xbase::Date::fromYmd(2024, 3, 9)) + "  1");
  EXPECT_EQ(number("R_CENA"), 3);
  EXPECT_EQ(number("R_CENA1"), 4) << "a new position takes the lot's selling price";
  EXPECT_EQ(text("R_PARTIA"), "PARTIA9");
  EXPECT_EQ(text("R_LOKALIZ"), "R9");
  // On update the selling price stays.
  set.context().memvars.assign("F", xbase::Value("A"));
  set.context().memvars.assign("R_CENA1", xbase::Value(7.0));
  // Takes the older lot, whose selling price is 3. R_CENA1 was set to 7 beforehand, so finding 7
  // shows that an update does not overwrite it.
  tab({Enter});
  EXPECT_EQ(number("R_CENA"), 2);
  EXPECT_EQ(number("R_CENA1"), 7);
  // Esc chooses nothing.
  tab({console::key::Esc});
  EXPECT_EQ(number("R_CENA"), 2);
}

TEST_F(LotChoiceTest, LotsOfA1994MonthAreRefusedToA1995Document) {
  // The month 9412 belongs to 1994 and the document date set next to 1995, the pair of years that
  // is refused. R_CENA then keeps its initial 0.
  set.parameter("MKCMC", xbase::Value("9412"));
  set.context().memvars.assign("R_DATAD", xbase::Value(xbase::Date::fromYmd(1995, 1, 2)));
  tab({Enter});
  ASSERT_FALSE(set.dialogs().shown.empty());
  EXPECT_EQ(set.dialogs().shown.back(),
            catalogue::polish("Nie można w dokumentach roku 1995 wybierać podpowiedzi ze specyfikacji dostaw roku 1994"));
  EXPECT_EQ(number("R_CENA"), 0);
}

TEST_F(LotChoiceTest, OutsideLotsTheStockCardsPriceAndAfterAChoiceTheCustomersOwnPrice) {
  set.parameter("MKCKMCENA", xbase::Value("S"));
  tab({Enter});
  EXPECT_EQ(number("R_CENA"), 2.57);
  // No customer price list is in use yet, so the selling price is left at 0; the next lookup
  // repeats the same choice with the list turned on.
  EXPECT_EQ(number("R_CENA1"), 0);
  set.append(kCustomerPriceListTable, CustomerPriceRow{"KL1", "A1", 5.25});
  set.append(kCustomerPriceListTable, CustomerPriceRow{"KL2", "A1", 6.5});
  set.parameter("MEMCENNIK", xbase::Value(true));
  tab({Enter});
  // The row is found by contractor and index together: R_OPIS holds KL1, so 5.25 is taken and not
  // the 6.50 of KL2 for the same product.
  EXPECT_EQ(number("R_CENA1"), 5.25);
  // The service module gives a transfer the product's CENAD; the customer's price still wins.
  set.context().memvars.assign("TYP_DOK", xbase::Value("MM"));
  set.parameter("MEMSERWIS", xbase::Value(true));
  set.context().memvars.assign("R_OPIS", xbase::Value("KL3"));
  tab({Enter});
  // KL3 has no row in the price list, so nothing replaces the product's fourth level price.
  EXPECT_EQ(number("R_CENA1"), 9.5);
  EXPECT_EQ(customerListPrice("KL2", "A1"), 6.5);
  EXPECT_EQ(customerListPrice("KL2", "A12345"), std::nullopt) << "wider than the list's index";
}

}  // namespace
}  // namespace gm::documents
