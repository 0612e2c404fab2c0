// The dictionaries as the card form reaches them: Tab in a field of the
// form (HELPA by the field's variable) opens the field's dictionary - the
// PKWiU table, the CN codes, the kinds of goods, the VAT codes and the GTU
// codes - and Enter puts the chosen code into the field's variable; a CN
// code the table lacks is added from the field's check when the user says
// so, and refused when not.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/numbers.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/field_lookups_lists.h"

namespace gm::cards {
namespace {

struct PkwiuCode {
  std::string code, description, vat;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW_KU", r.code), f("OPIS", r.description), f("K_VAT", r.vat);
  }
};

struct CnCode {
  std::string code, description;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KODCN", r.code), f("OPIS", r.description);
  }
};

struct GoodsKind {
  std::string kind;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("RODZT", r.kind);
  }
};

TEST(FieldLookups, TabInACardFieldChoosesFromItsDictionary) {
  testing::DataSetBuilder set;
  set.append(54, PkwiuCode{"28.11.12", "Kable", "23"});
  set.append(57, CnCode{"85444290", "Przewody"});
  set.append(247, GoodsKind{"KABLE"});
  set.rateCode("V23", 23);
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  const struct {
    const char* variable;
    const char* chosen;
  } cases[] = {{"R_SWW_KU", "28.11.12"}, {"R_KODCN", "85444290"}, {"R_RODZT", "KABLE"}, {"R_K_VAT", "23"}, {"R_GTU", "01"}};
  for (const auto& c : cases) {
    xbase::MemvarStore& memvars = set.context().memvars;
    memvars.declarePublic(c.variable);
    memvars.assign(c.variable, xbase::Value(""));
    script.push(console::key::Enter);
    xbase::functions().call("HELPA", {xbase::Value("KAWCZYT"), xbase::Value(1), xbase::Value(c.variable)});
    const xbase::Value* value = memvars.find(c.variable);
    ASSERT_NE(value, nullptr);
    std::string text(value->strOr(""));
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, c.chosen) << c.variable;
  }
}

TEST(FieldLookups, ACnCodeTheTableLacksIsAddedFromTheFieldCheckOnlyWhenTheUserSaysSo) {
  const struct {
    int answer;  // to "Brak kodu CN! Czy dopisać?"
    bool accepted;
  } cases[] = {{1, true}, {2, false}};
  for (const auto& c : cases) {
    testing::DataSetBuilder set;
    set.append(57, CnCode{"85444290", "Przewody"});
    console::Console console(std::make_unique<console::HeadlessBackend>());
    console::ConsoleScope consoleScope(console);
    static_cast<console::HeadlessBackend&>(console.backend()).push(console::key::PgDn);  // the form's OK
    set.dialogs().answers = {c.answer};
    EXPECT_EQ(xbase::functions().call("SPRKODCN", {xbase::Value("87654321")}).logicalOr(false), c.accepted);
    std::vector<std::string> codes;
    for (const CnCode& code : set.records<CnCode>(57)) codes.push_back(code.code);
    const std::vector<std::string> expected =
        c.accepted ? std::vector<std::string>{"85444290", "87654321"} : std::vector<std::string>{"85444290"};
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(set.dialogs().shown.size(), 1u);
  }
}

