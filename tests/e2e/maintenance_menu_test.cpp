// The card menu's checks and repairs as the user meets them: "Kontrola
// kartotek" lists a product whose stock its stock cards do not add up to,
// "W" in the list shows it through the output chooser, "Naprawa
// kartotek" asks, writes the sums and leaves nothing to list, every other
// repair asks before it writes, the repair
// of cards from their lots lists what it would change before it asks, and the
// price report shows the products priced at or below its limit; the
// customer item runs the customer register group, F7 reaching the
// reservations and Esc coming back to the customers; Esc typed during a
// check or a repair stops it between cards with what was done so far; the minimum and
// maximum from turnover asks its dates with the full year and looks the
// warehouse up on Tab; the recount of reservations from documents with
// invoices and orders ticked reads the sales modules' positions the demo
// holds and writes their sums on the card.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "entry_session.h"
#include "working_documents.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/reservations.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

constexpr int kProductsTable = 71;
constexpr int kStockCardsTable = 72;

void inDataSet(const Installation& installation, const std::function<void()>& action) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(installation.root());
  action();
}

double productStock(const Installation& installation) {
  double stock = -1;
  inDataSet(installation, [&] {
    catalogue::TableUse use(kProductsTable, "");
    if (!use) return;
    use->first();
    stock = catalogue::RecordMap<cards::ProductCard>(use->layout()).read(*use).stock;
  });
  return stock;
}

// Main menu "2 Obsługa Kartotek", the card menu's item of that number.
void openCardMenuItem(ProgramRun& run, const char* item) {
  run.type("2");
  run.key(Enter);
  run.type(item);
  run.key(Enter);
}

// The card menu's item, the maintenance menu's first item.
void openFirstItem(ProgramRun& run, const char* item) {
  openCardMenuItem(run, item);
  run.key(kSnapshot);  // the maintenance menu
  run.type("1");
  run.key(Enter);
}

// A product whose stock cards add up to 3 while it says 5.
void productOutOfStep(const Installation& installation) {
  inDataSet(installation, [] {
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    product.stock = product.month.opening = 5;
    gm::testing::appendRecord(kProductsTable, product);
    cards::StockCard card{"M", "  1", "A1"};
    card.stock = card.month.openingQuantity = 3;
    gm::testing::appendRecord(kStockCardsTable, card);
  });
}

void leave(ProgramRun& run) {
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
}

TEST(MaintenanceMenu, TheSumCheckListsADisagreementAndTheRepairWritesTheSums) {
  Installation installation;
  productOutOfStep(installation);
  {
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openFirstItem(run, "4");  // "4 Kontrola kartotek"
    run.key(kSnapshot);  // the count
    run.key(Enter);
    run.key(kSnapshot);  // the list
    run.key(Esc);
    leave(run);
    EXPECT_EQ(run.run({}), 0);
    ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], "1 Kontrola stanów KP z KM")) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[1], "Wykazano błędów:    2")) << run.snapshots()[1];
    EXPECT_TRUE(holds(run.snapshots()[2], "A1")) << run.snapshots()[2];
    EXPECT_TRUE(holds(run.snapshots()[2], "NIEZGODNE STANY AKTUALNE")) << run.snapshots()[2];
  }
  EXPECT_EQ(productStock(installation), 5);
  {
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openFirstItem(run, "5");  // "5 Naprawa kartotek"
    run.key(Enter);  // "TAK"
    run.key(Enter);  // the count
    run.key(Esc);    // the list
    leave(run);
    EXPECT_EQ(run.run({}), 0);
  }
  EXPECT_EQ(productStock(installation), 3);
}

// Lot valuation; card A1 holds 3 while its one lot holds 5.
void cardOutOfStepWithItsLots(const Installation& installation) {
  inDataSet(installation, [] {
    cards::StockCard card{"M", "  1", "A1"};
    card.stock = card.month.openingQuantity = 3;
    card.value = 6;
    card.price = 2;
    gm::testing::appendRecord(kStockCardsTable, card);
    cards::Lot lot{"M", "  1", "A1", "R3A  1"};
    lot.stock = 5;
    lot.purchasePrice = 2;
    gm::testing::appendRecord(cards::kLotsTable, lot);
  });
  setDataSetParameter(installation.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("R"));
}

double cardStock(const Installation& installation) {
  double stock = -1;
  inDataSet(installation, [&] {
    catalogue::TableUse use(kStockCardsTable, "");
    if (!use) return;
    use->first();
    stock = catalogue::RecordMap<cards::StockCard>(use->layout()).read(*use).stock;
  });
  return stock;
}

