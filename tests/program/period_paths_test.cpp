// The real program gm in a terminal along the repricing's new prices: from
// "4 Przetwarzanie" the repricing menu's item "2 Wprowadzanie nowych cen,
// zestawienia" opens, says that no card was chosen for a repricing yet,
// and the work ends with the terminal given back; the prompts of the
// choice of cards fit the screen. With cards in the data set, the choice
// over every warehouse and index takes them all, the register of the new
// prices (after a visit to the documents) offers F-wykaz and neither
// Dopisz nor Kasuj and adds no line, and the choice is refused while
// another process holds the repricing tables. The screen of the counted
// stocks shows prices and values in grosze, as the card does; the count
// entry offers its special functions, F8 leads it by location, its search
// finds a warehouse's row and the count typed there is kept; a count the
// row cannot hold is refused and the row stays as it was; its F10 lists the
// cards chosen, with the price blank for the clerk from whom prices are
// hidden. In a stocktaking counted per delivery, Tab on a lot row's
// counted quantity takes the stock of a lot chosen. The close of the opening balance refuses in its own frame while
// the warehouse works.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/context.h"
#include "program_fixture.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "support/mem_file_values.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/periods/repricing/repricing_records.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::testing {
namespace {

class PeriodPathsTest : public ProgramTest {
 protected:
  // F10 in the count entry: the rows of the list of the cards chosen,
  // from under its column titles to its frame's bottom; the list left,
  // the count entry's register and the menus closed, the work ended.
  static std::vector<std::string> chosenCardsListed(TerminalSession& gm) {
    gm.press("F10");
    EXPECT_TRUE(gm.waitFor("WYKAZ KARTOTEK WYBRANYCH DO INWENTARYZACJI")) << gm.screen();
    EXPECT_TRUE(gm.waitFor("NR REMANENTU")) << gm.screen();
    std::vector<std::string> rows;
    std::istringstream lines(gm.screen());
    bool listed = false;
    for (std::string line; std::getline(lines, line) && line.find("└") == std::string::npos;) {
      if (listed) rows.push_back(line);
      listed = listed || line.find("NR REMANENTU") != std::string::npos;
    }
    gm.press("Escape");  // the list
    for (int i = 0; i < 4; ++i) gm.press("Escape");
    endWork(gm);
    return rows;
  }
};

TEST_F(PeriodPathsTest, TheNewPricesOfARepricingAreReachedFromTheProcessingMenu) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  gm.type("4");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("4 Przeszacowanie stanów")) << gm.screen();
  gm.type("4");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("2 Wprowadzanie nowych cen, zestawienia")) << gm.screen();
  gm.type("2");
  gm.press("Enter");
  EXPECT_TRUE(gm.waitFor("NIE WYBRANE KARTOTEKI DO PRZECENY !!!")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("P R Z E C E N A")) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

TEST_F(PeriodPathsTest, TheChoiceOfCardsForARepricingShowsItsWholePrompts) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  for (const char* item : {"4", "4", "1"}) {  // processing, repricing, the choice of cards
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Podaj nr przeceny:")) << gm.screen();
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Opis:")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("KARTOTEKI MAGAZYNOWE DO PRZECENY")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("Nr magazynu")) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Proszę potwierdzić wybór kartotek (t,n)")) << gm.screen();
  gm.type("N");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Indeks od")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Ilość zaznaczonych kartotek:")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("1 Wybór kartotek do przeceny")) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

// From the main menu: processing, its menu (stocktaking "3", repricing
// "4"), that menu's item.
void openProcessingItem(TerminalSession& gm, const char* menu, const char* item) {
  for (const char* key : {"4", menu, item}) {
    gm.type(key);
    gm.press("Enter");
  }
}

// The choice of cards for a stocktaking draws its frame under its title
// over the menu, asks its questions on a clean screen and gives the menu
// back whole.
TEST_F(PeriodPathsTest, TheChoiceOfCardsForAStocktakingHasItsFrameAndGivesTheMenuBack) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openProcessingItem(gm, "3", "1");  // stocktaking, the choice of cards
  ASSERT_TRUE(gm.waitFor("INWENTARYZACJA-WYBÓR KARTOTEK")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("Podaj nr remanentu:")) << gm.screen();
  gm.type("7");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("[ ] wg Kodu paskowego")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Wprowadzanie stanów faktycznych"), std::string::npos) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("2 Wprowadzanie stanów faktycznych, zestawienia")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Podaj nr remanentu:"), std::string::npos) << gm.screen();
  EXPECT_EQ(gm.drawnPastEdges(), "");
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

