// The quick product card form, called as the stock-card and document
// forms call it: a new card takes its defaults (or the values of the last
// card written with the remember flag), an update keeps the card price,
// the marks and the recompute flags, and an index that is taken or holds
// a blank writes nothing. The form's own keys come from the script.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"
#include "support/data_set_builder.h"

namespace gm::cards {
namespace {

using xbase::Value;

constexpr int kProducts = 71;
constexpr int kRateCodes = 75;
constexpr int kCnCodes = 57;

struct Product {
  std::string index, name, unit, cn, gtu, flags, taxCode, composite, goods;
  double price = 0;
  xbase::Date created;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("NAZWA", r.name), f("JEDNMIARY", r.unit), f("KODCN", r.cn), f("GTU", r.gtu);
    f("ZMCEN", r.flags), f("K_POB", r.taxCode), f("ZLOZONY", r.composite), f("TOWAR", r.goods);
    f("CENAAKT", r.price), f("DATAPOCZ", r.created);
  }
};

struct Prices {
  std::string index;
  double purchase = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("CENAZA", r.purchase);
  }
};

struct MarkedRate {
  std::string code;
  bool standard = false;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code), f("DOMYSLNY", r.standard);
  }
};

struct CnCode {
  std::string code;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KODCN", r.code);
  }
};

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class QuickCardTest : public ::testing::Test {
 protected:
  QuickCardTest() {
    // two VAT codes marked default: the later in code order is taken
    for (const MarkedRate& rate : {MarkedRate{"V08", true}, MarkedRate{"V23", true}, MarkedRate{"VZW", false}})
      set_.append(kRateCodes, rate);
    set_.append(kCnCodes, CnCode{"85444290"});
  }

  // KCDOPN with the arguments, the form accepted at once (PgDn) unless
  // other keys are given.
  bool quickCard(xbase::ValueList args, std::vector<int> keys = {console::key::PgDn}) {
    for (int key : keys) script().push(key);
    return xbase::functions().call("KCDOPN", std::span<Value>(args)).logicalOr(false);
  }

  const Product* product(const std::string& index) {
    products_ = set_.records<Product>(kProducts);
    for (const Product& p : products_)
      if (trimmed(p.index) == index) return &p;
    return nullptr;
  }

  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }

  testing::DataSetBuilder set_;
  console::Console console_{std::make_unique<console::HeadlessBackend>()};
  console::ConsoleScope consoleScope_{console_};
  std::vector<Product> products_;
};

TEST_F(QuickCardTest, ANewCardTakesItsDefaultsOrTheRememberedValues) {
  const Value none;
  // index, name, second name, unit, PKWiU, VAT code, VAT rate, remember, kind, maker, supplier, VATOO, MPP, remarks, CN, GTU
  ASSERT_TRUE(quickCard({Value("D"), Value("X1"), Value("Kabel"), none, Value("szt"), none, none, none, Value(true), none,
                         none, none, none, none, none, Value("85444290"), Value("01")}));
  ASSERT_TRUE(quickCard({Value("D"), Value("X2"), none, none, none, none, none, none, Value(true)}));
  ASSERT_TRUE(quickCard({Value("D"), Value("X3"), Value("Rura")}));
  const struct {
    const char* index;
    const char* name;
    const char* unit;
    const char* cn;
    const char* gtu;
  } cases[] = {{"X1", "Kabel", "szt", "85444290", "01"}, {"X2", "Kabel", "szt", "85444290", "01"}, {"X3", "Rura", "", "", ""}};
  for (const auto& c : cases) {
    const Product* p = product(c.index);
    ASSERT_NE(p, nullptr) << c.index;
    EXPECT_EQ(trimmed(p->name), c.name) << c.index;
    EXPECT_EQ(trimmed(p->unit), c.unit) << c.index;
    EXPECT_EQ(trimmed(p->cn), c.cn) << c.index;
    EXPECT_EQ(trimmed(p->gtu), c.gtu) << c.index;
    EXPECT_EQ(trimmed(p->flags), "11111") << c.index;
    EXPECT_EQ(p->taxCode, "23") << c.index;
    EXPECT_EQ(p->created, xbase::today()) << c.index;
  }
}

TEST_F(QuickCardTest, ATakenIndexOrOneWithABlankIsNotWritten) {
  set_.product({.index = "X1", .name = "Kabel"});
  EXPECT_FALSE(quickCard({Value("D"), Value("X1"), Value("Inny")}));
  EXPECT_FALSE(quickCard({Value("D"), Value("A B"), Value("Inny")}, {}));
  EXPECT_EQ(set_.records<Product>(kProducts).size(), 1u);
  ASSERT_GE(set_.dialogs().shown.size(), 2u);
  EXPECT_NE(set_.dialogs().shown[0].find("duplikatu"), std::string::npos) << set_.dialogs().shown[0];
}