TEST(MaintenanceMenu, TheRepairFromLotsListsWhatItWouldChangeAndAsksFirst) {
  Installation installation;
  cardOutOfStepWithItsLots(installation);
  for (const bool confirmed : {false, true}) {
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    openCardMenuItem(run, "5");  // "5 Naprawa kartotek"
    run.type("2");               // "2 Naliczanie stanów KM ze specyfikacji dostaw"
    run.key(Enter);
    run.key(kSnapshot);  // the count
    run.key(Enter);
    run.key(kSnapshot);  // the list
    run.key(Esc);
    run.key(kSnapshot);  // the question
    if (confirmed) {
      run.key(Enter);      // "TAK"
      run.key(kSnapshot);  // what was written
      run.key(Enter);
    } else {
      run.key(Esc);
    }
    leave(run);
    EXPECT_EQ(run.run({}), 0);
    ASSERT_EQ(run.snapshots().size(), confirmed ? 4u : 3u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], "Wykazano błędów:    1")) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[1], "A1")) << run.snapshots()[1];
    EXPECT_TRUE(holds(run.snapshots()[1], "Stan w: KM")) << run.snapshots()[1];
    EXPECT_TRUE(holds(run.snapshots()[2], "WYKONAĆ ?")) << run.snapshots()[2];
    if (confirmed) {
      EXPECT_TRUE(holds(run.snapshots()[3], "Poprawiono stan i wartość w       1 kartotekach")) << run.snapshots()[3];
    }
    EXPECT_EQ(cardStock(installation), confirmed ? 5 : 3);
  }
}

// Lot valuation; product A1 counted in "kg" while its stock card and its
// lot are in "szt", and 2 reserved for other purposes that the card's
// REZIN does not hold.
void cardsOutOfStepWithTheirProduct(const Installation& installation) {
  inDataSet(installation, [] {
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    product.unitOfMeasure = "kg";
    gm::testing::appendRecord(kProductsTable, product);
    cards::StockCard card{"M", "  1", "A1"};
    card.unitOfMeasure = "szt";
    gm::testing::appendRecord(kStockCardsTable, card);
    cards::Lot lot{"M", "  1", "A1", "R3A  1"};
    lot.entryUnit = "szt";
    gm::testing::appendRecord(cards::kLotsTable, lot);
    cards::Reservation reserved;
    reserved.unit = "M";
    reserved.warehouse = "  1";
    reserved.index = "A1";
    reserved.quantity = 2;
    gm::testing::appendRecord(cards::kReservationsTable, reserved);
  });
  setDataSetParameter(installation.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("R"));
}

// What the repairs below write: the card's unit, the lot's, the card's REZIN.
std::string repairedFields(const Installation& installation) {
  const auto card = liveRecords<cards::StockCard>(installation.root(), kStockCardsTable).at(0);
  const auto lot = liveRecords<cards::Lot>(installation.root(), cards::kLotsTable).at(0);
  return catalogue::trimmed(card.unitOfMeasure) + " " + catalogue::trimmed(lot.entryUnit) + " " +
         std::to_string(card.reserved.other);
}

