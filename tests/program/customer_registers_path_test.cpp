// The real program gm in a terminal along a customer's conversations: "2
// Obsługa Kartotek", "3 Kartoteka Klientów", F8 on the customer, a
// conversation added in its row and shown in the list; Esc back to the
// customer card, the menus left and the work ended. F7 on the customer
// lists every customer's reservations from that customer on, and one added
// there reserves its stock card. Alt+F8 shows the customer's contact
// persons only, steps between customers and seeks a person by name, lists
// them inside the list's frame and prints them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_functions.h"
#include "library/customers/customer_record.h"
#include "platform/xbase/context.h"
#include "program_fixture.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/reservation_rules.h"

namespace gm::testing {
namespace {

// A contact person, every field given.
struct FullPerson {
  std::string customer, name, position, phones, email, remarks, subject;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.customer), f("NAZWISKO", r.name), f("STANOW", r.position), f("TELEFON", r.phones);
    f("TELEX", r.email), f("UWAGI", r.remarks), f("TEMAT", r.subject);
  }
};

class CustomerRegistersPathTest : public ProgramTest {
 protected:
  CustomerRegistersPathTest() {
    app::registerProgramFunctions();
    xbase::Context context;
    xbase::ContextScope scope(context);
    useFirstDataSet(installation_.root());
    customers::Customer customer;
    customer.symbol = "ALFA";
    customer.name1 = "FIRMA ALFA";
    appendRecord(customers::kCustomersTable, customer);
    customer.symbol = "BETA";
    customer.name1 = "FIRMA BETA";
    appendRecord(customers::kCustomersTable, customer);
  }

  // Product A1 with 10 in stock in warehouse "  1", 2 of it reserved for BETA.
  void reservedForBeta() {
    xbase::Context context;
    xbase::ContextScope scope(context);
    useFirstDataSet(installation_.root());
    cards::ProductCard product;
    product.index = "A1";
    product.name = "Kabel";
    product.goods = "T";
    product.stock = 10;
    appendRecord(kProductsTable, product);
    cards::StockCard card{"M", "  1", "A1"};
    card.stock = 10;
    card.reserved.other = 2;
    appendRecord(kStockCardsTable, card);
    cards::Reservation r;
    r.unit = "M";
    r.warehouse = "  1";
    r.index = "A1";
    r.customer = "BETA";
    r.quantity = 2;
    appendRecord(kReservationsTable, r);
  }

  template <class Record>
  std::vector<Record> records(int table) {
    xbase::Context context;
    xbase::ContextScope scope(context);
    useFirstDataSet(installation_.root());
    std::vector<Record> all;
    catalogue::TableUse use(table, "");
    if (!use) return all;
    catalogue::RecordMap<Record> map(use->layout());
    for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
      use->goTo(recno);
      if (!use->deleted()) all.push_back(map.read(*use));
    }
    return all;
  }

  // From the customer register back through the card menu to the main
  // menu, and the work ended.
  static void leaveTheRegisterAndEndWork(TerminalSession& gm) {
    gm.press("Escape");
    ASSERT_TRUE(gm.waitFor("3 Kartoteka Klientów")) << gm.screen();
    gm.press("Escape");
    ASSERT_TRUE(gm.waitFor("2 Obsługa Kartotek")) << gm.screen();
    gm.press("Escape");
    endWork(gm);
  }

  static constexpr int kProductsTable = 71, kStockCardsTable = 72, kReservationsTable = 84;
};

TEST_F(CustomerRegistersPathTest, AConversationIsAddedForTheCustomerOfTheCard) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openCardRegister(gm, "3", "Kartoteka Klientów", "EWIDENCJA KLIENTÓW");
  ASSERT_TRUE(gm.waitFor("FIRMA ALFA")) << gm.screen();
  gm.press("F8");
  ASSERT_TRUE(gm.waitFor("EWIDENCJA ROZMÓW Z KLIENTEM")) << gm.screen();
  gm.type("D");  // "Dopisz"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("rezygnacja z dopisywania")) << gm.screen();
  gm.press("Enter");  // today
  gm.type("Oferta na regaly");
  gm.press("Enter");
  gm.press("Enter");  // no person
  gm.press("Enter");  // no mark: written
  gm.press("Escape");  // no second conversation
  ASSERT_TRUE(gm.waitFor("Oferta na regaly")) << gm.screen();
  gm.press("Escape");  // back to the customer card
  ASSERT_TRUE(gm.waitFor("EWIDENCJA KLIENTÓW")) << gm.screen();
  leaveTheRegisterAndEndWork(gm);
}

