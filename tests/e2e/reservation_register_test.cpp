// The reservations for other purposes as the user meets them: F7 on a
// stock card opens their register under the card's reserved sums, Dopisz
// asks before passing the card's limit, and "Nie" keeps the reservation
// with the card's REZIN raised by it; Wydrukuj shows the reservations the
// report's limits let through, with their total. From the customer
// register group F7 lists every customer's reservations from the customer
// used last, F-spec offering the group's actions; a card that cannot be
// made refuses the reservation; F7 in the register lists the documents
// reserving the product, silent on the sales tables not installed. A user
// below rights level 4 listed in the card's warehouse sees its
// reservations without the writing entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/catalogue_table.h"
#include "library/customers/customer_record.h"
#include "support/held_elsewhere.h"
#include "platform/table/table.h"
#include "library/catalogue/record_map.h"
#include "platform/console/keys.h"
#include "support/file_contents.h"
#include "support/data_set_builder.h"
#include "working_documents.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/reservation_rules.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

constexpr int kProductsTable = 71, kStockCardsTable = 72, kReservationsTable = 84;

void inDataSet(const Installation& installation, const std::function<void()>& action) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(installation.root());
  action();
}

template <class Record>
std::vector<Record> records(const Installation& installation, int table) {
  return liveRecords<Record>(installation.root(), table);
}

// A product A1 with a stock card in warehouse "  1": stock 10, 8 reserved.
void cardWithReservations(const Installation& installation, const std::vector<cards::Reservation>& kept = {}) {
  inDataSet(installation, [&] {
    cards::ProductCard product;
    product.index = "A1";
    product.name = "Kabel";
    product.goods = "T";
    product.stock = 10;
    gm::testing::appendRecord(kProductsTable, product);
    cards::StockCard card{"M", "  1", "A1"};
    card.stock = 10;
    card.reserved.issues = 8;
    for (const cards::Reservation& r : kept) card.reserved.other += r.quantity;
    gm::testing::appendRecord(kStockCardsTable, card);
    for (const cards::Reservation& r : kept) gm::testing::appendRecord(kReservationsTable, r);
  });
}

// Three pieces of A1 reserved for the customer in warehouse 1 of unit M.
cards::Reservation threeOfA1For(const char* customer) {
  cards::Reservation r;
  r.unit = "M";
  r.warehouse = "  1";
  r.index = "A1";
  r.customer = customer;
  r.quantity = 3;
  return r;
}

// Main menu "2 Obsługa Kartotek", "2 Kartoteka Magazynowa", F7 on its card.
void openReservations(ProgramRun& run) {
  run.type("2");
  run.key(Enter);
  run.type("2");
  run.key(Enter);
  run.key(console::key::f(7));
}

// Logged in, F7 on the card, Dopisz, and the customer typed.
void startAddingFor(ProgramRun& run, const Installation& installation, const char* customer) {
  run.login("ADMIN", installation.password("ADMIN"));
  openReservations(run);
  run.type("D");
  run.key(Enter);
  run.type(customer);
  run.key(Enter);
}

void leave(ProgramRun& run) {
  run.key(Esc);  // the reservations
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
}

TEST(ReservationRegister, F7AddsAReservationPastTheLimitWhenTheUserKeepsIt) {
  Installation installation;
  cardWithReservations(installation);
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openReservations(run);
  run.key(kSnapshot);  // the register under the card
  run.type("D");
  run.key(Enter);
  run.type("K1");
  run.key(Enter);  // the customer
  run.type("5");
  run.key(Enter);      // the quantity
  run.key(kSnapshot);  // the limit question
  run.key(console::key::Right);
  run.key(Enter);  // "Nie": keep it
  for (int i = 0; i < 3; ++i) run.key(Enter);  // date, term, remarks
  run.key(Esc);    // no second reservation
  run.key(kSnapshot);  // the register with the reservation
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "SPECYFIKACJA REZERWACJI INNYCH")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Ta pozycja przekroczy ilość możliwą do zarezerwowania")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "K1")) << run.snapshots()[2];

  const std::vector<cards::Reservation> kept = records<cards::Reservation>(installation, kReservationsTable);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].customer.substr(0, 2), "K1");
  EXPECT_DOUBLE_EQ(kept[0].quantity, 5);
  const std::vector<cards::StockCard> cards = records<cards::StockCard>(installation, kStockCardsTable);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].reserved.other, 5);
}