// A date field takes today; the month field of the turnover view's filter
// takes the warehouse month; a product chosen by Tab leaves its names for
// Ctrl+F1 in a stock card's name field, which takes them only there.
TEST(FieldLookups, DatesTheViewMonthAndTheNamesOfTheLastChosenProduct) {
  testing::DataSetBuilder set;
  set.parameter("MKCMC", xbase::Value("2403"));
  set.product({.index = "A1", .name = "Sruba", .secondName = "M6"});
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  xbase::MemvarStore& memvars = set.context().memvars;
  for (const char* name : {"F2", "R_SWW", "R_NAZWA", "R_NAZWA1", "CTRLNAZWA", "CTRLNAZWA1", "AKC"}) {
    memvars.declarePublic(name);
    memvars.assign(name, xbase::Value(""));
  }
  memvars.declarePublic("R_DATA");
  memvars.assign("R_DATA", xbase::Value(xbase::Date::fromYmd(2001, 1, 1)));
  const auto call = [](const char* function, const char* procedure, const char* variable) {
    xbase::functions().call(function, {xbase::Value(procedure), xbase::Value(1), xbase::Value(variable)});
  };
  const auto text = [&](const char* name) { return std::string(memvars.find(name)->strOr("")); };

  call("HELPA", "GT_KA", "R_DATA");
  EXPECT_EQ(memvars.find("R_DATA")->date(), xbase::today());
  call("HELPA", "KLAFUN", "F2");
  EXPECT_EQ(text("F2"), "2403");

  const xbase::FunctionOverride listStyle("PODPJAK", [](xbase::Args&) { return xbase::Value(true); });
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  script.push(console::key::Enter);  // "Z Kartoteki Produktów"
  script.push(console::key::Enter);  // its first product
  call("HELPA", "GT_KA", "R_SWW");
  EXPECT_EQ(catalogue::trimmed(text("R_SWW")), "A1");
  memvars.assign("AKC", xbase::Value("KC"));
  call("P_CTRL_F1", "GT_KA", "R_NAZWA");
  EXPECT_EQ(text("R_NAZWA"), "");
  memvars.assign("AKC", xbase::Value("KM"));
  call("P_CTRL_F1", "GT_KA", "R_NAZWA");
  EXPECT_EQ(text("R_NAZWA").substr(0, 5), "Sruba");
  EXPECT_EQ(text("R_NAZWA1").substr(0, 2), "M6");
}

struct Branch {
  std::string code, description;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("BRANZA", r.code), f("OPIS", r.description);
  }
};

struct Country {
  std::string code, name;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KODKRAJU", r.code), f("OPIS", r.name);
  }
};

struct Customer {
  std::string code, name;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.code), f("NAZWA1", r.name);
  }
};

struct CodedProduct {
  std::string index, pkwiu;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("SWW_KU", r.pkwiu);
  }
};

struct Stocktaking {
  std::string number, description;
  bool perDelivery = false;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("NR_REMAN", r.number), f("OPISEK", r.description), f("IWFIFO", r.perDelivery);
  }
};

