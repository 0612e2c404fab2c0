// The screens of the stocktaking and the repricing as the user meets them
// from "4 Przetwarzanie": the choice of cards in its frame, a round asking
// the whole warehouse or chosen indexes with F10 listing the cards chosen
// so far, without the price for the clerk from whom prices are hidden; the
// count entry refusing a count or a surplus price its row cannot hold and
// showing the price in grosze; the cancellation's choice starting on "Wybór remanentu" and F2
// cancelling every stocktaking; the close explaining its date in its frame
// and naming the user in the protocol of the installation; the repricing's
// frames, its method menu and F2; the stocktaking report's warehouse range
// in its box, refusing a warehouse the register does not know, and the
// count sheet's options in one dialog, the sheet naming the warehouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/keys.h"
#include "support/file_contents.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/periods/repricing/repricing_records.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::Right;

class PeriodScreensTest : public ::testing::Test {
 protected:
  PeriodScreensTest() {
    setDataSetParameter(installation_.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("S"));
    run_.login("ADMIN", installation_.password("ADMIN"));
  }

  void keys(const std::vector<int>& codes) {
    for (int code : codes) run_.key(code);
  }
  void item(const char* text) {
    run_.type(text);
    run_.key(Enter);
  }
  // From the main menu: "4 Przetwarzanie" and its item, then the item of
  // that menu.
  void open(const char* menu, const char* entry) {
    item("4");
    item(menu);
    item(entry);
  }
  // Stocktaking 7 of every card of warehouse 1, chosen from the main menu;
  // back in the stocktaking menu, F10 listing the cards in the second round.
  void chooseWarehouse1(bool listInSecondRound = false) {
    open("3", "1");
    item("7");
    item("Kontrolna");
    run_.key(Enter);             // " wg Kodu paskowego"
    keys({Enter, Enter});        // whole warehouse
    item("1");
    for (int i = 0; i < 4; ++i) run_.key(Enter);  // kind, remarks, the two boxes
    item("T");
    if (listInSecondRound) keys({console::key::f(10), kSnapshot, Esc});
    run_.key(Esc);               // no other round
    run_.key(Enter);             // the summary
  }
  // From a menu of "4 Przetwarzanie": the menus closed, the end of work
  // confirmed.
  static void leave(ProgramRun& run) {
    for (int i = 0; i < 3; ++i) run.key(Esc);
    run.key(Enter);
  }
  void leave() { leave(run_); }

  std::vector<stocktaking::CountRow> countRows() {
    return liveRecords<stocktaking::CountRow>(installation_.root(), stocktaking::kCountRowsTable, 0);
  }

  Installation installation_{{.products = 3, .positions = 6, .warehouses = 2}};
  ProgramRun run_{installation_};
};

TEST_F(PeriodScreensTest, TheChoiceOfCardsShowsItsFrameAndRoundAndF10ListsTheCardsChosen) {
  open("3", "1");
  run_.key(kSnapshot);  // the frame
  item("7");
  item("Kontrolna");
  run_.key(Enter);
  run_.key(kSnapshot);  // the round
  keys({Enter, Enter});
  item("1");
  for (int i = 0; i < 4; ++i) run_.key(Enter);
  item("T");
  keys({console::key::f(10), kSnapshot, Esc, Esc, kSnapshot, Enter});
  leave();
  EXPECT_EQ(run_.run({}), 0) << run_.screenText();
  ASSERT_EQ(run_.snapshots().size(), 4u) << run_.screenText();
  const std::vector<std::string>& s = run_.snapshots();
  EXPECT_TRUE(holds(s[0], "INWENTARYZACJA-WYBÓR KARTOTEK")) << s[0];
  EXPECT_TRUE(holds(s[0], "ESC-zakończenie F10-wykaz kartotek inwentaryzowanych")) << s[0];
  for (const char* shown : {"KARTOTEKI MAGAZYNOWE DO INWENTARYZACJI", "Nr remanentu:     7 Kontrolna",
                            "(■) Cały magazyn", "( ) Wybrane indeksy", "Nr magazynu:", "Indeks   od:",
                            "Rodzaj towaru zawiera:", "[ ] Tylko Kartoteki ze stanem niezerowym",
                            "[ ] Zerowanie stanu inwentaryzacji"})
    EXPECT_TRUE(holds(s[1], shown)) << shown << "\n" << s[1];
  EXPECT_TRUE(holds(s[2], "WYKAZ KARTOTEK WYBRANYCH DO INWENTARYZACJI")) << s[2];
  EXPECT_TRUE(holds(s[2], "  1  000001")) << s[2];
  EXPECT_TRUE(holds(s[3], "Ilość zaznaczonych kartotek:     3")) << s[3];
  const std::vector<stocktaking::CountRow> rows = countRows();
  ASSERT_EQ(rows.size(), 3u);
  for (const stocktaking::CountRow& row : rows) {
    EXPECT_EQ(row.number, "    7");
    EXPECT_EQ(row.warehouse, "  1");
  }
}