// Closed, the register gives the card back with what it reserves now and
// the card register's own menu on the menu row.
TEST(ReservationRegister, TheCardShowsTheNewReservedQuantityAndItsMenuWhenTheRegisterCloses) {
  Installation installation;
  cardWithReservations(installation);  // 8 of 10 reserved
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openReservations(run);
  run.type("D");
  run.key(Enter);
  run.type("K1");
  run.key(Enter);  // the customer
  run.type("1");
  run.key(Enter);                              // within the limit
  for (int i = 0; i < 3; ++i) run.key(Enter);  // date, term, remarks
  run.key(Esc);                                // no second reservation
  run.key(Esc);                                // the reservations
  run.key(kSnapshot);                          // the card again
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  const std::vector<std::string> rows = screenRows(run.snapshots()[0]);
  ASSERT_GE(rows.size(), 16u);
  EXPECT_TRUE(rows[2].starts_with("Szukaj Następny Poprzedni Dopisz")) << rows[2];
  EXPECT_TRUE(std::regex_search(rows[15], std::regex("Zarezerwowano w .* 9( |$)"))) << rows[15];
  EXPECT_FALSE(holds(run.snapshots()[0], "SPECYFIKACJA REZERWACJI")) << run.snapshots()[0];
}

// Leaving the quantity past the card's limit asks at once; "Tak" keeps the
// user in the quantity with what was typed, whose labels stand apart from
// their values; Esc then stores nothing.
TEST(ReservationRegister, TakAtTheLimitQuestionKeepsTheQuantityAndEscStoresNothing) {
  Installation installation;
  cardWithReservations(installation);
  ProgramRun run(installation);
  startAddingFor(run, installation, "K1");
  run.type("5");
  run.key(Enter);      // the quantity
  run.key(kSnapshot);  // the limit question
  run.key(Enter);      // "Tak": correct the quantity
  run.key(kSnapshot);  // the form, still in the quantity
  run.key(Esc);        // the form given up
  run.key(kSnapshot);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Ta pozycja przekroczy ilość możliwą do zarezerwowania")) << run.snapshots()[0];
  const std::string& form = run.snapshots()[1];
  for (const char* shown : {"WPROWADZANIE  REZERWACJI", "Symbol klienta    K1", "Ilość                      5",
                            "Termin rezerwacji "})
    EXPECT_TRUE(holds(form, shown)) << shown << "\n" << form;
  EXPECT_FALSE(holds(run.snapshots()[2], "WPROWADZANIE  REZERWACJI")) << run.snapshots()[2];
  EXPECT_TRUE(records<cards::Reservation>(installation, kReservationsTable).empty());
  const std::vector<cards::StockCard> cards = records<cards::StockCard>(installation, kStockCardsTable);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].reserved.other, 0);
}

TEST(ReservationRegister, TheReportShowsTheReservationsOfItsCustomerWithTheirTotal) {
  Installation installation;
  std::vector<cards::Reservation> kept;
  for (const auto& [customer, quantity] : {std::pair{"K1", 1.0}, std::pair{"K2", 2.0}, std::pair{"K1", 0.5}}) {
    cards::Reservation r;
    r.unit = "M";
    r.warehouse = "  1";
    r.index = "A1";
    r.customer = customer;
    r.quantity = quantity;
    r.date = xbase::Date::fromYmd(2024, 3, 5);
    kept.push_back(r);
  }
  kept[2].warehouse = "  1";
  cardWithReservations(installation, kept);
  installation.addUser(" 7", "DRUKUJE", 1, "druk12345");
  installation.allowPrinting("DRUKUJE");
  ProgramRun run(installation);
  run.login("DRUKUJE", "druk12345");
  openReservations(run);
  run.type("W");  // "Wydrukuj"
  run.key(Enter);
  run.key(Enter);  // "Brak drukarek zainstalowanych w systemie."
  run.key(Enter);  // "Ekran"
  for (int i = 0; i < 6; ++i) run.key(Enter);  // warehouses, indexes, date, term
  run.type("K1");
  run.key(kSnapshot);  // the report's limits
  run.key(Enter);  // the customer
  run.key(kSnapshot);  // the preview
  run.key(Esc);    // the preview
  run.key(Esc);    // the chooser
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Termin do")) << run.snapshots()[0];
  const std::string& preview = run.snapshots()[1];
  EXPECT_TRUE(holds(preview, "R E Z E R W A C J E  -  Z E S T A W I E N I A")) << preview;
  EXPECT_TRUE(holds(preview, "Razem:        1,500")) << preview;
  EXPECT_TRUE(holds(preview, "K1")) << preview;
  EXPECT_FALSE(holds(preview, "K2")) << preview;
}