// The branch tried first wins: the warehouse picker for R_MAGAZYN, the lots
// for K_CENAAKT before the prices, and Enter in a list writes the chosen
// value - into the variable, or where the customer rules send it; Esc
// writes nothing.
TEST(FieldLookups, TheVariableNameChoosesTheListAndEnterWritesItsValue) {
  testing::DataSetBuilder set;
  set.append(50, Branch{"HURT", "Hurtownie"});
  set.append(225, Country{"DE", "Niemcy"});
  set.append(33, Customer{"ABC", "Firma ABC"});
  set.append(87, Stocktaking{"00007", "Roczna", true});
  set.product({.index = "A1", .name = "Sruba", .vatCode = "23", .price = 3, .levels = {12.3, 0, 0, 0, 0}});
  set.append(71, CodedProduct{"B2", "28.11.12"});
  set.rateCode("V23", 23);
  set.parameter("MKCPOBC1", xbase::Value("T"));
  set.stockCard({.warehouse = "  1", .index = "A1", .price = 7});
  Lot lot;
  lot.warehouse = "  1";
  lot.index = "A1";
  lot.number = "240101001";
  lot.stock = 3;
  lot.purchasePrice = 4.5;
  set.lot(lot);
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  const xbase::FunctionOverride warehouses("TAB_MAG", [](xbase::Args& a) {
    a.ref(0) = xbase::Value("  9");
    return xbase::Value(true);
  });
  xbase::MemvarStore& memvars = set.context().memvars;
  const auto assign = [&](const char* name, xbase::Value v) {
    memvars.declarePublic(name);
    memvars.assign(name, std::move(v));
  };
  const auto text = [&](const char* name) {
    std::string t(memvars.find(name)->strOr(""));
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  };
  const struct {
    const char* variable;
    int key;            // 0: none (the list is not ours)
    const char* table;  // AKC
    const char* kind;   // A_ZB
    const char* written;  // the variable that takes the value
    const char* value;
  } cases[] = {
      {"R_MAGAZYN", 0, "KM", "KA", "R_MAGAZYN", "9"},  // the picker is the override
      {"R_BR", console::key::Enter, "KM", "KA", "R_BR", "HURT"},
      {"R_BR", console::key::Esc, "KM", "KA", "R_BR", "stare"},
      {"R_KRAJP", console::key::Enter, "KM", "KA", "R_KRAJP", "DE"},
      {"F_KLIENT", console::key::Enter, "KM", "KA", "F_KLIENT", "ABC"},
      {"X_KLIENT", console::key::Enter, "KM", "KA", "R_KLIENT", "ABC"},
      {"R_DOSTAWCA", console::key::Enter, "KM", "KA", "R_DOSTAWCA", "ABC"},
      {"K_CENAAKT", console::key::Enter, "KM", "KMR", "K_CENAAKT", "4.5"},
      {"K_STANFAKT", console::key::Enter, "KM", "KMR", "K_STANFAKT", "3"},
      {"K_STANFAKT", console::key::Enter, "KM", "KMR", "K_CENAAKT", "4.5"},  // an empty price takes the lot's
      {"R_CENAAKT", console::key::Enter, "KM", "DN", "R_CENAAKT", "7"},
      {"R_CENAAKT", console::key::Enter, "KM", "KA", "R_CENAAKT", "3"},     // the product's card price
      {"K_CENAD", console::key::Down, "KM", "KMP", "K_CENAD", "10"},        // level 1 without its VAT
      {"NRREM", console::key::Enter, "IM", "IW", "R_OPISEK", "Roczna"},
      {"R_SUB", console::key::Enter, "KC", "KA", "R_SUB", "A1"},
      {"SWKUOD", console::key::Enter, "KC", "KA", "SWKUOD", "28.11.12"},
  };
  for (const auto& c : cases) {
    for (const char* name : {"R_MAGAZYN", "R_BR", "R_KRAJP", "F_KLIENT", "X_KLIENT", "R_KLIENT", "R_DOSTAWCA", "NRREM",
                             "R_OPISEK", "R_SUB", "SWKUOD"})
      assign(name, xbase::Value("stare"));
    assign("R_MAGAZYN", xbase::Value(c.variable == std::string("R_MAGAZYN") ? "stare" : "  1"));
    assign("R_SWW", xbase::Value("A1"));
    assign("K_CENAAKT", xbase::Value(0.0));
    assign("K_STANFAKT", xbase::Value(0.0));
    assign("R_CENAAKT", xbase::Value(0.0));
    assign("K_CENAD", xbase::Value(0.0));
    assign("AKC", xbase::Value(c.table));
    assign("A_ZB", xbase::Value(c.kind));
    if (c.key != 0) script.push(c.key);
    if (c.key == console::key::Down) script.push(console::key::Enter);
    xbase::functions().call("HELPA", {xbase::Value("GT"), xbase::Value(1), xbase::Value(c.variable)});
    const xbase::Value* written = memvars.find(c.written);
    const std::string shown = written->isNumber() ? xbase::formatNumber(written->num(), 8, 1) : text(c.written);
    EXPECT_EQ(catalogue::trimmed(shown), catalogue::trimmed(written->isNumber() ? xbase::formatNumber(std::stod(c.value), 8, 1) : c.value))
        << c.variable;
  }
}

// A lot's sale price taken from a price level in another currency is
// converted into the card currency at today's rate; the card price and a
// level in the card currency are taken as they are.
TEST(FieldLookups, ALotsSalePriceFromALevelIsConvertedIntoTheCardCurrency) {
  testing::DataSetBuilder set;
  set.product({.index = "A1", .name = "Sruba", .price = 3, .levels = {5, 8, 0, 0, 0}});
  for (const auto& [name, value] : {std::pair{"MEMCENAZ", "T"}, {"MEMCENAB", "T"}, {"MEMCENAH", "N"}, {"MEMCENAD", "N"},
                                    {"MKCWAL0", "ZLN"}, {"MKCWAL1", "ZLN"}, {"MKCWAL2", "EUR"}})
    set.parameter(name, xbase::Value(value));
  set.rate({"EUR", xbase::today(), "1/A", 3.9, 4.1, 4.0, 1});
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  xbase::MemvarStore& memvars = set.context().memvars;
  for (const auto& [name, value] : {std::pair{"R_SWW", xbase::Value("A1")}, {"AKC", xbase::Value("KM")},
                                    {"A_ZB", xbase::Value("KMP")}, {"K_CENAD", xbase::Value(0.0)}}) {
    memvars.declarePublic(name);
    memvars.assign(name, value);
  }
  const struct {
    int downs;  // the line of the list: the card price, level 1, level 2
    double price;
  } cases[] = {{0, 3}, {1, 5}, {2, 32}};
  for (const auto& c : cases) {
    for (int i = 0; i < c.downs; ++i) script.push(console::key::Down);
    script.push(console::key::Enter);
    xbase::functions().call("HELPA", {xbase::Value("GT"), xbase::Value(1), xbase::Value("K_CENAD")});
    EXPECT_DOUBLE_EQ(memvars.find("K_CENAD")->numOr(-1), c.price) << c.downs;
  }
}