// F10 in the count entry lists the cards chosen with their price, book and
// counted stock; the clerk (level 3) gets the list without the price while
// the module hides prices below level 2. The administrator lists them in
// the session that chose them, the clerk in a session of his own.
TEST_F(PeriodScreensTest, F10InTheCountEntryShowsTheClerkNoHiddenPrice) {
  setDataSetParameter(installation_.root(), "GMMEM.MEM", "MEMBEZCEN", xbase::Value(true));
  // From the stocktaking menu: F10 in the count entry of stocktaking 7, the
  // list taken, then the program left.
  const auto listThenLeave = [](ProgramRun& run) {
    run.type("2");
    run.key(Enter);
    run.key(Enter);  // stocktaking 7
    run.key(console::key::f(10));
    run.key(kSnapshot);
    run.key(Esc);  // the list
    run.key(Esc);  // the register
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    EXPECT_EQ(run.snapshots().size(), 1u) << run.screenText();
    for (const std::string& row : screenRows(run.snapshots().empty() ? std::string() : run.snapshots()[0]))
      if (holds(row, "  1  000001")) return row;
    return std::string();
  };
  chooseWarehouse1();
  const std::string seen = listThenLeave(run_);
  ProgramRun clerk(installation_);
  clerk.login("OPERATOR", installation_.password("OPERATOR"));
  for (const char* entry : {"4", "3"}) {
    clerk.type(entry);
    clerk.key(Enter);
  }
  const std::string clerks = listThenLeave(clerk);
  ASSERT_FALSE(seen.empty());
  ASSERT_FALSE(clerks.empty());
  // The administrator's row with its price (the only figure with grosze),
  // the clerk's the same row with the price blank.
  const std::size_t comma = seen.find(',');
  ASSERT_NE(comma, std::string::npos) << seen;
  const std::size_t from = seen.rfind(' ', comma) + 1, to = seen.find(' ', comma);
  std::string blanked = seen;
  blanked.replace(from, to - from, to - from, ' ');
  EXPECT_EQ(clerks, blanked) << seen;
}

TEST_F(PeriodScreensTest, AWarehouseTheRegisterDoesNotKnowIsRefused) {
  setDataSetParameter(installation_.root(), "GMMEM.MEM", "MEMJO", xbase::Value("T"));
  open("3", "1");
  item("7");
  item("Kontrolna");
  run_.key(Enter);
  keys({Enter, Enter});
  item("9");
  run_.key(kSnapshot);
  keys({Enter, Esc, Enter});  // the message, no round, the summary
  leave();
  EXPECT_EQ(run_.run({}), 0) << run_.screenText();
  ASSERT_EQ(run_.snapshots().size(), 1u) << run_.screenText();
  EXPECT_TRUE(holds(run_.snapshots()[0], "Brak w zbiorze magazynów")) << run_.snapshots()[0];
  EXPECT_TRUE(countRows().empty());
}