// From the main menu: processing, repricing, the item.
void openRepricingItem(TerminalSession& gm, const char* item) { openProcessingItem(gm, "4", item); }

// The repricing lines of the installation held open by this process, as
// another user's register of the new prices holds them.
class HeldRepricingLines {
 public:
  explicit HeldRepricingLines(const DemoInstallation& installation) {
    app::registerProgramFunctions();
    useFirstDataSet(installation.root());
    use_.emplace(repricing::kRepricingLinesTable, "");
    EXPECT_TRUE(*use_) << "the repricing lines could not be opened";
  }

 private:
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  std::optional<catalogue::TableUse> use_;
};

// The repricing lines of the installation's data set.
std::vector<repricing::RepricingLine> repricingLines(const DemoInstallation& installation) {
  app::registerProgramFunctions();
  xbase::Context context;
  xbase::ContextScope scope(context);
  useFirstDataSet(installation.root());
  std::vector<repricing::RepricingLine> lines;
  catalogue::TableUse use(repricing::kRepricingLinesTable, "");
  if (!use) return lines;
  catalogue::TableRecords<repricing::RepricingLine> rows(*use);
  for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) lines.push_back(rows.read(recno));
  return lines;
}

TEST_F(PeriodPathsTest, EveryCardIsChosenAndTheNewPricesRegisterAddsNothingAfterTheDocuments) {
  const DemoInstallation withCards("--products 3 --warehouses 2");
  {
    TerminalSession gm(in(withCards));
    logIn(gm, "ADMIN", withCards);
    gm.type("3");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("1 Dokumenty robocze")) << gm.screen();
    gm.press("Escape");
    ASSERT_TRUE(gm.waitFor("4 Przetwarzanie")) << gm.screen();
    {
      const HeldRepricingLines held(withCards);
      openRepricingItem(gm, "1");
      EXPECT_TRUE(gm.waitFor("Nie otwarto zbiorów przeceny")) << gm.screen();
      gm.press("Enter");
      ASSERT_TRUE(gm.waitFor("1 Wybór kartotek do przeceny")) << gm.screen();
    }
    gm.type("1");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Podaj nr przeceny:")) << gm.screen();
    gm.type("1");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Opis:")) << gm.screen();
    gm.type("Jesienna");
    gm.press("Enter");
    for (int i = 0; i < 3; ++i) gm.press("Enter");  // every warehouse, every index
    ASSERT_TRUE(gm.waitFor("Proszę potwierdzić wybór kartotek (t,n)")) << gm.screen();
    gm.type("T");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("2 Mnożnik")) << gm.screen();
    gm.press("Enter");  // the multiplier, the method the menu starts on
    gm.press("Enter");  // of 1
    ASSERT_TRUE(gm.waitFor("Indeks od")) << gm.screen();
    gm.press("Escape");
    EXPECT_TRUE(gm.waitFor("Ilość zaznaczonych kartotek:     6")) << gm.screen();
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("1 Wybór kartotek do przeceny")) << gm.screen();
    gm.type("2");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("WYBIERZ PRZECENĘ")) << gm.screen();
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Czy nową cenę sprzedaży w specyfikacji dostaw:")) << gm.screen();
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("WPROWADZANIE NOWYCH CEN")) << gm.screen();
    ASSERT_TRUE(gm.waitFor("F-wykaz")) << gm.screen();
    EXPECT_EQ(gm.screen().find("Dopisz"), std::string::npos) << gm.screen();
    EXPECT_EQ(gm.screen().find("Kasuj"), std::string::npos) << gm.screen();
    gm.type("F");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Wykaz kartotek przecenianych")) << gm.screen();
    if (gm.screen().find("Specyfikacje dostaw") != std::string::npos) gm.press("Down");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("NR PRZECENY")) << gm.screen();
    gm.press("Escape");
    gm.press("Escape");
    ASSERT_TRUE(gm.waitFor("1 Wybór kartotek do przeceny")) << gm.screen();
    for (int i = 0; i < 3; ++i) gm.press("Escape");
    endWork(gm);
  }
  const std::vector<repricing::RepricingLine> lines = repricingLines(withCards);
  ASSERT_EQ(lines.size(), 6u);
  for (const repricing::RepricingLine& line : lines) {
    EXPECT_EQ(line.number, "    1");
    EXPECT_NE(catalogue::trimmed(line.index), "");
  }
}