TEST(FieldLookups, ACustomersCodeGoesToTheVariableItsNameNames) {
  const struct {
    const char* name;
    std::optional<std::string> target;
  } cases[] = {{"K_KLIENT", "K_KLIENT"},     {"F_KLIENT", "F_KLIENT"},     {"KLIENT_OD", "R_KLIENT"},
               {"R_DOSTAWCA", "R_DOSTAWCA"}, {"F_DOSTAWCA1", "F_DOSTAWCA"}, {"DOSTAWCA", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(customerCodeTarget(c.name), c.target) << c.name;
}

struct ProductWithMaker {
  std::string index, name, maker, goods;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("NAZWA", r.name), f("SIGP", r.maker), f("TOWAR", r.goods);
  }
};

struct StocktakingCard {
  std::string number, unit, warehouse, index;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("NR_REMAN", r.number), f("WYR", r.unit), f("MAGAZYN", r.warehouse), f("SWW", r.index);
  }
};

struct Barcode {
  std::string code, index;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KODPASKOWY", r.code), f("SWW", r.index);
  }
};

// The kind of product list is chosen first (the last kind offered again),
// Tab changes a list's order, and the stock cards keep to the form's
// warehouse.
TEST(FieldLookups, AProductIsChosenFromTheKindOfListAskedFor) {
  testing::DataSetBuilder set;
  set.append(71, ProductWithMaker{"A1", "Zebra", "ZZ", "T"});
  set.append(71, ProductWithMaker{"B2", "Antylopa", "AA", "T"});
  set.append(71, ProductWithMaker{"C3", "Usluga", "", "N"});
  set.stockCard({.warehouse = "  1", .index = "A1"});
  set.stockCard({.warehouse = "  2", .index = "B2"});
  set.append(90, Barcode{"5901234567890", "A1"});
  set.append(85, StocktakingCard{"00001", "M", "  1", "A1"});
  set.append(85, StocktakingCard{"00002", "M", "  2", "B2"});
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  const xbase::FunctionOverride listStyle("PODPJAK", [](xbase::Args&) { return xbase::Value(true); });
  xbase::MemvarStore& memvars = set.context().memvars;
  using console::key::Down;
  using console::key::Enter;
  using console::key::Esc;
  using console::key::Tab;
  const struct {
    std::vector<int> keys;
    const char* warehouse;  // R_MAGAZYN
    const char* chosen;
    const char* suffix = "KA";  // NT
  } cases[] = {
      {{Enter, Enter}, "   ", "A1"},                // products by index
      {{Enter, Tab, Enter}, "   ", "B2"},           // by name: Antylopa first
      {{Enter, Tab, Tab, Enter}, "   ", "B2"},      // by manufacturer's index: AA first
      {{Down, Enter, Enter}, "  2", "B2"},          // the stock cards of warehouse 2
      {{Enter, Enter}, "  1", "A1"},                // the stock cards again, offered first
      {{Down, Down, Enter, Enter}, "   ", "A1"},    // the barcodes
      {{Esc}, "   ", ""},
      {{Down, Down, Down, Down, Enter, Enter}, "   ", "B2", "IW"},  // the cards of stocktaking 00002
  };
  for (const auto& c : cases) {
    for (const char* name : {"R_SWW", "R_MAGAZYN", "AKC", "NT", "NRREM"}) memvars.declarePublic(name);
    memvars.assign("NT", xbase::Value(c.suffix));
    memvars.assign("NRREM", xbase::Value("00002"));
    memvars.assign("R_SWW", xbase::Value(""));  // the lists start at what the field holds
    memvars.assign("R_MAGAZYN", xbase::Value(c.warehouse));
    memvars.assign("AKC", xbase::Value("KM"));
    for (int key : c.keys) script.push(key);
    xbase::functions().call("HELPA", {xbase::Value("GT"), xbase::Value(1), xbase::Value("R_SWW")});
    EXPECT_EQ(catalogue::trimmed(std::string(memvars.find("R_SWW")->strOr(""))), c.chosen) << "case " << &c - cases;
  }
}

}  // namespace
}  // namespace gm::cards