TEST_F(QuickCardTest, EscWritesNothing) {
  EXPECT_FALSE(quickCard({Value("D"), Value("X1"), Value("Kabel")}, {console::key::Esc}));
  EXPECT_TRUE(set_.records<Product>(kProducts).empty());
}

TEST_F(QuickCardTest, AnUpdateKeepsTheCardPriceTheMarksAndTheRecomputeFlags) {
  Product stored{.index = "X1", .name = "Kabel", .flags = "1010100000", .composite = "Z", .goods = "T", .price = 5};
  set_.append(kProducts, stored);
  catalogue::TableUse products(kProducts, "");
  ASSERT_TRUE(products);
  products->goTo(1);
  std::vector<int> keys(5, console::key::Enter);  // to the name
  keys.push_back(25);                               // Ctrl+Y
  for (char c : std::string("Przewod")) keys.push_back(c);
  keys.push_back(console::key::PgDn);
  ASSERT_TRUE(quickCard({Value("A"), Value("X1")}, keys));
  const Product* p = product("X1");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(trimmed(p->name), "PRZEWOD");  // the name picture upper-cases
  EXPECT_EQ(p->price, 5);
  EXPECT_EQ(p->flags, "1010100000");
  EXPECT_EQ(p->composite, "Z");
  EXPECT_EQ(p->goods, "T");
}

// An update changes the prices only for a user who may change them in the
// register's own form (rights level 1, or MKCAKTKC).
TEST_F(QuickCardTest, AnUpdateChangesPricesOnlyWithTheRightsOfTheRegistersForm) {
  const struct {
    char level;
    double purchase;
  } cases[] = {{'1', 9}, {'4', 0}};
  for (const char* margin : {"D01", "H01", "M01"}) set_.rateCode(margin, 10);
  for (const auto& c : cases) {
    session::UserSession& user = session::UserSession::current();
    user.moduleNumber = 5;
    user.user.levels = std::string(25, c.level);
    set_.product({.index = std::string("P") + c.level, .name = "Kabel", .vatCode = "23", .retailMargin = "01",
                  .wholesaleMargin = "01", .minimumMargin = "01"});
    catalogue::TableUse products(kProducts, "");
    ASSERT_TRUE(products);
    products->goTo(products->recordCount());
    // past the names, codes, unit, limits and account to the first price
    std::vector<int> keys(17, console::key::Enter);
    keys.push_back('9');
    keys.push_back(console::key::PgDn);
    ASSERT_TRUE(quickCard({Value("A"), Value("")}, keys)) << c.level;
    EXPECT_EQ(set_.records<Prices>(kProducts).back().purchase, c.purchase) << c.level;
  }
}

// F6 in a document's positions: the quick form updates the product of the
// position in hand, or tells that the product file lacks it.
TEST_F(QuickCardTest, ThePositionsKeyUpdatesTheProductOfThePositionInHand) {
  session::UserSession& user = session::UserSession::current();
  user.moduleNumber = 5;
  user.user.levels = std::string(25, '4');
  set_.product({.index = "X1", .name = "Kabel"});
  const struct {
    const char* index;
    const char* name;  // of X1 afterwards
    std::size_t messages;
  } cases[] = {{"X1", "PRZEWOD", 0}, {"X9", "PRZEWOD", 1}};
  for (const auto& c : cases) {
    documents::DocumentHeader header;
    header.key.unit = "M";
    header.key.warehouse = "  1";
    header.key.kind = "PZ";
    header.key.number = c.index;
    set_.document(documents::DocumentSet::Approved, header, {documents::DocumentPosition{.index = c.index}});
    catalogue::TableUse positions(documents::tablesOf(documents::DocumentSet::Approved).positions, "");
    ASSERT_TRUE(positions);
    const table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), positions->area());
    positions->goTo(positions->recordCount());
    std::vector<int> keys(5, console::key::Enter);
    keys.push_back(25);  // Ctrl+Y
    for (char ch : std::string("Przewod")) keys.push_back(ch);
    keys.push_back(console::key::PgDn);
    if (c.messages == 0)
      for (int key : keys) script().push(key);
    const std::size_t before = set_.dialogs().shown.size();
    xbase::functions().call("AKT_PROD", xbase::ValueList{});
    EXPECT_EQ(set_.dialogs().shown.size() - before, c.messages) << c.index;
    EXPECT_EQ(trimmed(product("X1")->name), c.name) << c.index;
  }
}

}  // namespace
}  // namespace gm::cards