// From the main menu: the cards of warehouse 1 chosen into stocktaking 5
// (counted per card, or per delivery), then the count entry opened on it.
void openCountEntryOfWarehouse1(TerminalSession& gm, bool perDelivery = false) {
  for (const char* item : {"4", "3", "1"}) {  // processing, stocktaking, the choice of cards
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Podaj nr remanentu:")) << gm.screen();
  gm.type("5");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Opis:")) << gm.screen();
  gm.press("Enter");  // the description
  if (perDelivery) gm.press("Space");  // the box " wg dostaw"
  gm.press("Enter");
  gm.press("Enter");  // not by barcode
  ASSERT_TRUE(gm.waitFor("Nr magazynu:")) << gm.screen();
  gm.press("Enter");
  gm.press("Enter");  // the whole warehouse
  gm.type("1");
  for (int i = 0; i < 5; ++i) gm.press("Enter");  // warehouse 1, no further condition
  ASSERT_TRUE(gm.waitFor("Proszę potwierdzić wybór kartotek (t,n)")) << gm.screen();
  gm.type("T");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Nr magazynu:")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Ilość zaznaczonych kartotek:     2")) << gm.screen();
  gm.press("Enter");
  gm.type("2");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("WYBIERZ REMANENT")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("INWENTARYZACJA - STANY FAKTYCZNE")) << gm.screen();
}

// `work` done in the installation's data set, in a context of its own.
template <class Work>
void inDataSet(const DemoInstallation& installation, Work&& work) {
  app::registerProgramFunctions();
  xbase::Context context;
  xbase::ContextScope scope(context);
  useFirstDataSet(installation.root());
  work();
}

// The rows of a table of the installation's data set.
template <class Record>
std::vector<Record> recordsOf(const DemoInstallation& installation, int table) {
  std::vector<Record> rows;
  inDataSet(installation, [&] {
    catalogue::TableUse use(table, "");
    if (!use) return;
    catalogue::TableRecords<Record> records(*use);
    for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) rows.push_back(records.read(recno));
  });
  return rows;
}