TEST_F(PeriodScreensTest, TheCountEntryRefusesWhatItsRowCannotHoldAndKeepsThePriceInGrosze) {
  chooseWarehouse1();
  item("2");
  run_.key(Enter);  // stocktaking 7
  item("A");
  item("99999999999");  // more than the row's count holds
  run_.key(Enter);      // the surplus price as it was
  run_.key(kSnapshot);  // refused
  run_.key(Enter);
  run_.key(kSnapshot);  // what follows the refusal
  run_.key(Esc);
  item("A");
  item("99999");
  run_.key(kSnapshot);  // the surplus price in its picture
  item("-1");
  run_.key(kSnapshot);  // refused
  run_.key(Enter);
  item("5,50");
  run_.key(Esc);        // the register
  leave();
  EXPECT_EQ(run_.run({}), 0) << run_.screenText();
  ASSERT_EQ(run_.snapshots().size(), 4u) << run_.screenText();
  const std::vector<std::string>& s = run_.snapshots();
  EXPECT_TRUE(holds(s[0], "Zbyt duża ilość")) << s[0];
  const std::string priceRow = screenRows(s[2])[16];
  EXPECT_TRUE(holds(priceRow, "Cena nadwyżki:") && holds(priceRow, ",")) << s[2];
  EXPECT_TRUE(holds(s[3], "Cena musi być >=0")) << s[3];
  const std::vector<stocktaking::CountRow> rows = countRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_DOUBLE_EQ(rows[0].counted, 99999);
  EXPECT_DOUBLE_EQ(rows[0].surplusPrice, 5.5);
}

TEST_F(PeriodScreensTest, TheCancellationStartsOnOneStocktakingAndF2CancelsThemAll) {
  chooseWarehouse1();
  item("3");
  run_.key(kSnapshot);  // the choice
  run_.key(Enter);      // "Wybór remanentu"
  run_.key(Enter);      // stocktaking 7
  run_.key(kSnapshot);  // the round
  keys({console::key::f(2), kSnapshot, Enter, kSnapshot, Enter});
  leave();
  EXPECT_EQ(run_.run({}), 0) << run_.screenText();
  ASSERT_EQ(run_.snapshots().size(), 4u) << run_.screenText();
  const std::vector<std::string>& s = run_.snapshots();
  EXPECT_TRUE(holds(s[0], "REZYGNACJA Z INWENTARYZACJI")) << s[0];
  EXPECT_TRUE(holds(s[0], "Rezygnacja globalna  Wybór remanentu")) << s[0];
  EXPECT_TRUE(holds(s[1], "KARTOTEKI MAGAZYNOWE DO ODBLOKOWANIA")) << s[1];
  EXPECT_TRUE(holds(s[1], "F10-wykaz kartotek inwentaryzowanych F2-rezygnacja globalna")) << s[1];
  EXPECT_TRUE(holds(s[2], "UWAGA! Funkcja ta odblokuje wszystkie kartoteki")) << s[2];
  EXPECT_TRUE(holds(s[3], "Wszystkie kartoteki odblokowane z inwentaryzacji")) << s[3];
  EXPECT_TRUE(countRows().empty());
  for (const cards::StockCard& card : liveRecords<cards::StockCard>(installation_.root(), cards::kStockCardsTable, 0))
    EXPECT_FALSE(card.stocktaking) << card.index;
}

TEST_F(PeriodScreensTest, TheCloseExplainsItsDateAndItsProtocolNamesTheUserInTheInstallation) {
  chooseWarehouse1();
  item("4");
  run_.key(Enter);             // the prints were made
  keys({Right, Enter});        // no control of the last turnover
  run_.key(kSnapshot);         // the date
  run_.key(Enter);
  keys({Right, Enter});        // no copies
  run_.key(Enter);             // stocktaking 7
  run_.key(Enter);             // every warehouse
  keys({Right, Enter, Right, Enter});  // both confirmed
  keys({Enter, Enter});        // its two messages
  leave();
  EXPECT_EQ(run_.run({}), 0) << run_.screenText();
  ASSERT_EQ(run_.snapshots().size(), 1u) << run_.screenText();
  const std::string& date = run_.snapshots()[0];
  for (const char* shown : {"ZAKOŃCZENIE INWENTARYZACJI", "Podaj datę dla dokumentu inwentaryzacji",
                            "to dokument zaktualizuje stany na kartotekach", "Data inwentaryzacji:"})
    EXPECT_TRUE(holds(date, shown)) << shown << "\n" << date;
  EXPECT_TRUE(countRows().empty());
  const std::string protocol = testing::readFile(installation_.root() + "/QD/INSTAL/inwrap.prn");
  EXPECT_NE(protocol.find(catalogue::polish("Zamknięcie inwentaryzacji nr:    7")), std::string::npos) << protocol;
  EXPECT_NE(protocol.find(catalogue::polish("Użytkownik: 0 Administrator")), std::string::npos) << protocol;
}

