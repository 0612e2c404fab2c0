// Count entry through the headless console: the count register over the
// rows of the chosen stocktaking, a count and a surplus price typed into
// the form and written into the row with the difference shown, a count
// refused, the search, a card added during counting (its warehouse card
// made only when the row is written), and under per-delivery counting a
// total spread over the lot rows with the row holding their sums. From
// the processing menu: the special functions offered by the way the
// stocktaking is counted, and F8 switching between the index and the
// location order.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/catalogue/host_path.h"
#include "library/catalogue/system_tables.h"
#include "library/screen/colour_roles.h"
#include "library/session/data_set.h"
#include "platform/native/directories.h"
#include "platform/native/file_names.h"
#include "platform/xbase/functions.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "stocktaking_fixture.h"
#include "support/file_contents.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/documents/user_level.h"
#include "warehouse/module/card_menus.h"
#include "warehouse/documents/collector_file.h"
#include "warehouse/periods/stocktaking/collector_counts.h"
#include "warehouse/periods/stocktaking/count_register.h"

namespace gm::stocktaking {
namespace {

namespace key = console::key;

class CountEntryTest : public StocktakingTest {
 protected:
  explicit CountEntryTest(const char* valuation = "S")
      : StocktakingTest(valuation), console_(std::make_unique<console::HeadlessBackend>()), consoleScope_(console_) {
    screen::buildColourRoles(screen::kDefaultColourSlots);
  }
  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }
  void keys(std::initializer_list<int> codes) {
    for (int c : codes) script().push(c);
  }
  void type(std::string_view text) { script().pushText(text); }
  bool screenShows(std::string_view utf8) const {
    for (int r = 0; r < console::Screen::kRows; ++r)
      if (console_.screen().rowUtf8(r).find(utf8) != std::string::npos) return true;
    return false;
  }
  std::optional<CountRow> rowOf(const char* index) {
    for (const CountRow& r : rows())
      if (catalogue::trimmed(r.index) == index) return r;
    return std::nullopt;
  }
  // The count register as the processing menu opens it ("3 Inwentaryzacja",
  // "2 Wprowadzanie stanów faktycznych, zestawienia", the stocktaking
  // picked) to a user of the level; `inRegister` types what the user does
  // there, and Esc leaves the register and the menus.
  void countFromMenu(const std::function<void()>& inRegister, char level = '1') {
    documents::logInWithLevel(level);
    keys({'3', key::Enter, '2', key::Enter, key::Enter});
    inRegister();
    keys({key::Esc, key::Esc, key::Esc});
    warehouse::processingLauncher(console_, {false, 0, 3, 2});
  }
  std::string screenText() const {
    std::string text;
    for (int r = 0; r < console::Screen::kRows; ++r) text += console_.screen().rowUtf8(r) + "\n";
    return text;
  }
  // The screen at each marker pushed into the key script.
  std::vector<std::string>& snapshots() {
    script().onMarker([this] { shots_.push_back(screenText()); });
    return shots_;
  }
  // The register's special functions ("F-spec") as the list shows them.
  std::string specialFunctionsShown() {
    std::vector<std::string>& shots = snapshots();
    shots.clear();
    countFromMenu([this] { keys({'F', key::Enter, console::HeadlessBackend::kMarker, key::Esc}); });
    return shots.empty() ? std::string() : shots.back();
  }
  // Labels shown in the order given, and none of the others.
  static void expectOffered(const std::string& screen, const std::vector<const char*>& offered,
                            const std::vector<const char*>& absent) {
    std::size_t at = 0;
    for (const char* label : offered) {
      const std::size_t found = screen.find(label, at);
      EXPECT_NE(found, std::string::npos) << label << " in order in\n" << screen;
      if (found != std::string::npos) at = found;
    }
    for (const char* label : absent) EXPECT_EQ(screen.find(label), std::string::npos) << label << "\n" << screen;
  }
  bool hasCard(const char* warehouse, const char* index) {
    for (const cards::StockCard& c : set.records<cards::StockCard>(cards::kStockCardsTable))
      if (c.warehouse == warehouse && catalogue::trimmed(c.index) == index) return true;
    return false;
  }