// Alt+F8: a person added for ALFA, PgDn to BETA's (none of ALFA's shown),
// PgUp back, and "Szukaj" by the name.
TEST_F(CustomerRegistersPathTest, ContactPersonsKeepToTheirCustomerAndAreSoughtByName) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openCardRegister(gm, "3", "Kartoteka Klientów", "EWIDENCJA KLIENTÓW");
  ASSERT_TRUE(gm.waitFor("FIRMA ALFA")) << gm.screen();
  gm.press("M-F8");
  ASSERT_TRUE(gm.waitFor("KLIENT ALFA - OSOBY DO KONTAKTU")) << gm.screen();
  gm.type("D");  // "Dopisz"
  gm.press("Enter");
  gm.type("nowak");
  gm.press("NPage");   // written
  gm.press("Escape");  // no second person
  ASSERT_TRUE(gm.waitFor("Osoba: NOWAK")) << gm.screen();
  gm.press("NPage");
  ASSERT_TRUE(gm.waitFor("KLIENT BETA - OSOBY DO KONTAKTU")) << gm.screen();
  EXPECT_EQ(gm.screen().find("NOWAK"), std::string::npos) << gm.screen();
  gm.press("PPage");
  ASSERT_TRUE(gm.waitFor("KLIENT ALFA - OSOBY DO KONTAKTU")) << gm.screen();
  gm.type("S");  // "Szukaj"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Podaj warunki wyszukiwania:")) << gm.screen();
  gm.type("NO");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitForGone("Podaj warunki wyszukiwania:")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Osoba: NOWAK")) << gm.screen();
  gm.press("Escape");  // back to the customer card
  ASSERT_TRUE(gm.waitFor("EWIDENCJA KLIENTÓW")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("3 Kartoteka Klientów")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("2 Obsługa Kartotek")) << gm.screen();
  gm.press("Escape");
  endWork(gm);
}

// Alt+F8: a person with every field full; "Szukaj" and Tab list the
// customer's persons inside the list's frame; "Wydrukuj" into a file prints
// them within a wide page.
TEST_F(CustomerRegistersPathTest, ContactPersonsAreListedInsideTheirFrameAndPrinted) {
  {
    xbase::Context context;
    xbase::ContextScope scope(context);
    useFirstDataSet(installation_.root());
    for (const char letter : {'A', 'N'})  // two: a single person is taken without a list
      appendRecord(customers::kContactPersonsTable,
                   FullPerson{"ALFA", std::string(30, letter), "KIEROWNIK ZMIAN", std::string(40, '6'), std::string(50, 'e'),
                              "UWAGI" + std::string(25, 'u'), "TEMATTEMATTEMAT"});
  }
  allowPrinting(installation_.root(), "ADMIN");
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openCardRegister(gm, "3", "Kartoteka Klientów", "EWIDENCJA KLIENTÓW");
  ASSERT_TRUE(gm.waitFor("FIRMA ALFA")) << gm.screen();
  gm.press("M-F8");
  ASSERT_TRUE(gm.waitFor("KLIENT ALFA - OSOBY DO KONTAKTU")) << gm.screen();
  gm.type("S");  // "Szukaj"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Podaj warunki wyszukiwania:")) << gm.screen();
  gm.press("Tab");
  ASSERT_TRUE(gm.waitFor("Stanowisko")) << gm.screen();
  std::istringstream rows(gm.screen());
  bool listed = false;
  for (std::string row; std::getline(rows, row);) {
    if (row.find("NNNNNNNN") == std::string::npos || row.find("KIEROWNIK") == std::string::npos) continue;
    listed = true;
    EXPECT_TRUE(row.find("UWAGIuuuu") != std::string::npos && row.ends_with("║")) << row;
  }
  EXPECT_TRUE(listed) << gm.screen();
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Escape");  // the list
  gm.press("Escape");  // the search
  ASSERT_TRUE(gm.waitForGone("Podaj warunki wyszukiwania:")) << gm.screen();
  gm.type("W");  // "Wydrukuj"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Zbiór XML")) << gm.screen();
  gm.press("Down");
  gm.press("Down");  // "Zbiór"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("chcesz skierować wydruk:")) << gm.screen();
  gm.type("osoby");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Obsługa zbiorów wydrukowych")) << gm.screen();  // the chooser again
  std::ifstream file(installation_.root() + "/OSOBY.PRN", std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(printed.find("OSOBY DO KONTAKTU Z KLIENTEM: ALFA"), std::string::npos) << printed;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.find_last_not_of(" \r\f") + 1, 132u) << line;
  EXPECT_NE(printed.find(std::string(50, 'e')), std::string::npos) << printed;
  gm.press("Escape");  // the chooser
  gm.press("Escape");  // back to the customer card
  ASSERT_TRUE(gm.waitFor("EWIDENCJA KLIENTÓW")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("3 Kartoteka Klientów")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("2 Obsługa Kartotek")) << gm.screen();
  gm.press("Escape");
  endWork(gm);
}