// Every repair asks before it writes: "NIE" (Esc) leaves the cards as they
// were, "TAK" repairs what it names.
TEST(MaintenanceMenu, EveryRepairAsksFirstAndWritesNothingWhenRefused) {
  const struct {
    std::vector<const char*> items;  // in "5 Naprawa kartotek"
    const char* question;
    const char* repaired;
  } cases[] = {{{"6"}, "do Kartotek Magazynowych", "kg szt 0.000000"},
               {{"9"}, "do Kartotek Specyfikacji Dostaw", "szt kg 0.000000"},
               {{"5", "2"}, "wg zbioru rezerwacji na inne cele", "szt szt 2.000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    Installation installation;
    cardsOutOfStepWithTheirProduct(installation);
    const std::string before = repairedFields(installation);
    ASSERT_EQ(before, "szt szt 0.000000");
    for (const bool confirmed : {false, true}) {
      ProgramRun run(installation);
      run.login("ADMIN", installation.password("ADMIN"));
      openCardMenuItem(run, "5");  // "5 Naprawa kartotek"
      for (const char* item : c.items) {
        run.type(item);
        run.key(Enter);
      }
      run.key(kSnapshot);  // the question
      run.key(confirmed ? Enter : Esc);
      if (confirmed) run.key(Enter);  // what was written
      if (c.items.size() > 1) run.key(Esc);  // the reservation menu
      leave(run);
      EXPECT_EQ(run.run({}), 0);
      ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
      EXPECT_TRUE(holds(run.snapshots()[0], c.question)) << run.snapshots()[0];
      EXPECT_TRUE(holds(run.snapshots()[0], "WYKONAĆ ?")) << run.snapshots()[0];
      EXPECT_EQ(repairedFields(installation), confirmed ? c.repaired : before);
    }
  }
}

// Under lot valuation the repair menu offers the emptying of the document
// numbers from rights level 4 on, and the movement dates to level 1 alone;
// an item without the right keeps its place with an empty text.
TEST(MaintenanceMenu, TheRepairMenuOffersItsUtilitiesByTheUsersLevel) {
  const struct {
    const char* identifier;
    int level;
    bool numbers, dates;
  } cases[] = {{"POZIOM1", 1, true, true}, {"POZIOM3", 3, true, false}, {"POZIOM4", 4, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    Installation installation;
    installation.addUser(" 5", c.identifier, c.level, "haslo555");
    setDataSetParameter(installation.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("R"));
    ProgramRun run(installation);
    run.login(c.identifier, "haslo555");
    openCardMenuItem(run, "5");  // "5 Naprawa kartotek"
    run.key(kSnapshot);
    leave(run);
    EXPECT_EQ(run.run({}), 0);
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    const std::string& menu = run.snapshots()[0];
    EXPECT_TRUE(holds(menu, "NAPRAWA KARTOTEK")) << menu;
    EXPECT_EQ(holds(menu, "10 Zerowanie zbioru z numerami dokumentów"), c.numbers) << menu;
    EXPECT_EQ(holds(menu, "11 Wstawienie daty zalożenia kartoteki"), c.dates) << menu;
  }
}

// Lot valuation; cards A1, B2 and C3 hold 3 each while their lots hold 5.
void cardsOutOfStepWithTheirLots(const Installation& installation) {
  inDataSet(installation, [] {
    for (const char* index : {"A1", "B2", "C3"}) {
      cards::StockCard card{"M", "  1", index};
      card.stock = 3;
      card.value = 6;
      card.price = 2;
      gm::testing::appendRecord(kStockCardsTable, card);
      cards::Lot lot{"M", "  1", index, "R3A  1"};
      lot.stock = 5;
      lot.purchasePrice = 2;
      gm::testing::appendRecord(cards::kLotsTable, lot);
    }
  });
  setDataSetParameter(installation.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("R"));
}

std::vector<double> cardStocks(const Installation& installation) {
  std::vector<double> stocks;
  for (const cards::StockCard& card : liveRecords<cards::StockCard>(installation.root(), kStockCardsTable))
    stocks.push_back(card.stock);
  return stocks;
}

// Esc typed while the check walks the cards stops it after the first: the
// count and the list hold that card alone.
TEST(MaintenanceMenu, EscStopsTheCheckBetweenCardsWithWhatItFoundSoFar) {
  Installation installation;
  cardsOutOfStepWithTheirLots(installation);
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openCardMenuItem(run, "4");  // "4 Kontrola kartotek"
  run.type("2");               // "2 Kontrola stanów KM ze specyfikacjami dostaw"
  run.key(Enter);
  run.key(Enter);  // "Funkcja obliczy ..."
  run.key(Esc);    // typed during the walk
  run.key(kSnapshot);  // the count
  run.key(Enter);
  run.key(kSnapshot);  // the list
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Wykazano błędów:    1")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "A1")) << run.snapshots()[1];
  EXPECT_FALSE(holds(run.snapshots()[1], "B2")) << run.snapshots()[1];
  EXPECT_EQ(cardStocks(installation), (std::vector<double>{3, 3, 3}));
}

// Esc typed while the repair writes the cards stops it after the first: it
// says so, and that card alone is corrected.
TEST(MaintenanceMenu, EscStopsTheRepairBetweenCardsWithTheCardsRepairedSoFar) {
  Installation installation;
  cardsOutOfStepWithTheirLots(installation);
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openCardMenuItem(run, "5");  // "5 Naprawa kartotek"
  run.type("2");               // "2 Naliczanie stanów KM ze specyfikacji dostaw"
  run.key(Enter);
  run.key(kSnapshot);  // the count
  run.key(Enter);
  run.key(Esc);    // the list
  run.key(Enter);  // "TAK"
  run.key(Esc);    // typed during the repair
  run.key(kSnapshot);  // what was written
  run.key(Enter);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Wykazano błędów:    3")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Poprawiono stan i wartość w       1 kartotekach")) << run.snapshots()[1];
  EXPECT_EQ(cardStocks(installation), (std::vector<double>{5, 3, 3}));
}