// A lot of 6 given to the first card; in a stocktaking counted per
// delivery, Tab on the counted quantity of that card's first lot row lists
// the card's lots; Enter on the first of them writes its stock into the row
// in place of what was typed.
TEST_F(PeriodPathsTest, TabOnALotRowsCountedQuantityTakesTheStockOfTheLotChosen) {
  const DemoInstallation withCards("--products 2");
  inDataSet(withCards, [] {
    cards::Lot lot;
    lot.unit = "M";
    lot.warehouse = "  1";
    lot.index = "000001";
    lot.number = "241201001";
    lot.stock = 6;
    lot.purchasePrice = 2;
    appendRecord(cards::kLotsTable, lot);
  });
  {
    TerminalSession gm(in(withCards));
    logIn(gm, "ADMIN", withCards);
    openCountEntryOfWarehouse1(gm, true);
    if (HasFatalFailure()) return;
    gm.press("F3");
    ASSERT_TRUE(gm.waitFor("Specyfikacja dostaw - stan faktyczny")) << gm.screen();
    gm.type("A");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Aktualizacja pozycji")) << gm.screen();
    gm.type("12345");
    gm.press("Tab");
    ASSERT_TRUE(gm.waitFor(" Specyfikacja dostaw dla indeksu")) << gm.screen();
    EXPECT_NE(gm.screen().find("Cena zak./Partia"), std::string::npos) << gm.screen();
    gm.press("Enter");
    ASSERT_TRUE(gm.waitForGone(" Specyfikacja dostaw dla indeksu")) << gm.screen();
    // The quantity, the price of a row without book stock, location,
    // validity, batch and serial number.
    const int fields = gm.screen().find("          Cena:") == std::string::npos ? 5 : 6;
    for (int i = 0; i < fields; ++i) gm.press("Enter");
    ASSERT_TRUE(gm.waitForGone("Aktualizacja pozycji")) << gm.screen();
    for (int i = 0; i < 5; ++i) gm.press("Escape");
    endWork(gm);
  }
  // The first card of warehouse 1 by index, its first lot row and its lot
  // first by number.
  const auto counts = recordsOf<stocktaking::CountRow>(withCards, stocktaking::kCountRowsTable);
  ASSERT_FALSE(counts.empty());
  const auto card = std::ranges::min_element(counts, {}, [](const stocktaking::CountRow& r) { return r.index; });
  const auto lotRows = recordsOf<stocktaking::LotCountRow>(withCards, stocktaking::kLotCountRowsTable);
  const auto row = std::ranges::find_if(lotRows, [&](const stocktaking::LotCountRow& r) { return r.index == card->index; });
  ASSERT_NE(row, lotRows.end());
  std::vector<cards::Lot> lots = recordsOf<cards::Lot>(withCards, cards::kLotsTable);
  std::erase_if(lots, [&](const cards::Lot& l) { return l.warehouse != card->warehouse || l.index != card->index; });
  ASSERT_FALSE(lots.empty());
  const auto first = std::ranges::min_element(lots, {}, [](const cards::Lot& l) { return l.number; });
  EXPECT_DOUBLE_EQ(row->counted, first->stock);
}

// With prices hidden below level 2, the administrator lists the cards he
// chose for a stocktaking with their price, and the clerk (level 3), in a
// session of his own, the same rows with the price blank.
TEST_F(PeriodPathsTest, F10InTheCountEntryListsTheChosenCardsWithThePriceBlankForTheClerk) {
  const DemoInstallation withCards("--products 2");
  setMemFileValues(withCards.file("DANE/F01/GMMEM.MEM"), {{"MEMBEZCEN", xbase::Value("T")}});
  std::vector<std::string> administrators, clerks;
  {
    TerminalSession gm(in(withCards));
    logIn(gm, "ADMIN", withCards);
    openCountEntryOfWarehouse1(gm);
    if (HasFatalFailure()) return;
    administrators = chosenCardsListed(gm);
  }
  {
    TerminalSession gm(in(withCards));
    logIn(gm, "OPERATOR", withCards);
    openProcessingItem(gm, "3", "2");  // stocktaking, the count entry
    ASSERT_TRUE(gm.waitFor("WYBIERZ REMANENT")) << gm.screen();
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("INWENTARYZACJA - STANY FAKTYCZNE")) << gm.screen();
    clerks = chosenCardsListed(gm);
  }
  // The price is the first figure of a row and the only one with grosze.
  std::vector<std::string> blanked;
  int priced = 0;
  for (std::string row : administrators) {
    if (const std::size_t comma = row.find(','); comma != std::string::npos) {
      const std::size_t from = row.rfind(' ', comma) + 1, to = row.find(' ', comma);
      row.replace(from, to - from, to - from, ' ');
      ++priced;
    }
    blanked.push_back(row);
  }
  EXPECT_EQ(priced, 2) << ::testing::PrintToString(administrators);
  EXPECT_EQ(clerks, blanked) << ::testing::PrintToString(administrators);
}

TEST_F(PeriodPathsTest, TheCountedStocksScreenShowsPricesAndValuesInGrosze) {
  const DemoInstallation withCards("--products 2");
  TerminalSession gm(in(withCards));
  logIn(gm, "ADMIN", withCards);
  openCountEntryOfWarehouse1(gm);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(gm.waitFor("Wartość")) << gm.screen();
  const std::string screen = gm.screen();
  EXPECT_TRUE(std::regex_search(screen, std::regex(R"(Cena średnia +[0-9.]+,[0-9]{2} )"))) << screen;
  EXPECT_TRUE(std::regex_search(screen, std::regex(R"(Wartość +[0-9.]+,[0-9]{2} +Wartość +[0-9.]+,[0-9]{2})")))
      << screen;
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}