TEST_F(CustomerRegistersPathTest, F7OnACustomerListsEveryReservationFromItAndAddsOne) {
  reservedForBeta();
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openCardRegister(gm, "3", "Kartoteka Klientów", "EWIDENCJA KLIENTÓW");
  ASSERT_TRUE(gm.waitFor("FIRMA ALFA")) << gm.screen();
  gm.type("N");  // "Następny"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("FIRMA BETA")) << gm.screen();
  gm.press("F7");
  ASSERT_TRUE(gm.waitFor("S p e c y f i k a c j a  r e z e r w a c j i")) << gm.screen();
  gm.type("A");  // "Aktualizuj": the reservation it starts at
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Symbol klienta    BETA")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Dopisz Aktualizuj")) << gm.screen();
  gm.type("D");  // "Dopisz"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("WPROWADZANIE  REZERWACJI")) << gm.screen();
  for (const char* typed : {"ALFA", "1", "A1", "3"}) {  // customer, warehouse, index, quantity
    gm.type(typed);
    gm.press("Enter");
  }
  for (int i = 0; i < 3; ++i) gm.press("Enter");  // date, term, remarks
  gm.press("Escape");  // no second reservation
  ASSERT_TRUE(gm.waitFor("ALFA              1  A1")) << gm.screen();
  gm.press("F2");
  ASSERT_TRUE(gm.waitFor("Nazwa towaru")) << gm.screen();
  gm.press("Escape");  // back to the customer card
  ASSERT_TRUE(gm.waitFor("EWIDENCJA KLIENTÓW")) << gm.screen();
  leaveTheRegisterAndEndWork(gm);

  const auto reservations = records<cards::Reservation>(kReservationsTable);
  ASSERT_EQ(reservations.size(), 2u);
  EXPECT_EQ(reservations[1].customer.substr(0, 4), "ALFA");
  EXPECT_DOUBLE_EQ(reservations[1].quantity, 3);
  const auto stockCards = records<cards::StockCard>(kStockCardsTable);
  ASSERT_EQ(stockCards.size(), 1u);
  EXPECT_DOUBLE_EQ(stockCards[0].reserved.other, 5);
}

TEST_F(CustomerRegistersPathTest, TheSearchResultListSaysCentredOnTheBottomRowThatATypedValueIsNotThere) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openCardRegister(gm, "3", "Kartoteka Klientów", "EWIDENCJA KLIENTÓW");
  ASSERT_TRUE(gm.waitFor("FIRMA ALFA")) << gm.screen();
  gm.press("Enter");  // "Szukaj"
  ASSERT_TRUE(gm.waitFor("Podaj parametry wyszukiwania.")) << gm.screen();
  gm.press("NPage");  // nothing filled: every customer
  ASSERT_TRUE(gm.waitFor("Wybierz pozycję")) << gm.screen();
  gm.type("Q");  // no symbol begins with it
  const std::string message = "Brak szukanej wartości.";
  ASSERT_TRUE(gm.waitFor(message)) << gm.screen();
  std::istringstream text(gm.screen());
  std::vector<std::string> rows;
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  ASSERT_GE(rows.size(), 25u);
  const std::string& bottom = rows[24];
  EXPECT_EQ(bottom.substr(0, bottom.find_last_not_of(' ') + 1), std::string(28, ' ') + message);
  gm.press("Escape");  // back to the search dialog
  ASSERT_TRUE(gm.waitForGone("Wybierz pozycję")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("Podaj parametry wyszukiwania.")) << gm.screen();
  leaveTheRegisterAndEndWork(gm);
}

}  // namespace
}  // namespace gm::testing