// Wydrukuj into a file: a reservation without a term keeps the term's
// width in blanks, so that each row's dates and user stand under "Data
// rez.", "Termin" and "Os." in the session's date format.
TEST(ReservationRegister, ThePrintedReportKeepsItsColumnsUnderTheirTitlesWithOrWithoutATerm) {
  Installation installation;
  std::vector<cards::Reservation> kept;
  for (const char* customer : {"K1", "K2"}) {
    cards::Reservation r;
    r.unit = "M";
    r.warehouse = "  1";
    r.index = "A1";
    r.customer = customer;
    r.quantity = 1;
    r.date = xbase::Date::fromYmd(2024, 3, 5);
    r.user = "KW";
    kept.push_back(r);
  }
  kept[0].term = xbase::Date::fromYmd(2024, 4, 30);
  cardWithReservations(installation, kept);
  installation.allowPrinting("ADMIN");
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openReservations(run);
  run.type("W");  // "Wydrukuj"
  run.key(Enter);
  run.key(Enter);  // "Brak drukarek zainstalowanych w systemie."
  for (int i = 0; i < 2; ++i) run.key(console::key::Down);  // "Zbiór", under "Ekran" and "Drukarka"
  run.key(Enter);
  run.key(Enter);  // the file's name proposed
  for (int i = 0; i < 7; ++i) run.key(Enter);  // the report's limits left open
  run.key(kSnapshot);  // printed: the chooser again
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  std::vector<std::string> lines;
  // Read as written, one byte a column.
  std::istringstream printed(testing::readFile(installation.root() + "/WYDRUK.PRN"));
  for (std::string line; std::getline(printed, line);) lines.push_back(line.substr(0, line.find_last_not_of(" \r") + 1));
  const auto heading = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Os.") != std::string::npos; });
  ASSERT_NE(heading, lines.end()) << printed.str();
  const auto column = [](const std::string& line, const char* text) { return line.find(text); };
  for (const char* customer : {"K1", "K2"}) {
    const auto row = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(std::string(" ") + customer + " ") != std::string::npos; });
    ASSERT_NE(row, lines.end()) << customer << "\n" << printed.str();
    EXPECT_EQ(column(*row, "2024.03.05"), column(*heading, "Data rez.")) << *heading << "\n" << *row;
    EXPECT_EQ(column(*row, " KW"), column(*heading, " Os.")) << *heading << "\n" << *row;
  }
  const auto termed = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("2024.04.30") != std::string::npos; });
  ASSERT_NE(termed, lines.end()) << printed.str();
  EXPECT_EQ(column(*termed, "2024.04.30"), column(*heading, "Termin")) << *heading << "\n" << *termed;
}

TEST(ReservationRegister, KasujTakesTheReservationOffItsCard) {
  Installation installation;
  cardWithReservations(installation, {threeOfA1For("K1")});
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openReservations(run);
  run.type("K");  // "Kasuj"
  run.key(Enter);
  run.key(console::key::Up);  // "Kasowanie"
  run.key(Enter);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  EXPECT_TRUE(records<cards::Reservation>(installation, kReservationsTable).empty());
  const std::vector<cards::StockCard> cards = records<cards::StockCard>(installation, kStockCardsTable);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].reserved.other, 0);
}