  console::Console console_;
  console::ConsoleScope consoleScope_;
  std::vector<std::string> shots_;
};

constexpr const char* kLotsEntry = "Specyfikacje dostaw........................F2";
constexpr const char* kLotCountsEntry = "Specyfikacje dostaw - stan faktyczny.......F3";
constexpr const char* kSpreadEntry = "Stan faktyczny dla całości do rozpisania...F4";
constexpr const char* kCollectorEntry = "Pobranie stanu faktycznego";
constexpr const char* kListEntry = "Wykaz kartotek inwentaryzowanych...........F10";
constexpr const char* kOrderEntry = "Zmiana kolejności wg indeksu/lokalizacji...F8";

TEST_F(CountEntryTest, ACountTypedIntoTheFormIsWrittenWithItsSurplusPriceAndTheDifferenceShows) {
  product("A1");
  card("  1", "A1", 10, 40, 4);
  select("  1");
  script().push(key::Enter);
  keys({'a', key::Enter});
  type("12");
  keys({key::Enter});
  type("5");
  keys({key::Enter});
  runCountRegister(console_);
  const std::vector<CountRow> all = rows();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_DOUBLE_EQ(all[0].counted, 12);
  EXPECT_DOUBLE_EQ(all[0].surplusPrice, 5);
  EXPECT_TRUE(screenShows("N A D W Y Ż K A"));
}

TEST_F(CountEntryTest, EscInTheFormKeepsTheCountAndNoRowsGiveTheirMessage) {
  {
    runCountRegister(console_);
    ASSERT_FALSE(set.dialogs().shown.empty());
    EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("NIE WYBRANE KARTOTEKI DO INWENTARYZACJI !!!"));
  }
  product("A1");
  card("  1", "A1", 10, 40, 4);
  select("  1");
  script().push(key::Enter);
  keys({'a', key::Enter});
  type("3");
  keys({key::Esc});
  runCountRegister(console_);
  EXPECT_DOUBLE_EQ(rows()[0].counted, 10);
}

TEST_F(CountEntryTest, TheSearchFindsTheRowOfAnIndexOrSaysThereIsNone) {
  for (const char* index : {"A1", "B2", "C3"}) {
    product(index);
    card("  1", index, 10, 40, 4);
  }
  select("  1");
  countFromMenu([this] {
    keys({'s', key::Enter});
    type("1");
    keys({key::Enter});
    type("C3");
    keys({key::Enter, 'a', key::Enter});
    type("7");
    keys({key::Enter});
    keys({'s', key::Enter, key::Enter});
    type("ZZ");
    keys({key::Enter});
  });
  EXPECT_DOUBLE_EQ(rowOf("C3")->counted, 7);
  EXPECT_DOUBLE_EQ(rowOf("A1")->counted, 10);
  EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("Brak pozycji"));
}

struct BarcodeRow {
  std::string barcode, index;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KODPASKOWY", r.barcode); f("SWW", r.index);
  }
};