TEST(MaintenanceMenu, TheFindingsListShowsThroughTheOutputChooserOnW) {
  Installation installation;
  productOutOfStep(installation);
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openFirstItem(run, "4");  // "4 Kontrola kartotek"
  run.key(Enter);           // the count
  run.key(kSnapshot);  // the list
  run.type("W");
  run.key(Enter);  // "Brak drukarek zainstalowanych w systemie."
  run.key(Enter);  // "Ekran"
  run.key(kSnapshot);  // the preview
  run.key(Esc);    // the preview
  run.key(Esc);    // the chooser
  run.key(Esc);    // the list
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  const std::string& list = run.snapshots()[1];
  EXPECT_TRUE(holds(list, "Kontrola stanów KC wg KM")) << list;
  EXPECT_TRUE(holds(list, "Rodzaj niezgodności")) << list;
  EXPECT_TRUE(holds(list, "W-wydruk")) << list;
  const std::string& preview = run.snapshots()[2];
  EXPECT_TRUE(holds(preview, "Rodzaj niezgodności")) << preview;
  EXPECT_TRUE(holds(preview, "NIEZGODNE STANY AKTUALNE")) << preview;
}

TEST(MaintenanceMenu, ThePriceReportShowsTheProductsAtOrBelowItsLimit) {
  Installation installation;
  inDataSet(installation, [] {
    for (const auto& [index, price] : {std::pair{"A1", 2.0}, std::pair{"B2", 9.0}}) {
      cards::ProductCard product;
      product.index = index;
      product.goods = "T";
      product.price = price;
      product.stock = 4;
      gm::testing::appendRecord(kProductsTable, product);
    }
  });
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openCardMenuItem(run, "4");  // "4 Kontrola kartotek"
  run.key(kSnapshot);  // the check menu
  run.type("5");  // "5 Raport o cenach produktów"
  run.key(Enter);
  run.type("5");  // the limit
  run.key(Enter);
  run.key(kSnapshot);  // the choice of table
  run.key(Enter);  // "Kartoteka Produktów"
  run.key(Enter);  // "Brak drukarek zainstalowanych w systemie."
  run.key(Enter);  // "Ekran"
  run.key(kSnapshot);  // the preview
  run.key(Esc);    // the preview
  run.key(Esc);    // the chooser
  run.key(Esc);    // the choice of table
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "5 Raport o cenach produktów")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Wybierz zbiór:")) << run.snapshots()[1];
  const std::string& preview = run.snapshots()[2];
  EXPECT_TRUE(holds(preview, "Waluta:")) << preview;
  EXPECT_TRUE(holds(preview, "Wartość")) << preview;
  EXPECT_TRUE(holds(preview, "A1")) << preview;
  EXPECT_TRUE(holds(preview, "8.00")) << preview;
  EXPECT_FALSE(holds(preview, "B2")) << preview;
}

// The limit is asked with its prompt and its field side by side on the
// screen, and a typed limit is taken.
TEST(MaintenanceMenu, ThePriceReportAsksItsLimitWithTheFieldOnTheScreen) {
  Installation installation;
  ProgramRun run(installation);
  std::vector<std::string> lost;
  run.onDrawnPastEdges([&](const console::Rect&, const std::string& text) { lost.push_back(text); });
  run.login("ADMIN", installation.password("ADMIN"));
  openCardMenuItem(run, "4");  // "4 Kontrola kartotek"
  run.type("5");  // "5 Raport o cenach produktów"
  run.key(Enter);
  run.type("7");
  run.key(kSnapshot);  // the limit typed
  run.key(Enter);
  run.key(kSnapshot);  // the choice of table
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  EXPECT_TRUE(lost.empty()) << lost.front();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  const std::regex asked("Raport produktów o cenach niższych lub równych od:[^\\n]*7");
  EXPECT_TRUE(std::regex_search(run.snapshots()[0], asked)) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Wybierz zbiór:")) << run.snapshots()[1];
}

TEST(MaintenanceMenu, TheCustomerItemRunsTheGroupOfTheCustomerRegisters) {
  Installation installation;
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openCardMenuItem(run, "3");  // "3 Kartoteka Klientów"
  run.key(kSnapshot);  // the customers
  run.key(console::key::f(7));
  run.key(kSnapshot);  // the reservations
  run.key(Esc);
  run.key(kSnapshot);  // the customers again
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "EWIDENCJA KLIENTÓW")) << run.snapshots()[0];
  const char* reservations = "S p e c y f i k a c j a  r e z e r w a c j i";
  EXPECT_TRUE(holds(run.snapshots()[1], reservations)) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Symbol:")) << run.snapshots()[2];
  EXPECT_FALSE(holds(run.snapshots()[2], reservations)) << run.snapshots()[2];
}