// F7 in the register lists the documents reserving the card's product; of
// the sales modules' tables those the installation lacks (the pro-forma
// orders) are passed over without a message: no document reserves A1.
TEST(ReservationRegister, F7ListsTheReservingDocumentsWithoutAWordOfTheSalesTablesNotInstalled) {
  Installation installation;
  cardWithReservations(installation, {threeOfA1For("K1")});
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openReservations(run);
  run.key(console::key::f(7));  // the documents reserving A1
  run.key(kSnapshot);
  run.key(Enter);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Brak dokumentów rezerwujących towar")) << run.snapshots()[0];
  EXPECT_FALSE(holds(run.snapshots()[0], "Błąd otwarcia zbioru")) << run.snapshots()[0];
}

// F7 on the card as a user listed in its warehouse: the register lists the
// card's reservation; Dopisz, Aktualizuj and Kasuj only from rights level
// 4, and never the search, the next and previous ones or the group.
TEST(ReservationRegister, TheWritingEntriesFollowTheRightsLevelAndTheSearchIsNeverOffered) {
  const struct {
    const char* identifier;
    const char* password;
    int level;
    bool writes;
  } cases[] = {{"LEVEL4", "czwarty4", 4, true}, {"LEVEL5", "piaty555", 5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    Installation installation;
    installation.addUser(" 2", c.identifier, c.level, c.password);
    cardWithReservations(installation, {threeOfA1For("K7")});
    inDataSet(installation, [] {
      gm::testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  1", "2", false, "Magazyn"});
    });
    ProgramRun run(installation);
    run.login(c.identifier, c.password);
    openReservations(run);
    run.key(kSnapshot);  // the register under the card
    leave(run);
    EXPECT_EQ(run.run({}), 0);
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    const std::string& screen = run.snapshots()[0];
    const std::vector<std::string> rows = screenRows(screen);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(holds(screen, "SPECYFIKACJA REZERWACJI INNYCH")) << screen;
    EXPECT_TRUE(holds(screen, "K7")) << screen;
    for (const char* entry : {"Dopisz", "Aktualizuj", "Kasuj"}) EXPECT_EQ(holds(rows[2], entry), c.writes) << entry << "\n" << rows[2];
    for (const char* entry : {"Szukaj", "Następny", "Poprzedni", "Grupa"}) EXPECT_FALSE(holds(rows[2], entry)) << entry << "\n" << rows[2];
  }
}

// A product A1 counted in "szt" and "op" of 10, with a stock card of 100
// in warehouse "  1".
void cardInTwoUnits(const Installation& installation) {
  inDataSet(installation, [] {
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    product.unitOfMeasure = "szt";
    product.otherUnits[0] = "op";
    product.otherFactors[0] = 10;
    gm::testing::appendRecord(kProductsTable, product);
    cards::StockCard card{"M", "  1", "A1"};
    card.stock = 100;
    gm::testing::appendRecord(kStockCardsTable, card);
  });
}

TEST(ReservationRegister, TheUnitIsChosenFromTheProductsUnitsAndTheQuantityCountsInIt) {
  Installation installation;
  setDataSetParameter(installation.root(), "kcmem.mem", "MKC_JM", xbase::Value("T"));
  cardInTwoUnits(installation);
  ProgramRun run(installation);
  startAddingFor(run, installation, "K1");
  run.key(kSnapshot);  // the product's units
  run.key(console::key::Down);
  run.key(Enter);  // "op", 10 units each
  run.type("2");
  run.key(Enter);  // the quantity in it
  run.key(kSnapshot);  // what it makes in the base unit
  for (int i = 0; i < 3; ++i) run.key(Enter);  // date, term, remarks
  run.key(Esc);  // no second reservation
  run.type("F");  // "F-spec"
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Jedn.   Przelicznik")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Il. w jedn.podst.:    20,000")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Pozostałe informacje................F2")) << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[2], "Lista rezerwacji(dokumenty)........F7")) << run.snapshots()[2];

  const std::vector<cards::Reservation> kept = records<cards::Reservation>(installation, kReservationsTable);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].entryUnit.substr(0, 2), "op");
  EXPECT_DOUBLE_EQ(kept[0].unitFactor, 10);
  EXPECT_DOUBLE_EQ(kept[0].quantity, 20);
  const std::vector<cards::StockCard> cards = records<cards::StockCard>(installation, kStockCardsTable);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].reserved.other, 20);
}