TEST_F(CountEntryTest, AStocktakingCountedByBarcodeIsSearchedByTheBarcodeOfItsIndex) {
  for (const char* index : {"A1", "B2"}) {
    product(index);
    card("  1", index, 10, 40, 4);
  }
  set.append(cards::kBarcodesTable, BarcodeRow{"5901234123457", "B2"});
  set.append(kStocktakingListTable, NumberEntry{kNumber, "Remanent", false, true});
  SelectionRequest request;
  request.number = kNumber;
  request.cards.warehouse = "  1";
  selectCards(request);
  script().push(key::Enter);
  keys({'s', key::Enter});
  type("1");
  keys({key::Enter});
  type("5901234123457");  // fills the field, which is left by itself
  keys({key::Enter, 'a', key::Enter});
  type("7");
  keys({key::Enter});
  // A barcode of no index: "Brak pozycji", and the register stays on the
  // row it was on, never the warehouse's first.
  keys({'s', key::Enter});
  type("1");
  keys({key::Enter});
  type("999");
  keys({key::Enter, key::Enter, 'a', key::Enter});
  type("8");
  keys({key::Enter});
  runCountRegister(console_);
  EXPECT_NE(std::ranges::find(set.dialogs().shown, catalogue::polish("Brak pozycji")), set.dialogs().shown.end());
  EXPECT_DOUBLE_EQ(rowOf("B2")->counted, 8);
  EXPECT_DOUBLE_EQ(rowOf("A1")->counted, 10);
}

// From the register's special functions: the lines of a collector's file
// that are not a barcode and a count change nothing and are listed with
// the others the summary names.
TEST_F(CountEntryTest, CollectorLinesThatAreNoBarcodeAndCountAreListedAndChangeNothing) {
  for (const char* index : {"A1", "B2"}) {
    product(index);
    card("  1", index, 10, 40, 4);
  }
  set.append(cards::kBarcodesTable, BarcodeRow{"111", "A1"});
  set.append(cards::kBarcodesTable, BarcodeRow{"222", "B2"});
  select("  1");
  set.parameter("MEMTXTWE", xbase::Value(set.root()));
  testing::writeFile(set.root() + "/KOL.txt", "111,3\r\n222,abc\r\n222\r\n222,1e3\r\n999,2\r\n222,-1\r\n");
  set.dialogs().answers = {2};  // "Nie": the counts replaced
  countFromMenu([this] {
    keys({'F', key::Enter, key::Enter});  // "Pobranie stanu faktycznego"
    keys({key::Enter});                   // KOL.txt
  });
  ASSERT_FALSE(set.dialogs().shown.empty());
  const std::string summary = codepage::utf8FromPl852(set.dialogs().shown.back());
  for (const char* shown : {"Błędne wiersze (pominięte):;", "222,abc - wiersz nie jest kodem i ilością;",
                            ";222 - wiersz nie jest kodem i ilością;", "222,1e3 - wiersz nie jest kodem i ilością;",
                            "222,-1 - Stan faktyczny nie może być ujemny;", "Nie dopisano:;999;"})
    EXPECT_NE(summary.find(shown), std::string::npos) << shown << "\n" << summary;
  EXPECT_DOUBLE_EQ(rowOf("A1")->counted, 3);
  EXPECT_DOUBLE_EQ(rowOf("B2")->counted, 10) << "no line of B2 was a count";
  EXPECT_TRUE(std::filesystem::exists(set.root() + "/KOL.tx1"));
}

TEST_F(CountEntryTest, CountsFromADataCollectorReplaceOrAddToTheCountsOfTheWarehouse) {
  for (const char* index : {"A1", "B2"}) {
    product(index);
    card("  1", index, 10, 40, 4);
    card("  2", index, 10, 40, 4);
  }
  set.append(cards::kBarcodesTable, BarcodeRow{"111", "A1"});
  set.append(cards::kBarcodesTable, BarcodeRow{"222", "B2"});
  set.append(cards::kBarcodesTable, BarcodeRow{"333", "C3"});  // no count row
  select("  1");
  SelectionRequest second;
  second.number = kNumber;
  second.cards.warehouse = "  2";
  selectCards(second);
  const std::vector<std::vector<std::string>> file =
      documents::collectorRecords("111,3\r\n222, 4.5\r\n999,1\r\n\r\n111,7\r\n333,2\r\n");
  ASSERT_EQ(file.size(), 5u) << "a blank line does not end the reading";
  // Replaced, A1 twice: its last count; then added to those.
  const struct {
    bool add;
    double a1, b2;
  } cases[] = {{false, 7, 4.5}, {true, 17, 9}};
  for (const auto& c : cases) {
    catalogue::TableUse rowsTable(kCountRowsTable, "");
    const CollectorCounts counts = loadCollectorCounts(file, kNumber + "M" + "  1", c.add);
    EXPECT_EQ(counts.read, 5);
    EXPECT_EQ(counts.missing, std::vector<std::string>{"999"});
    EXPECT_EQ(counts.skipped, std::vector<std::string>{"333"});
    for (const CountRow& row : rows()) {
      const bool inFirst = row.warehouse == "  1";
      const double expected = !inFirst ? 10 : catalogue::trimmed(row.index) == "A1" ? c.a1 : c.b2;
      EXPECT_DOUBLE_EQ(row.counted, expected) << row.warehouse << row.index << " add " << c.add;
    }
  }
}