TEST_F(PeriodScreensTest, TheRepricingShowsItsFramesAndMethodsAndF2CancelsEveryRepricing) {
  open("4", "1");
  run_.key(kSnapshot);  // the frame
  item("5");
  item("Letnia");
  run_.key(kSnapshot);  // the round
  item("1");
  keys({Enter, Enter});
  item("T");
  run_.key(kSnapshot);  // the methods
  keys({Enter, Enter});  // a multiplier of 1
  keys({console::key::f(10), kSnapshot, Esc, Esc, Enter});
  item("3");
  run_.key(Enter);      // repricing 5
  run_.key(kSnapshot);  // the round
  keys({console::key::f(2), Enter, Enter});
  leave();
  EXPECT_EQ(run_.run({}), 0) << run_.screenText();
  ASSERT_EQ(run_.snapshots().size(), 5u) << run_.screenText();
  const std::vector<std::string>& s = run_.snapshots();
  EXPECT_TRUE(holds(s[0], "PRZECENA - WYBÓR KARTOTEK")) << s[0];
  EXPECT_TRUE(holds(s[0], "ESC-zakończenie   F10-wykaz kartotek przecenianych")) << s[0];
  EXPECT_TRUE(holds(s[1], "KARTOTEKI MAGAZYNOWE DO PRZECENY")) << s[1];
  EXPECT_TRUE(holds(s[1], "Nr przeceny:     5 Letnia")) << s[1];
  for (const char* method : {"1 Wg ceny zakupu", "2 Mnożnik", "3 Nowa cena"})
    EXPECT_TRUE(holds(s[2], method)) << method << "\n" << s[2];
  EXPECT_TRUE(holds(s[3], "NR PRZECENY")) << s[3];
  EXPECT_TRUE(holds(s[4], "KARTOTEKI MAGAZYNOWE DO ODBLOKOWANIA PRZECENY")) << s[4];
  EXPECT_TRUE(holds(s[4], "F2-rezygnacja globalna")) << s[4];
  EXPECT_TRUE(liveRecords<repricing::RepricingLine>(installation_.root(), repricing::kRepricingLinesTable, 0).empty());
}

TEST_F(PeriodScreensTest, TheReportRangeStandsInItsBoxAndTheCountSheetTakesItsOptionsInOneDialog) {
  setDataSetParameter(installation_.root(), "GMMEM.MEM", "MEMJO", xbase::Value("T"));
  installDevicePrinter(installation_);
  installation_.allowPrinting("ADMIN");
  chooseWarehouse1();
  item("2");
  run_.key(Enter);  // stocktaking 7
  item("W");        // "Wydrukuj"
  keys({console::key::Down, Enter});  // the printer
  run_.key(kSnapshot);  // the range
  item("9");
  run_.key(kSnapshot);  // refused
  run_.key(Enter);
  run_.key(25);     // Ctrl+Y: the field cleared
  item("1");
  run_.key(Enter);  // to the same warehouse
  item("5");        // the count sheet
  run_.key(kSnapshot);  // its options
  keys({Esc, Esc, Esc});  // the options, the report menu, the register
  leave();
  EXPECT_EQ(run_.run({}), 0) << run_.screenText();
  ASSERT_EQ(run_.snapshots().size(), 3u) << run_.screenText();
  const std::vector<std::string>& s = run_.snapshots();
  EXPECT_TRUE(holds(s[0], "│Magazyn od:       │")) << s[0];
  EXPECT_TRUE(holds(s[0], "│        do:       │")) << s[0];
  EXPECT_TRUE(holds(s[1], "Brak w zbiorze magazynów")) << s[1];
  EXPECT_TRUE(holds(s[1], "│        do:       │")) << "a refused code is not copied\n" << s[1];
  for (const char* shown : {"[ ] z ilością kartotekową", "Rodzaj ceny:[Kartotekowa]", "[ ] linie dodatkowe",
                            "Kolejność  :[Magazyn+Indeks", "[OK]"})
    EXPECT_TRUE(holds(s[2], shown)) << shown << "\n" << s[2];
}

}  // namespace
}  // namespace gm::e2e
