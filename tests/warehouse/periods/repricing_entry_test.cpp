// The new prices' register "PC" through the headless console: a new price
// typed into a line with the selling price computed from the product's
// margin code or typed, a zero price refused, the search of a line that is
// not there, and from the processing menu the special functions offered.
#include <memory>
#include <string>

#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "repricing_fixture.h"
#include "warehouse/documents/user_level.h"
#include "warehouse/module/card_menus.h"
#include "warehouse/periods/repricing/price_entry_register.h"

namespace gm::repricing {
namespace {

namespace key = console::key;
using xbase::Value;

class PriceEntryTest : public RepricingTest {
 protected:
  PriceEntryTest() : console_(std::make_unique<console::HeadlessBackend>()), consoleScope_(console_) {
    screen::buildColourRoles(screen::kDefaultColourSlots);
    cards::ProductCard p;
    p.index = "A1";
    p.name = "Towar";
    p.retailMargin = "25";
    p.wholesaleMargin = "W";
    p.levelFlags = "0000000000";
    set.product(p);
    set.rateCode("D25", 25).rateCode("HW", 20);
    card("  1", "A1", 10, 50, 5);
    select(1.1);
  }
  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }
  void keys(std::initializer_list<int> codes) {
    for (int c : codes) script().push(c);
  }
  void type(std::string_view text) { script().pushText(text); }
  // Picks the repricing, answers the selling-price mode and updates the
  // one line with the keys given.
  void update(const char* mode, std::initializer_list<std::string_view> typed) {
    keys({key::Enter});
    type(mode);  // a one-letter answer leaves the field by itself
    keys({'a', key::Enter});
    for (std::string_view text : typed) {
      type(text);
      keys({key::Enter});
    }
    runPriceEntryRegister(console_);
  }
  bool shown(const char* utf8) {
    return std::ranges::find(set.dialogs().shown, catalogue::polish(utf8)) != set.dialogs().shown.end();
  }