// With MKC_DJM 2 a new reservation starts in the product's second unit:
// the unit's list left with Esc keeps it, and the quantity counts in it.
TEST(ReservationRegister, ANewReservationStartsInTheUnitTheParameterNames) {
  Installation installation;
  setDataSetParameter(installation.root(), "kcmem.mem", "MKC_JM", xbase::Value("T"));
  setDataSetParameter(installation.root(), "kcmem.mem", "MKC_DJM", xbase::Value(2));
  cardInTwoUnits(installation);
  ProgramRun run(installation);
  startAddingFor(run, installation, "K1");
  run.key(Esc);  // the product's units: the unit proposed stays
  run.type("2");
  run.key(Enter);
  run.key(kSnapshot);
  for (int i = 0; i < 3; ++i) run.key(Enter);  // date, term, remarks
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Il. w jedn.podst.:    20,000")) << run.snapshots()[0];
  const std::vector<cards::Reservation> kept = records<cards::Reservation>(installation, kReservationsTable);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].entryUnit.substr(0, 2), "op");
  EXPECT_DOUBLE_EQ(kept[0].unitFactor, 10);
  EXPECT_DOUBLE_EQ(kept[0].quantity, 20);
}

// Customers ALFA and BETA, each with a reservation of A1 in warehouse "  1".
void customersWithReservations(const Installation& installation) {
  std::vector<cards::Reservation> kept;
  for (const char* symbol : {"ALFA", "BETA"}) {
    cards::Reservation r;
    r.unit = "M";
    r.warehouse = "  1";
    r.index = "A1";
    r.customer = symbol;
    r.quantity = 1;
    kept.push_back(r);
  }
  cardWithReservations(installation, kept);
  inDataSet(installation, [] {
    for (const char* symbol : {"ALFA", "BETA"}) {
      customers::Customer c;
      c.symbol = symbol;
      c.name1 = std::string("FIRMA ") + symbol;
      gm::testing::appendRecord(customers::kCustomersTable, c);
    }
  });
}

// Main menu "2 Obsługa Kartotek", "3 Kartoteka Klientów".
void openCustomers(ProgramRun& run) {
  run.type("2");
  run.key(Enter);
  run.type("3");
  run.key(Enter);
}

TEST(ReservationRegister, EveryCustomersReservationsStartAtTheCustomerUsedLastAndOfferTheGroupsActions) {
  Installation installation;
  customersWithReservations(installation);
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openCustomers(run);
  run.type("N");  // "Następny": BETA
  run.key(Enter);
  run.key(console::key::f(7));
  run.type("A");  // "Aktualizuj" the reservation the register starts at
  run.key(Enter);
  run.key(kSnapshot);  // its form
  run.key(Esc);
  run.type("F");  // "F-spec"
  run.key(Enter);
  run.key(kSnapshot);  // the group's actions
  run.key(Enter);      // the first: the next view
  run.key(kSnapshot);  // the register in view 2
  run.key(Esc);        // the reservations
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Symbol klienta    BETA")) << run.snapshots()[0];
  const std::string& actions = run.snapshots()[1];
  EXPECT_TRUE(holds(actions, "Wybierz akcję do wykonania")) << actions;
  EXPECT_TRUE(holds(actions, "Reszta informacji o rezerwacji")) << actions;
  EXPECT_TRUE(holds(actions, "Ewidencja klientów")) << actions;
  EXPECT_TRUE(holds(run.snapshots()[2], "Nazwa towaru")) << run.snapshots()[2];
}