namespace gm::cards {
namespace {

struct Substitute {
  std::string index, substitute;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("SUBSTYTUT", r.substitute);
  }
};

// The screen of a lookup of R_SWW after the keys, taken when F12 comes.
std::string lookupScreen(console::Console& console, const std::vector<int>& keys) {
  std::string text;
  const console::ScopedKeyBinding snapshot(console.keyboard(), console::key::f(12), [&](int) {
    for (int row = 0; row < 25; ++row) text += console.screen().rowText(row) + "\n";
  });
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  for (int key : keys) script.push(key);
  xbase::functions().call("HELPA", {xbase::Value("GT"), xbase::Value(1), xbase::Value("R_SWW")});
  return text;
}

// A product that has substitutes is marked "S" before its index in the
// lists of products, of stock cards and by supplier.
TEST(FieldLookups, AProductWithSubstitutesIsMarkedInTheProductLists) {
  testing::DataSetBuilder set;
  set.product({.index = "A1", .name = "Zebra"});
  set.product({.index = "B2", .name = "Antylopa"});
  set.append(48, Substitute{"B2", "A1"});
  set.stockCard({.warehouse = "  1", .index = "A1"});
  set.stockCard({.warehouse = "  1", .index = "B2"});
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  const xbase::FunctionOverride listStyle("PODPJAK", [](xbase::Args&) { return xbase::Value(true); });
  xbase::MemvarStore& memvars = set.context().memvars;
  for (const char* name : {"R_SWW", "R_MAGAZYN", "AKC"}) memvars.declarePublic(name, xbase::Value(""));
  memvars.assign("AKC", xbase::Value("KM"));
  using console::key::Down;
  using console::key::Enter;
  using console::key::Esc;
  const struct {
    std::vector<int> keys;  // to the list, from the kind chosen last
  } cases[] = {{{Enter}}, {{Down, Enter}}, {{Down, Enter}}};  // products, stock cards, by supplier
  for (const auto& c : cases) {
    std::vector<int> keys = c.keys;
    keys.insert(keys.end(), {console::key::f(12), Esc});
    const std::string text = lookupScreen(console, keys);
    EXPECT_NE(text.find(" A1"), std::string::npos) << text;
    EXPECT_EQ(text.find("SA1"), std::string::npos) << text;
    EXPECT_NE(text.find("SB2"), std::string::npos) << text;
  }
}

// In the stocktaking register under valuation "S" or "E" a product chosen
// from the product list brings its card price into the counted line.
TEST(FieldLookups, AProductChosenInTheStocktakingBringsItsCardPriceUnderSOrE) {
  testing::DataSetBuilder set;
  set.product({.index = "A1", .name = "Sruba", .price = 3.5});
  set.stockCard({.warehouse = "  1", .index = "A1", .price = 7});
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  const xbase::FunctionOverride listStyle("PODPJAK", [](xbase::Args&) { return xbase::Value(true); });
  xbase::MemvarStore& memvars = set.context().memvars;
  using console::key::Down;
  using console::key::Enter;
  const struct {
    const char* kind;    // A_ZB
    const char* method;  // MKCKMCENA
    std::vector<int> keys;
    double price;
  } cases[] = {
      {"IW", "S", {Enter, Enter}, 3.5},       {"IW", "E", {Enter, Enter}, 3.5},
      {"IW", "R", {Enter, Enter}, 0},         {"IW", "S", {Down, Enter, Enter}, 0},  // from the stock cards
      {"KA", "S", {Enter, Enter}, 0},
  };
  for (const auto& c : cases) {
    for (const char* name : {"R_SWW", "R_MAGAZYN", "AKC", "A_ZB", "MKCKMCENA", "R_CENAAKT"}) memvars.declarePublic(name);
    memvars.assign("R_SWW", xbase::Value(""));
    memvars.assign("R_MAGAZYN", xbase::Value("  1"));
    memvars.assign("AKC", xbase::Value("IM"));
    memvars.assign("A_ZB", xbase::Value(c.kind));
    memvars.assign("MKCKMCENA", xbase::Value(c.method));
    memvars.assign("R_CENAAKT", xbase::Value(0.0));
    lookupScreen(console, c.keys);
    EXPECT_EQ(catalogue::trimmed(std::string(memvars.find("R_SWW")->strOr(""))), "A1") << c.kind << c.method;
    EXPECT_DOUBLE_EQ(memvars.find("R_CENAAKT")->numOr(-1), c.price) << c.kind << c.method << c.keys.size();
  }
}

// Tab in a price field during the stock card register's search lists the
// prices of the index's stock cards, of the warehouse typed when there is
// one; elsewhere in the register the product's prices are offered.
TEST(FieldLookups, ThePriceListOfTheStockCardRegistersSearchIsOfTheIndexsCards) {
  testing::DataSetBuilder set;
  set.product({.index = "A1", .name = "Sruba", .price = 3});
  set.stockCard({.warehouse = "  1", .index = "A1", .price = 7});
  set.stockCard({.warehouse = "  2", .index = "A1", .price = 8});
  set.stockCard({.warehouse = "  1", .index = "B2", .price = 9});
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  xbase::MemvarStore& memvars = set.context().memvars;
  using console::key::Down;
  using console::key::Enter;
  const struct {
    const char* action;     // F
    const char* warehouse;  // R_MAGAZYN
    std::vector<int> keys;
    double price;
  } cases[] = {
      {"S", "   ", {Enter}, 7},       {"S", "   ", {Down, Enter}, 8},  {"S", "  2", {Enter}, 8},
      {"S", "  1", {Enter}, 7},
      {"A", "   ", {Enter}, 3},         // the product's card price
  };
  for (const auto& c : cases) {
    for (const char* name : {"R_SWW", "R_MAGAZYN", "AKC", "A_ZB", "F", "A_CENA"}) memvars.declarePublic(name);
    memvars.assign("R_SWW", xbase::Value("A1"));
    memvars.assign("R_MAGAZYN", xbase::Value(c.warehouse));
    memvars.assign("AKC", xbase::Value("KM"));
    memvars.assign("A_ZB", xbase::Value("KA"));
    memvars.assign("F", xbase::Value(c.action));
    memvars.assign("A_CENA", xbase::Value(0.0));
    for (int key : c.keys) script.push(key);
    xbase::functions().call("HELPA", {xbase::Value("KASZUK"), xbase::Value(1), xbase::Value("A_CENA")});
    EXPECT_DOUBLE_EQ(memvars.find("A_CENA")->numOr(-1), c.price) << c.action << c.warehouse << c.keys.size();
  }
}


// The product list's rows: the maker's index takes the name's place in the
// third order, a product takes two lines above 40 in MEMTABN, and Esc
// leaves the product table at the order and record it stood on.
TEST(FieldLookups, TheProductListsRowsAndEscLeavesTheTableAsItWas) {
  testing::DataSetBuilder set;
  set.append(71, ProductWithMaker{"A1", "Zebra", "ZZ", "T"});
  set.append(71, ProductWithMaker{"B2", "Antylopa", "AA", "T"});
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  const xbase::FunctionOverride listStyle("PODPJAK", [](xbase::Args&) { return xbase::Value(true); });
  xbase::MemvarStore& memvars = set.context().memvars;
  using console::key::Enter;
  using console::key::Esc;
  using console::key::Tab;
  const int snapshot = console::key::f(12);
  const auto count = [](const std::string& text, const std::string& fragment) {
    int n = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
  };
  const struct {
    int linesSetting;  // MEMTABN
    std::vector<int> keys;
    int names;  // rows showing "Zebra"
    bool makers;  // "ZZ" and the heading's "IND.PROD." shown
  } cases[] = {
      {40, {Enter, snapshot, Esc}, 1, false},
      {41, {Enter, snapshot, Esc}, 2, false},
      {40, {Enter, Tab, Tab, snapshot, Esc}, 0, true},
  };
  for (const auto& c : cases) {
    set.parameter("MEMTABN", xbase::Value(c.linesSetting));
    for (const char* name : {"R_SWW", "R_MAGAZYN", "AKC"}) memvars.declarePublic(name, xbase::Value(""));
    memvars.assign("AKC", xbase::Value("KC"));
    catalogue::TableUse products(71, "");
    ASSERT_TRUE(products);
    products->setOrder(2);
    products->goTo(1);
    const int area = workAreas().current();
    const std::string text = lookupScreen(console, c.keys);
    EXPECT_EQ(count(text, "Zebra"), c.names) << text;
    EXPECT_EQ(count(text, "ZZ") == 1 && count(text, "IND.PROD.") == 1, c.makers) << text;
    EXPECT_EQ(catalogue::trimmed(std::string(memvars.find("R_SWW")->strOr(""))), "");
    EXPECT_EQ(workAreas().current(), area);
    EXPECT_EQ(products->order(), 2);
    EXPECT_EQ(products->recno(), 1u);
  }
}

}  // namespace
}  // namespace gm::cards