TEST_F(PeriodPathsTest, TheCountEntryOffersItsSpecialFunctionsSearchesByLocationOrderAndKeepsACount) {
  const DemoInstallation withCards("--products 2");
  {
    TerminalSession gm(in(withCards));
    logIn(gm, "ADMIN", withCards);
    openCountEntryOfWarehouse1(gm);
    if (HasFatalFailure()) return;
    gm.type("F");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Zmiana kolejności wg indeksu/lokalizacji...F8")) << gm.screen();
    EXPECT_NE(gm.screen().find("Pobranie stanu faktycznego"), std::string::npos) << gm.screen();
    EXPECT_NE(gm.screen().find("Wykaz kartotek inwentaryzowanych...........F10"), std::string::npos) << gm.screen();
    EXPECT_EQ(gm.screen().find("stan faktyczny.......F3"), std::string::npos) << gm.screen();
    gm.press("Escape");
    gm.press("F8");
    ASSERT_TRUE(gm.waitFor("wg mag+lokalizacja+indeks")) << gm.screen();
    gm.type("S");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Mag.")) << gm.screen();
    gm.type("1");
    gm.press("Enter");
    gm.press("Enter");  // any index: the warehouse's first row
    gm.type("A");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Esc- rezygnacja")) << gm.screen();
    gm.type("999");
    gm.press("Enter");  // a surplus: its price follows
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Aktualizuj")) << gm.screen();
    EXPECT_NE(gm.screen().find("N A D W Y Ż K A"), std::string::npos) << gm.screen();
    gm.type("F");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Zmiana kolejności wg indeksu/lokalizacji...F8")) << gm.screen();
    for (int i = 0; i < 5; ++i) gm.press("Escape");
    endWork(gm);
  }
  const auto rows = recordsOf<stocktaking::CountRow>(withCards, stocktaking::kCountRowsTable);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(std::ranges::count_if(rows, [](const stocktaking::CountRow& r) { return r.counted == 999; }), 1);
}

TEST_F(PeriodPathsTest, TheCountEntryRefusesACountItsRowCannotHold) {
  const DemoInstallation withCards("--products 2");
  {
    TerminalSession gm(in(withCards));
    logIn(gm, "ADMIN", withCards);
    openCountEntryOfWarehouse1(gm);
    if (HasFatalFailure()) return;
    gm.type("A");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Esc- rezygnacja")) << gm.screen();
    gm.type("99999999999");
    gm.press("Enter");
    gm.press("Enter");  // the surplus price as it was
    EXPECT_TRUE(gm.waitFor("Zbyt duża ilość")) << gm.screen();
    gm.press("Enter");  // the form again
    ASSERT_TRUE(gm.waitFor("Esc- rezygnacja")) << gm.screen();
    gm.press("Escape");
    ASSERT_TRUE(gm.waitFor("Aktualizuj")) << gm.screen();
    for (int i = 0; i < 4; ++i) gm.press("Escape");
    endWork(gm);
  }
  const auto rows = recordsOf<stocktaking::CountRow>(withCards, stocktaking::kCountRowsTable);
  ASSERT_EQ(rows.size(), 2u);
  for (const stocktaking::CountRow& row : rows) EXPECT_LT(row.counted, 1e9) << row.index;
  EXPECT_EQ(readFile(withCards.root() + "/DANE/F01/INWENT.DBF").find("*****"), std::string::npos)
      << "a count stored as stars";
}

TEST_F(PeriodPathsTest, TheCloseOfTheOpeningBalanceRefusesInItsOwnFrame) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  for (const char* item : {"1", "3"}) {  // the opening balance, its close
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("W trakcie eksploatacji nie można wykonać funkcji ZAKOŃCZENIE B.O.")) << gm.screen();
  EXPECT_NE(gm.screen().find("ZAKOŃCZENIE BILANSU OTWARCIA"), std::string::npos) << gm.screen();
  EXPECT_EQ(gm.screen().find("1 Kartoteka Produktów"), std::string::npos) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("3 Zakończenie B.O.")) << gm.screen();
  for (int i = 0; i < 2; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