TEST(CollectorRecordsTest, LinesAreSplitAtCommasIntoTrimmedFields) {
  const struct {
    const char* text;
    std::vector<std::vector<std::string>> records;
  } cases[] = {
      {" 590 , 12 \r\n", {{"590", "12"}}},
      {"1,2,3\n4\n", {{"1", "2", "3"}, {"4"}}},
      {"a,1\r\n   \r\nb,2\r\n", {{"a", "1"}, {"b", "2"}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(documents::collectorRecords(c.text), c.records) << c.text;
}

TEST_F(CountEntryTest, ACardAddedDuringCountingGetsItsWarehouseCardOnlyWhenTheRowIsWritten) {
  product("A1");
  card("  1", "A1", 10, 40, 4);
  product("N9");
  select("  1");
  const auto addN9 = [this](bool write) {
    script().push(key::Enter);
    keys({'d', key::Enter});
    type("1");
    keys({key::Enter});
    type("N9");
    keys({key::Enter});
    type("3");
    keys({key::Enter});
    type("2");
    keys({key::Enter});
    keys({write ? key::Enter : key::Esc, key::Esc});
    runCountRegister(console_);
  };
  addN9(false);
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_FALSE(hasCard("  1", "N9")) << "leaving the form makes no card";
  addN9(true);
  const std::optional<CountRow> added = rowOf("N9");
  ASSERT_TRUE(added);
  EXPECT_DOUBLE_EQ(added->counted, 2);
  EXPECT_DOUBLE_EQ(added->price, 3);
  EXPECT_DOUBLE_EQ(added->book, 0);
  ASSERT_TRUE(hasCard("  1", "N9"));
  EXPECT_TRUE(cardOf("  1", "N9").stocktaking);
  addN9(true);
  EXPECT_NE(std::ranges::find(set.dialogs().shown, catalogue::polish("Kartoteka jest w zbiorze Kartotek Magazynowych; Dołącz ją do inwentaryzacji w funkcji "
                              "wyboru kartotek do inwentaryzacji")),
            set.dialogs().shown.end());
  EXPECT_EQ(rows().size(), 2u);
}

TEST_F(CountEntryTest, ACountPerCardOffersTheCollectorTheListAndTheOrderAmongItsSpecialFunctions) {
  product("A1");
  card("  1", "A1", 10, 40, 4);
  select("  1");
  const std::string shown = specialFunctionsShown();
  expectOffered(shown, {kCollectorEntry, kListEntry, kOrderEntry}, {kLotsEntry, kLotCountsEntry, kSpreadEntry});
  EXPECT_NE(shown.find("Aktualizuj"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Kasuj"), std::string::npos) << shown;
}

TEST_F(CountEntryTest, F8LeadsTheRegisterByLocationAndBackByIndex) {
  for (const auto& [index, location] : {std::pair{"A1", "Z9"}, std::pair{"B2", "A1"}}) {
    product(index);
    cards::StockCard c;
    c.warehouse = "  1";
    c.index = index;
    c.stock = c.month.openingQuantity = 10;
    c.value = 40;
    c.price = 4;
    c.location = location;
    set.stockCard(c);
  }
  select("  1");
  // By location B2 comes first; F8 again goes back to A1 first.
  const struct {
    int presses;
    const char* first;
    const char* heading;
  } cases[] = {{1, "B2", "wg mag+lokalizacja+indeks"}, {2, "A1", "wg magazyn+indeks"}};
  for (const auto& c : cases) {
    std::vector<std::string>& shots = snapshots();
    shots.clear();
    countFromMenu([&] {
      for (int i = 0; i < c.presses; ++i) keys({key::f(8)});
      keys({console::HeadlessBackend::kMarker, key::Home, 'a', key::Enter});
      type("12");
      keys({key::Enter});
      type("5");
      keys({key::Enter});
    });
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NE(shots[0].find(c.heading), std::string::npos) << shots[0];
    for (const char* index : {"A1", "B2"})
      EXPECT_DOUBLE_EQ(rowOf(index)->counted, std::string_view(index) == c.first ? 12 : 10) << c.first;
    count("  1", c.first, 10);
  }
}

class LotCountEntryTest : public CountEntryTest {
 protected:
  LotCountEntryTest() : CountEntryTest("R") {}
};

TEST_F(LotCountEntryTest, ACountPerDeliveryOffersItsLotCountsInsteadOfTheCollectorAndNoUpdate) {
  product("A1");
  card("  1", "A1", 3, 30, 10);
  lot("  1", "A1", "R31  1", 3, 10);
  select("  1", true);
  const std::string shown = specialFunctionsShown();
  expectOffered(shown, {kLotsEntry, kLotCountsEntry, kSpreadEntry, kListEntry, kOrderEntry}, {kCollectorEntry});
  for (const char* hidden : {"Aktualizuj", "Kasuj"}) EXPECT_EQ(shown.find(hidden), std::string::npos) << shown;
  // The same cards counted per card.
  {
    catalogue::TableUse use(kStocktakingListTable, "");
    catalogue::TableRecords<NumberEntry> list(*use);
    ASSERT_TRUE(list.lock(1));
    list.write(1, NumberEntry{kNumber, "Remanent", false, false});
    use->unlockAll();
  }
  expectOffered(specialFunctionsShown(), {kLotsEntry, kCollectorEntry, kListEntry, kOrderEntry},
                {kLotCountsEntry, kSpreadEntry});
}

TEST_F(LotCountEntryTest, F4SpreadsATotalOverTheLotRowsAndTheRowHoldsTheirSums) {
  product("A1");
  card("  1", "A1", 9, 99, 11);
  lot("  1", "A1", "R31  1", 3, 10);
  lot("  1", "A1", "R31  2", 4, 11);
  lot("  1", "A1", "R31  3", 2, 12.5);
  select("  1", true);
  const struct {
    const char* total;
    std::vector<double> counts;
    double value;
  } cases[] = {{"10", {3, 4, 3}, 30 + 44 + 37.5}, {"5", {3, 2, 0}, 30 + 22}};
  for (const auto& c : cases) {
    countFromMenu([&] {
      keys({key::f(4)});
      type(c.total);
      keys({key::Enter});
    });
    std::vector<double> counts;
    for (const LotCountRow& r : lotRows()) counts.push_back(r.counted);
    EXPECT_EQ(counts, c.counts) << c.total;
    EXPECT_DOUBLE_EQ(rows()[0].counted, std::stod(c.total));
    EXPECT_DOUBLE_EQ(rows()[0].countedValue, c.value);
  }
}

TEST_F(LotCountEntryTest, NextPreviousAndTheSearchAmongTheLotRowsGoOnToTheLotsOfAnotherCard) {
  for (const auto& [index, supplier] : {std::pair{"A1", "DOSTAWCA-A"}, std::pair{"B2", "DOSTAWCA-B"}}) {
    product(index);
    card("  1", index, 3, 30, 10);
    cards::Lot l;
    l.warehouse = "  1";
    l.index = index;
    l.number = "R31  1";
    l.stock = 3;
    l.purchasePrice = 10;
    l.supplier = supplier;
    set.lot(l);
  }
  select("  1", true);
  // F3 on A1's row, then the menu entries: past the last card a step is
  // undone; the search goes to the card found, or stays.
  const auto search = [this](const char* index) {
    keys({'s', key::Enter});
    type("1");
    keys({key::Enter});
    type(index);
    keys({key::Enter});
  };
  const auto step = [this](int entry) { return [this, entry] { keys({entry, key::Enter}); }; };
  const struct {
    std::vector<std::function<void()>> steps;
    const char* shown;
    const char* hidden;
  } cases[] = {{{step('n')}, "DOSTAWCA-B", "DOSTAWCA-A"},
               {{step('n'), step('n')}, "DOSTAWCA-B", "DOSTAWCA-A"},
               {{step('n'), step('p')}, "DOSTAWCA-A", "DOSTAWCA-B"},
               {{step('p')}, "DOSTAWCA-A", "DOSTAWCA-B"},
               {{[&] { search("B2"); }}, "DOSTAWCA-B", "DOSTAWCA-A"},
               {{[&] { search("ZZ"); }}, "DOSTAWCA-A", "DOSTAWCA-B"}};
  for (const auto& c : cases) {
    std::vector<std::string>& shots = snapshots();
    shots.clear();
    countFromMenu([&] {
      keys({key::f(3)});
      for (const auto& keysOfStep : c.steps) keysOfStep();
      keys({console::HeadlessBackend::kMarker, key::Esc});
    });
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NE(shots[0].find(c.shown), std::string::npos) << shots[0];
    EXPECT_EQ(shots[0].find(c.hidden), std::string::npos) << shots[0];
  }
}

TEST_F(LotCountEntryTest, TheCountRegistersKeysRestWhileItsLotRowsAreOpen) {
  product("A1");
  card("  1", "A1", 3, 30, 10);
  lot("  1", "A1", "R31  1", 3, 10);
  select("  1", true);
  std::vector<std::string>& shots = snapshots();
  // F4 and F8 among the lot rows; then F4 again on the count row.
  countFromMenu([this] {
    keys({key::f(3), key::f(4), key::f(8), console::HeadlessBackend::kMarker, key::Esc});
    keys({key::f(4), console::HeadlessBackend::kMarker, key::Esc});
  });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].find("Podaj stan faktyczny:"), std::string::npos) << shots[0];
  EXPECT_EQ(shots[0].find("wg mag+lokalizacja+indeks"), std::string::npos) << shots[0];
  EXPECT_NE(shots[1].find("Podaj stan faktyczny:"), std::string::npos) << shots[1];
}

TEST_F(LotCountEntryTest, TheLotRegisterDeletesOnlyALotWithoutBookStockAndKeepsTheSums) {
  product("A1");
  card("  1", "A1", 3, 30, 10);
  lot("  1", "A1", "R31  1", 3, 10);
  select("  1", true);
  // F3, add a lot found in the warehouse: 2 at 7.00.
  countFromMenu([this] {
    keys({key::f(3), 'd', key::Enter});
    type("2");
    keys({key::Enter});
    type("7");
    keys({key::Enter, key::Enter, key::Enter, key::Enter, key::Enter, key::Esc, key::Esc});
  });
  ASSERT_EQ(lotRows().size(), 2u);
  EXPECT_DOUBLE_EQ(rows()[0].counted, 5);
  EXPECT_DOUBLE_EQ(rows()[0].countedValue, 44);
  // The lot with book stock is refused, the added one goes.
  set.dialogs().shown.clear();
  for (int row : {0, 1}) {
    countFromMenu([this, row] {
      keys({key::f(3)});
      if (row == 1) keys({key::Down});
      keys({'k', key::Enter, 'K', key::Enter, key::Esc});
    });
  }
  EXPECT_EQ(set.dialogs().shown,
            std::vector<std::string>{catalogue::polish(
                "Nie można skasować tej dostawy;jeśli brak jej w magazynie wstaw 0 jako stan faktyczny!")});
  ASSERT_EQ(lotRows().size(), 1u);
  EXPECT_EQ(catalogue::trimmed(lotRows()[0].lot), "R31  1");
  EXPECT_DOUBLE_EQ(rows()[0].counted, 3);
  EXPECT_DOUBLE_EQ(rows()[0].countedValue, 30);
}

// Tab on the counted quantity of a lot row lists the card's lots as the
// lot choice of documents does (the prices blank for a user from whom
// prices are hidden); Enter takes the lot's stock, and its price into a
// row without one; Esc leaves the row as it was.
TEST_F(LotCountEntryTest, TabOnTheCountedQuantityTakesAChosenLotsStock) {
  product("A1");
  card("  1", "A1", 7, 79.36, 11.34);
  lot("  1", "A1", "R31  1", 3, 10);
  lot("  1", "A1", "R31  2", 4, 97);
  select("  1", true);
  // In turn on the same stocktaking: the first lot's row (counted 3 at 10)
  // is left, then changed; then rows are added.
  const struct {
    char level;          // 1: the demo's SZEF, 3: its OPERATOR
    bool pricesHidden;   // MEMBEZCEN
    bool adding;         // a new lot row (no price) or the first lot's row
    int listKey;         // Enter on the second lot, or Esc
    double counted, price;
  } cases[] = {
      {'1', false, false, key::Esc, 3, 10},
      {'1', false, false, key::Enter, 4, 10},
      {'1', false, true, key::Enter, 4, 97},
      {'3', true, true, key::Enter, 4, 97},
  };
  std::size_t added = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << c.adding << c.listKey);
    set.parameter("MEMBEZCEN", xbase::Value(c.pricesHidden));
    std::vector<std::string>& shots = snapshots();
    shots.clear();
    countFromMenu([&] {
      keys({key::f(3), c.adding ? 'd' : 'a', key::Enter, key::Tab, console::HeadlessBackend::kMarker, key::Down,
            c.listKey});
      // The quantity, the price (a new row's, shown to whom prices are),
      // location, validity, batch and serial number.
      const int fields = 5 + (c.adding && !c.pricesHidden ? 1 : 0);
      for (int i = 0; i < fields; ++i) keys({key::Enter});
      keys({key::Esc});
    }, c.level);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NE(shots[0].find(" Specyfikacja dostaw dla indeksu A1"), std::string::npos) << shots[0];
    EXPECT_NE(shots[0].find("Cena zak./Partia"), std::string::npos) << shots[0];
    EXPECT_EQ(shots[0].find(catalogue::trimmed(cards::priceText(97))) == std::string::npos, c.pricesHidden)
        << shots[0];
    if (c.adding) ++added;
    const std::vector<LotCountRow> saved = lotRows();
    ASSERT_EQ(saved.size(), 2 + added);
    const auto first = std::ranges::find_if(saved, [](const LotCountRow& r) { return catalogue::trimmed(r.lot) == "R31  1"; });
    ASSERT_NE(first, saved.end());
    const LotCountRow& row = c.adding ? saved.back() : *first;
    EXPECT_DOUBLE_EQ(row.counted, c.counted);
    EXPECT_DOUBLE_EQ(row.price, c.price);
  }
}

TEST_F(CountEntryTest, TheCloseKeepsCopiesOfTheStocktakingTablesWhenAsked) {
  product("A1");
  card("  1", "A1", 10, 40, 4);
  select("  1");
  const std::string copies = catalogue::hostPath("\\DANE\\F01\\KOPIE\\");
  ASSERT_TRUE(native::createDirectories(copies));
  session::DataSetRecord dataSet = session::DataSetState::current().record();
  std::erase_if(dataSet.classes, [](const session::ClassEntry& c) { return c.type == "09_MAG"; });
  dataSet.classes.push_back({"09_MAG", "\\DANE\\F01\\KOPIE\\", 9, "Kopie"});
  session::DataSetState::current().makeCurrent(dataSet);
  const std::string kept = catalogue::hostFile(copies, "inwent.dbf");
  // "Sprawdź..." OK, no date control, "Zachować zbiory inwentaryzacji?" Tak; the
  // proposed date is taken and Esc leaves at the stocktaking number.
  set.dialogs().answers = {1, 2, 1};
  keys({key::Enter, key::Esc});
  xbase::functions().call("IWKON", xbase::ValueList{});
  ASSERT_GE(set.dialogs().shown.size(), 3u);
  EXPECT_TRUE(set.dialogs().shown[2].starts_with(catalogue::polish("Zachować zbiory inwentaryzacji?")));
  EXPECT_TRUE(native::fileExists(kept));
  EXPECT_TRUE(native::fileExists(catalogue::hostFile(copies, "listiw.dbf")));
  EXPECT_EQ(rows().size(), 1u) << "the stocktaking is still open";
}

TEST_F(CountEntryTest, ACloseOfAWarehouseWithoutRowsSaysSoAndWritesNoProtocol) {
  product("A1");
  card("  1", "A1", 10, 40, 4);
  select("  1");
  // "Sprawdź..." OK, no date control, no copies, the close confirmed; the
  // proposed date, the stocktaking picked and a warehouse it does not hold.
  set.dialogs().answers = {1, 2, 2, 2};
  keys({key::Enter, key::Enter});
  type("2");
  keys({key::Enter});
  xbase::functions().call("IWKON", xbase::ValueList{});
  EXPECT_TRUE(std::ranges::any_of(set.dialogs().shown, [](const std::string& text) {
    return text == catalogue::polish("Brak kartotek zaznaczonych do tego remanentu w magazynie   2");
  }));
  EXPECT_FALSE(native::fileExists(catalogue::hostFile(catalogue::installDirectory(), "inwrap.prn")));
  EXPECT_EQ(rows().size(), 1u);
}

TEST_F(CountEntryTest, ANewStocktakingKeepsItsBarcodeChoice) {
  documents::logInWithLevel('1');
  keys({'3', key::Enter, '1', key::Enter});  // "3 Inwentaryzacja", "1 Wybór kartotek do inwentaryzacji"
  type("2");
  keys({key::Enter});
  type("Kody");
  keys({key::Enter});
  keys({key::Space});  // " wg Kodu paskowego"
  keys({key::Enter, key::Esc, key::Esc, key::Esc});  // the box, the round, the menus
  warehouse::processingLauncher(console_, {false, 0, 3, 2});
  const std::vector<NumberEntry> all = entries();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].number, stocktakingNumber(2));
  EXPECT_EQ(catalogue::trimmed(all[0].description), "Kody");
  EXPECT_TRUE(all[0].byBarcode);
}

TEST_F(CountEntryTest, TheCancelOfOneStocktakingPicksItFromTheList) {
  product("A1");
  card("  1", "A1", 10, 40, 4);
  select("  1");
  documents::logInWithLevel('1');
  keys({'3', key::Enter, '3', key::Enter});  // "3 Inwentaryzacja", "3 Rezygnacja z inwentaryzacji"
  keys({key::Enter});  // "Wybór remanentu", the choice it starts on
  keys({key::Enter});  // the stocktaking picked
  keys({key::Enter, key::Enter});  // the whole warehouse
  type("1");
  keys({key::Enter});
  type("T");
  keys({key::Enter, key::Esc, key::Esc, key::Esc});
  warehouse::processingLauncher(console_, {false, 0, 3, 2});
  EXPECT_TRUE(rows().empty());
  EXPECT_FALSE(cardOf("  1", "A1").stocktaking);
}

}  // namespace
}  // namespace gm::stocktaking