TEST(MaintenanceMenu, TheTurnoverMinimumAsksItsDatesWithTheFullYearAndLooksUpTheWarehouse) {
  Installation installation;
  inDataSet(installation, [] {
    gm::testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  7", "", false});
  });
  ProgramRun run(installation);
  constexpr int kSwitchOn = console::key::altF(9);
  run.bindKey(kSwitchOn, [] { xbase::context().memvars.assign("MEMMINMAX", xbase::Value("T")); });
  run.login("ADMIN", installation.password("ADMIN"));
  run.key(kSwitchOn);
  openCardMenuItem(run, "5");  // "5 Naprawa kartotek"
  run.type("8");  // "8 Naliczanie stanu min/max w KM wg obrotów"
  run.key(Enter);
  run.key(kSnapshot);  // the dialog
  run.key(console::key::Tab);
  run.key(Enter);  // the first warehouse
  run.key(kSnapshot);  // the dialog with it
  run.key(Esc);  // the dialog
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  const xbase::Date today = xbase::today();
  const std::string shown = xbase::formatDate(today, "yyyy.mm.dd");
  EXPECT_TRUE(holds(run.snapshots()[0], "     do:  " + shown)) << run.snapshots()[0];
  // The register's "M  7" comes in as documents keep the code, "  7".
  EXPECT_TRUE(holds(run.snapshots()[1], "Magazyn:    7")) << run.snapshots()[1];
}

// An invoice or order position of the sales modules (INDEKS, MAGAZYN,
// WSK_REZ, NRDOK, ILOSC, ILZREAL).
struct SalesPosition {
  std::string index, warehouse, reserving, issued;
  double quantity = 0, realised = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("INDEKS", r.index); f("MAGAZYN", r.warehouse); f("WSK_REZ", r.reserving); f("NRDOK", r.issued);
    f("ILOSC", r.quantity); f("ILZREAL", r.realised);
  }
};

// Card A1 holds no invoice or order reservation while an invoice not yet
// issued reserves 8 and an order 10 of which 4 are realised; an issued
// invoice and another warehouse's order reserve nothing here.
void salesReservationsOffTheCard(const Installation& installation) {
  inDataSet(installation, [] {
    catalogue::catalogueState().fullModule = true;  // the sales tables answer
    gm::testing::appendRecord(kStockCardsTable, cards::StockCard{"M", "  1", "A1"});
    constexpr int kInvoicePositions = 37, kOrderPositions = 39;
    gm::testing::appendRecord(kInvoicePositions, SalesPosition{"A1", "  1", "T", "", 8, 0});
    gm::testing::appendRecord(kInvoicePositions, SalesPosition{"A1", "  1", "T", "WZ 1", 5, 0});
    gm::testing::appendRecord(kOrderPositions, SalesPosition{"A1", "  1", "T", "", 10, 4});
    gm::testing::appendRecord(kOrderPositions, SalesPosition{"A1", "  2", "T", "", 3, 0});
  });
}

// "5 Naprawa kartotek", "5 Naliczanie rezerwacji", "1 Naliczanie rezerwacji
// na podstawie dokumentów": "faktur" and "zleceń" ticked, the findings shown.
TEST(MaintenanceMenu, TheRecountWithInvoicesAndOrdersWritesTheirSumsOnTheCard) {
  Installation installation;
  salesReservationsOffTheCard(installation);
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openCardMenuItem(run, "5");
  for (const char* item : {"5", "1"}) {
    run.type(item);
    run.key(Enter);
  }
  run.type(" ");  // "faktur"
  run.key(console::key::Down);  // past " lub dostaw", closed while invoices count
  run.type(" ");  // "zleceń"
  run.key(kSnapshot);  // the dialog
  run.key(console::key::PgDn);
  run.key(kSnapshot);  // the count
  run.key(Enter);      // " Wyświetl"
  run.key(kSnapshot);  // the list
  run.key(Esc);
  run.key(Esc);  // the reservation menu
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "[X]  faktur")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "[X]  zleceń")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Znaleziono    1 błędów")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "wg fak.")) << run.snapshots()[2];
  // The orders' pair lies past the screen's width: the file written from
  // the list holds it.
  EXPECT_TRUE(std::regex_search(run.snapshots()[2], std::regex(R"(\*  1 A1 +0,000 +0,000 +0,000 +8,000)")))
      << run.snapshots()[2];
  const cards::StockCard card = liveRecords<cards::StockCard>(installation.root(), kStockCardsTable).at(0);
  EXPECT_EQ(card.reserved.invoices, 8);
  EXPECT_EQ(card.reserved.contracts, 6);
}

}  // namespace
}  // namespace gm::e2e