  console::Console console_;
  console::ConsoleScope consoleScope_;
};

TEST_F(PriceEntryTest, TheSellingPriceFollowsTheModeAndTheMarginCode) {
  const struct {
    const char* mode;
    const char* kind;   // MEMRODZM
    double roundTo;     // MEMZAOK
    std::initializer_list<std::string_view> typed;
    double newPrice;
    double salePrice;
  } cases[] = {
      {"A", "DN", 0, {"6"}, 6, 7.5},          // a mark-up of 25 % on the price
      {"A", "DN", 0, {"8.2"}, 8.2, 10.25},
      {"A", "DN", 0.5, {"6"}, 6, 7.5},        // rounded to a multiple of 0.50
      {"A", "DN", 0.5, {"8.2"}, 8.2, 10.5},
      {"A", "HM", 0, {"6"}, 6, 7.5},          // a margin of 20 % within the selling price
      {"P", "DN", 0, {"6", "9.45"}, 6, 9.45},  // typed
      {"N", "DN", 0, {"6"}, 6, 5.5},          // left as proposed at selection
  };
  // Prices in the new złoty: the pictures with grosze.
  set.parameter("MKCWAL0", Value("ZLN"));
  for (const auto& c : cases) {
    newPrices("  1", "A1", 5.5, 5.5);
    set.parameter("MEMNALICZ", Value("T")).parameter("MEMRODZM", Value(c.kind));
    set.parameter("MEMZAOK", Value(c.roundTo));
    update(c.mode, c.typed);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_DOUBLE_EQ(lines()[0].newPrice, c.newPrice) << c.mode << " " << c.kind << " " << *c.typed.begin();
    EXPECT_DOUBLE_EQ(lines()[0].salePrice, c.salePrice) << c.mode << " " << c.kind << " " << *c.typed.begin();
  }
  EXPECT_EQ(set.context().memvars.find("MEMGR")->str(), std::string(13, '9')) << "the pictures are given back";
}

TEST_F(PriceEntryTest, AZeroPriceIsRefusedAndTheLineKeepsItsPrices) {
  update("N", {"0"});
  EXPECT_TRUE(shown("Proszę wypełnić pola"));
  EXPECT_DOUBLE_EQ(lines()[0].newPrice, 5.5);
}

TEST_F(PriceEntryTest, TheSearchSaysWhenTheRepricingHasNoSuchLine) {
  keys({key::Enter});
  type("N");
  keys({'s', key::Enter});
  type("1");
  keys({key::Enter});
  type("ZZ");
  keys({key::Enter});
  runPriceEntryRegister(console_);
  EXPECT_TRUE(shown("Brak pozycji"));
}

TEST_F(PriceEntryTest, ThroughProcessingTheRegisterOffersNoAddingAndF10ListsTheCardsToPickFrom) {
  card("  1", "B2", 4, 10, 2.5);
  select(1.1);  // B2 joins; A1 is taken already
  documents::logInWithLevel('1');
  keys({'4', key::Enter, '2', key::Enter});  // "4 Przeszacowanie stanów", "2 Wprowadzanie nowych cen, zestawienia"
  keys({key::Enter});
  type("N");
  keys({key::f(10), key::Down, key::Enter, 'a', key::Enter});
  type("7");
  keys({key::Enter, key::Esc, key::Esc, key::Esc});
  warehouse::processingLauncher(console_, {false, 0, 3, 2});
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_DOUBLE_EQ(lines()[0].newPrice, 5.5);
  EXPECT_DOUBLE_EQ(lines()[1].newPrice, 7) << "the card picked from the list is updated";
  bool offersAdding = false;
  for (int r = 0; r < console::Screen::kRows; ++r)
    offersAdding = offersAdding || console_.screen().rowUtf8(r).find("Dopisz") != std::string::npos;
  EXPECT_FALSE(offersAdding);
}

TEST_F(PriceEntryTest, ThroughProcessingTheSpecialFunctionsListTheRepricedCardsAndNothingOfAStocktaking) {
  std::string list;
  script().onMarker([this, &list] {
    for (int r = 0; r < console::Screen::kRows; ++r) list += console_.screen().rowUtf8(r) + "\n";
  });
  documents::logInWithLevel('1');
  keys({'4', key::Enter, '2', key::Enter});  // "4 Przeszacowanie stanów", "2 Wprowadzanie nowych cen, zestawienia"
  keys({key::Enter});
  type("N");
  keys({'F', key::Enter, console::HeadlessBackend::kMarker, key::Esc, key::Esc, key::Esc, key::Esc});
  warehouse::processingLauncher(console_, {false, 0, 3, 2});
  EXPECT_NE(list.find("WPROWADZANIE NOWYCH CEN"), std::string::npos) << list;
  EXPECT_NE(list.find("Wykaz kartotek przecenianych...............F10"), std::string::npos) << list;
  for (const char* absent : {"Pobranie stanu faktycznego", "Zmiana kolejności", "Specyfikacje dostaw"})
    EXPECT_EQ(list.find(absent), std::string::npos) << absent << "\n" << list;
}

TEST_F(PriceEntryTest, TheCloseOfANumberNotInTheRegisterIsRefused) {
  documents::logInWithLevel('1');
  keys({'4', key::Enter, '4', key::Enter});  // "4 Przeszacowanie stanów", "4 Zakończenie przeceny"
  type("9");
  keys({key::Enter, key::Esc, key::Esc});
  warehouse::processingLauncher(console_, {false, 0, 3, 2});
  EXPECT_TRUE(shown("Brak takiego nr przeceny"));
  EXPECT_EQ(lines().size(), 1u);
}

TEST_F(PriceEntryTest, ARepricingWithoutLinesIsRefused) {
  EXPECT_TRUE(cancelAllRepricings());
  runPriceEntryRegister(console_);
  EXPECT_TRUE(shown("NIE WYBRANE KARTOTEKI DO PRZECENY !!!"));
}

}  // namespace
}  // namespace gm::repricing