// With every customer's column in front, the titles are cut where the rows
// are, inside the frame, and stay over the rows' columns.
TEST(ReservationRegister, EveryCustomersTitlesAreCutAsTheRowsAreInsideTheScreen) {
  Installation installation;
  customersWithReservations(installation);
  ProgramRun run(installation);
  std::vector<std::string> lost;
  run.onDrawnPastEdges([&](const console::Rect&, const std::string& text) { lost.push_back(text); });
  run.login("ADMIN", installation.password("ADMIN"));
  openCustomers(run);
  run.key(console::key::f(7));
  run.key(kSnapshot);  // every customer's reservations
  run.key(Esc);        // the reservations
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0);
  EXPECT_TRUE(lost.empty()) << lost.front();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  std::istringstream rows(run.snapshots()[0]);
  std::string titles, first;
  for (std::string row; std::getline(rows, row);) {
    if (holds(row, "Klient          Mag. Indeks")) titles = row;
    else if (!titles.empty() && first.empty()) first = row;
  }
  ASSERT_FALSE(titles.empty()) << run.snapshots()[0];
  EXPECT_EQ(first.find("ALFA"), titles.find("Klient")) << titles << "\n" << first;
  EXPECT_EQ(first.find("A1"), titles.find("Indeks")) << titles << "\n" << first;
}

// A reservation deleted from the list of every customer leaves no empty
// row there, the next time either; its titles hold whole words only.
TEST(ReservationRegister, EveryCustomersListShowsNoRowForADeletedReservation) {
  Installation installation;
  customersWithReservations(installation);
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openCustomers(run);
  run.key(console::key::f(7));  // from ALFA, the first customer
  run.type("K");                // "Kasuj"
  run.key(Enter);
  run.key(console::key::Up);  // "Kasowanie"
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Esc);
  run.key(console::key::f(7));
  run.key(kSnapshot);  // opened again
  run.key(Esc);
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  for (const std::string& shot : run.snapshots()) {
    const std::vector<std::string> rows = screenRows(shot);
    const auto titles = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return holds(r, "Klient "); });
    ASSERT_NE(titles, rows.end()) << shot;
    ASSERT_NE(titles + 1, rows.end()) << shot;
    EXPECT_TRUE(holds(*(titles + 1), "BETA")) << shot;
    for (const char* word : {"Data rez.", "Termin", "Il.jedn."}) {
      const std::string cut = std::string(word).substr(0, std::string(word).size() - 1);
      EXPECT_TRUE(!holds(*titles, cut + " ") && !titles->ends_with(cut)) << *titles;
    }
  }
  EXPECT_EQ(records<cards::Reservation>(installation, kReservationsTable).size(), 1u);
}

// Another workstation holds the whole stock-card table: the card of a new
// warehouse cannot be made, and the reservation is not written.
TEST(ReservationRegister, AReservationWhoseCardCannotBeMadeIsRefused) {
  Installation installation;
  customersWithReservations(installation);
  const gm::testing::HeldElsewhere cardsLocked([&](const gm::testing::HeldElsewhere::Keep& keep) {
    xbase::Context context;
    xbase::ContextScope scope(context);
    gm::testing::useFirstDataSet(installation.root());
    catalogue::TableUse cards(kStockCardsTable, "");
    return cards && cards->lockFile() && keep();
  });
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  openCustomers(run);
  run.key(console::key::f(7));
  run.type("D");
  run.key(Enter);
  for (const char* typed : {"ALFA", "2", "A1", "1"}) {  // customer, warehouse, index, quantity
    run.type(typed);
    run.key(Enter);
  }
  run.key(console::key::Right);
  run.key(Enter);  // "Nie": no stock there, reserve anyway
  for (int i = 0; i < 3; ++i) run.key(Enter);  // date, term, remarks
  run.key(kSnapshot);  // the refusal
  run.key(Enter);
  run.key(Esc);  // the form again
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Nie można utworzyć Kartoteki Magazynowej!")) << run.snapshots()[0];
  EXPECT_EQ(records<cards::Reservation>(installation, kReservationsTable).size(), 2u);
  EXPECT_EQ(records<cards::StockCard>(installation, kStockCardsTable).size(), 1u);
}

}  // namespace
}  // namespace gm::e2e
