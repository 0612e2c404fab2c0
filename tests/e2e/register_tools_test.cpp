// The document register tools, end to end on the demo installation: the
// price-change report of the document menu refused on an empty log and
// shown on screen with the log's entries, which it leaves in place; the
// price calculation of a receipt from its register (Shift+F11) writing the
// levels into the product card, and refused on an issue; the labels of a
// document's positions printed by F12 (refused to a clerk who may not
// print, without the prices hidden from him); the positions of a document by location (Alt+F9) printed into a
// print file; a collector's line naming an index the product file lacks,
// the card added through the product form; the packaging document of an
// issue (Alt+F3) with its choices and counts in its dialogs; a receipt's
// position split by serial numbers (F10) typed in one box; a receipt's
// purchase prices raised by a percentage and the operation kind of all
// positions inserted and listed, both from the special functions menu and
// both skipping a position another workstation holds and changing the rest;
// the scale's reading taken by Tab on a receipt position's quantity; the
// parts of a service order made a transfer out of the service warehouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "document_register_run.h"
#include "screen_boxes.h"
#include "entry_session.h"
#include "working_documents.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "support/child_process.h"
#include "support/data_set_builder.h"
#include "support/form_files.h"
#include "support/file_contents.h"
#include "support/settings_dir_scope.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/price_change_log.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/tools/packaging_document.h"
#include "warehouse/documents/tools/service_tables.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

class RegisterToolsTest : public ::testing::Test {
 protected:
  void logEntry(const char* index, double stored, double proposed) {
    inDataSet(installation_.root(), [&] {
      cards::PriceChangeLog log(6);
      ASSERT_TRUE(log.add({xbase::Date::fromYmd(2026, 3, 4), index, "Detal", stored, proposed}));
    });
  }

  int logEntries() {
    int count = 0;
    inDataSet(installation_.root(), [&] {
      ASSERT_TRUE(cards::openPriceChangeLog(6, "APE"));
      count = static_cast<int>(xbase::context().extension<table::WorkAreas>().table(cards::kPriceChangeLogArea)->recordCount());
      catalogue::closeTable(cards::kPriceChangeLogArea);
    });
    return count;
  }

  // The main menu's "3 Obsługa Dokumentów", its "6 Obsługa raportu o zmianie
  // cen w KP", the question answered; the keys after; the menus left.
  std::vector<std::string> report(const char* answer, const std::vector<int>& keys, const char* user = "ADMIN") {
    ProgramRun run(installation_);
    run.login(user, installation_.password(user));
    for (const char* choice : {"3", "6"}) {
      run.type(choice);
      run.key(Enter);
    }
    run.key(kSnapshot);
    run.type(answer);
    for (int key : keys) run.key(key);
    for (int i = 0; i < 2; ++i) run.key(Esc);
    run.key(Enter);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    return run.snapshots();
  }

  Installation installation_;
  testing::SettingsDirScope settings_{installation_.root() + "/registry"};
};

TEST_F(RegisterToolsTest, PriceChangeReportOfAnEmptyLogSaysSo) {
  const auto shots = report("T", {kSnapshot, Enter});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "Czy drukować raport?")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Brak danych do wydruku")) << shots[1];
}

// With prices hidden (MEMBEZCEN) the report is refused to the clerk and
// still asked of the administrator.
TEST_F(RegisterToolsTest, PriceChangeReportWithPricesHiddenIsRefusedToTheClerk) {
  setModuleParameters({{"MEMBEZCEN", xbase::Value("T")}});
  const struct {
    const char* user;
    const char* shown;
    const char* notShown;
  } cases[] = {{"OPERATOR", "Brak uprawnień", "Czy drukować raport?"},
               {"ADMIN", "Czy drukować raport?", "Brak uprawnień"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    const auto shots = report("N", {}, c.user);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(holds(shots[0], c.shown)) << shots[0];
    EXPECT_FALSE(holds(shots[0], c.notShown)) << shots[0];
  }
}

TEST_F(RegisterToolsTest, PriceChangeReportShowsTheLogOnScreenAndKeepsIt) {
  logEntry("A1", 12.5, 14.25);
  logEntry("B2", 3, 0);
  // No printers installed: the chooser says so; then "Ekran", the preview
  // left and the chooser closed.
  const auto shots = report("T", {Enter, Enter, kSnapshot, Esc, Esc});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[1], "Nowa cena")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "A1")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "12,50         14,25 04.03.2026")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "04.03.2026")) << shots[1];
  // In a whole box on rows 3 to 23, the headings on its first row and the
  // entries from row 5.
  const auto boxes = boxesOn(screenGrid(shots[1]));
  EXPECT_TRUE(std::ranges::any_of(boxes, [](const FoundBox& f) { return f.whole && f.box == Box{3, 0, 23, 79}; }))
      << shots[1];
  const std::vector<std::string> rows = screenRows(shots[1]);
  ASSERT_GT(rows.size(), 6u);
  EXPECT_EQ(rows[4].rfind("│Sww", 0), 0u) << shots[1];
  EXPECT_EQ(rows[5].rfind("│A1", 0), 0u) << shots[1];
  EXPECT_EQ(rows[6].rfind("│B2", 0), 0u) << shots[1];
  EXPECT_EQ(logEntries(), 2);
}

// Warehouse 5 and product A1, whose documents the tools of a kind's
// register work on.
class WarehouseFiveTest : public RegisterToolsTest {
 protected:
  WarehouseFiveTest() {
    inDataSet(installation_.root(), [] {
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "", false});
      cards::ProductCard product;
      product.index = "A1";
      product.goods = "T";
      product.levels = {1, 2, 3, 4, 5};
      testing::appendRecord(cards::kProductsTable, product);
    });
  }

  // The kind's register of warehouse 5 as the user, the tool's key, a
  // snapshot, the keys; the menus left.
  std::vector<std::string> tool(const char* kindLine, int toolKey, const std::vector<int>& keys,
                                const std::string& user = "ADMIN") {
    return inDocumentRegister(installation_, "1", kindLine, "5", toolKey, keys, user);
  }

};

class PriceCalculationTest : public WarehouseFiveTest {
 protected:
  std::vector<std::string> calculation(const char* kindLine, const std::vector<int>& keys) {
    return tool(kindLine, console::key::shiftF(11), keys);
  }

  std::array<double, cards::kPriceLevels> levels() {
    std::array<double, cards::kPriceLevels> found{};
    inDataSet(installation_.root(), [&] {
      cards::CardStore store(false);
      if (const auto product = store.findProduct("A1")) found = product->record.levels;
    });
    return found;
  }
};

TEST_F(PriceCalculationTest, AReceiptsLevelsAreShownWithTheirProposalsAndEditedInLinkedFields) {
  addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 10);
  // Enter opens the chosen proposal's price, margin and profit; Esc twice
  // leaves without writing.
  const auto shots = calculation("2", {Enter, kSnapshot, Esc, Esc});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "Kalulacja cen w KP na podstawie ceny z dokumentu")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "KP:")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Dok:")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Zysk")) << shots[0];
  // The legend, a line each, inside the screen's width.
  for (const char* line : {"KP   -wg Kartoteki Produktów", "Dok. -naliczona na podstawie ceny z dokumentu",
                           "Mar. -marża ceny naliczonej do ceny z dokumentu",
                           "Zysk -zysk brutto (cena naliczona-cena z dokumentu)",
                           " ->,<-,TAB - następna cena, ENTER-aktualizacja, END - zapis cen do Kart.Prod."})
    EXPECT_TRUE(holds(shots[0], line)) << line << "\n" << shots[0];
  EXPECT_TRUE(holds(shots[1], "Marża :")) << shots[1];
  EXPECT_EQ(levels(), (std::array<double, cards::kPriceLevels>{1, 2, 3, 4, 5}));
}

TEST_F(PriceCalculationTest, AnIssueIsRefused) {
  addWorkingDocument(installation_.root(), "WZ", "-", "00/0000002", 10);
  const auto shots = calculation("4", {Enter});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(holds(shots[0], "Dokument nie jest przychodowy!")) << shots[0];
  EXPECT_EQ(levels(), (std::array<double, cards::kPriceLevels>{1, 2, 3, 4, 5}));
}

using PurchasePriceChangeTest = WarehouseFiveTest;

// "Procentowa zmiana ceny zakupu" of a receipt's special functions menu: the percentage
// asked with its prompt at the dialog's margin, then "Wykonanie" raises
// every price of the document by it; "Rezygnacja", proposed, keeps them.
TEST_F(PurchasePriceChangeTest, TheSpecialFunctionsEntryRaisesThePricesByThePercentageTyped) {
  addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 10);
  const struct {
    int answer;
    double price;
  } cases[] = {{Enter, 2.5}, {'W', 2.75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    const auto shots = tool("2", 'F', {Enter, console::key::End, Enter, kSnapshot, console::key::CtrlY, '1', '0', Enter,
                                       kSnapshot, c.answer});
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(holds(shots[1], "Procentowa zmiana ceny zakupu na pozycjach dokumentu")) << shots[1];
    // The title whole on the frame, the prompt and its field in the middle.
    EXPECT_TRUE(holds(shots[1], "╔ Procentowa zmiana ceny zakupu na pozycjach dokumentu ╗")) << shots[1];
    EXPECT_TRUE(holds(shots[1], "║             Podaj procent zmiany:  0,00              ║")) << shots[1];
    EXPECT_TRUE(holds(shots[2], "Program doda do każdej ceny 10,00 procent")) << shots[2];
    const auto positions = liveRecords<documents::DocumentPosition>(
        installation_.root(), documents::tablesOf(documents::DocumentSet::Working).positions, 0);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_DOUBLE_EQ(positions[0].price, c.price);
  }
}

using OperationKindsTest = WarehouseFiveTest;

// "Rodzaj operacji na pozycjach" of the special functions menu: "Wstawienie rodzaju
// operacji na pozycje" writes the operation kind and accounts typed into
// every position; "Kontrola rodzajów operacji na pozycjach" then lists them
// under the list's whole title.
TEST_F(OperationKindsTest, TheSpecialFunctionsEntryInsertsTheOperationKindIntoThePositionsAndListsIt) {
  addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 10);
  const auto inserted = tool("2", 'F', {Enter, 'R', Enter, kSnapshot, console::key::Down, Enter, kSnapshot, 'P', '0', '1',
                                        Enter, '3', '0', '0', Enter, '4', '0', '1', Enter});
  ASSERT_EQ(inserted.size(), 3u);
  EXPECT_TRUE(holds(inserted[1], "Wstawienie rodzaju operacji na pozycje")) << inserted[1];
  EXPECT_TRUE(holds(inserted[2], "Rodzaj operacji oraz konta do wstawienia")) << inserted[2];
  const auto positions = liveRecords<documents::DocumentPosition>(
      installation_.root(), documents::tablesOf(documents::DocumentSet::Working).positions, 0);
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(catalogue::trimmed(positions[0].operationKind) + "|" + catalogue::trimmed(positions[0].counterAccount) +
                "|" + catalogue::trimmed(positions[0].classFourAccount),
            "P01|300|401");
  const auto listed = tool("2", 'F', {Enter, 'R', Enter, Enter, kSnapshot, Esc});
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_TRUE(holds(listed[1], "╔ Rodzaje operacji na pozycjach ╗")) << listed[1];
  for (const char* value : {"P01", "300", "401"}) EXPECT_TRUE(holds(listed[1], value)) << value << "\n" << listed[1];
}

// A working receipt of two positions (2.50 and 4.00), the first held by
// another workstation while the special-functions tool runs with the keys given.
class HeldPositionTest : public WarehouseFiveTest {
 protected:
  // The final screen, and each working position as `shown` gives it.
  template <class Shown>
  std::pair<std::string, std::vector<std::string>> whileFirstHeld(const std::vector<int>& keys, Shown shown) {
    using documents::DocumentPosition;
    addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 10);
    const auto tables = documents::tablesOf(documents::DocumentSet::Working);
    inDataSet(installation_.root(), [&] {
      catalogue::TableUse use(tables.positions, "");
      DocumentPosition second = catalogue::TableRecords<DocumentPosition>(*use).read(1);
      second.position = documents::positionNumber(2);
      second.price = 4;
      testing::appendRecord(tables.positions, second);
    });
    testing::Signal held, done;
    testing::ChildProcess holder([&] {
      bool waited = false;
      inDataSet(installation_.root(), [&] {
        catalogue::TableUse use(tables.positions, "");
        if (!use || !use->lockRecord(1)) return;
        held.post();
        waited = done.wait(60000);
      });
      return waited;
    });
    EXPECT_TRUE(held.wait(20000));
    std::vector<int> all = keys;
    all.push_back(kSnapshot);
    const auto shots = tool("2", 'F', all);
    done.post();
    EXPECT_TRUE(holder.wait());
    std::vector<std::string> values;
    for (const DocumentPosition& p : liveRecords<DocumentPosition>(installation_.root(), tables.positions, 0))
      values.push_back(shown(p));
    return {shots.empty() ? std::string() : shots.back(), values};
  }
};

// The held position keeps its price, with no message; the other is raised.
TEST_F(HeldPositionTest, ThePercentageChangeSkipsAPositionHeldElsewhereAndChangesTheRest) {
  const auto [screen, prices] =
      whileFirstHeld({Enter, console::key::End, Enter, console::key::CtrlY, '1', '0', Enter, 'W'},
                     [](const documents::DocumentPosition& p) { return std::to_string(std::lround(p.price * 100)); });
  EXPECT_FALSE(holds(screen, "innym stanowisku")) << screen;
  EXPECT_EQ(prices, (std::vector<std::string>{"250", "440"}));
}

// The held position keeps its operation kind, with no message; the other
// gets the one typed.
TEST_F(HeldPositionTest, TheOperationKindInsertSkipsAPositionHeldElsewhereAndSetsTheRest) {
  const auto [screen, kinds] = whileFirstHeld(
      {Enter, 'R', Enter, console::key::Down, Enter, 'P', '0', '1', Enter, '3', '0', '0', Enter, '4', '0', '1', Enter},
      [](const documents::DocumentPosition& p) { return catalogue::trimmed(p.operationKind); });
  EXPECT_FALSE(holds(screen, "innym stanowisku")) << screen;
  EXPECT_EQ(kinds, (std::vector<std::string>{"", "P01"}));
}

// Tab on the quantity of a receipt's new position reads the scale's weight
// file (two readings, 12.5 g and 7.5 g); no packaging receipt of the
// supplier: "Dalej" takes the gross weight as the quantity with its remark
// and renames the file, "Rezygnacja" leaves both as they were.
class ScaleReadingTest : public WarehouseFiveTest {
 protected:
  std::string scaleFolder() const { return installation_.root() + "/home/waga"; }
};

TEST_F(ScaleReadingTest, TabOnTheQuantityOfAReceiptTakesTheWeightOnce) {
  using console::key::PgDn;
  addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 10);
  // "Rezygnacja" first, the form then left; "Dalej", the price typed and
  // the position saved.
  const struct {
    const char* name;
    std::vector<int> answer;
    const char* quantity;
    std::vector<std::string> saved;
    bool read;
  } cases[] = {{"Rezygnacja", {'R', kSnapshot, Esc, Esc}, "Ilość :        0,000", {}, false},
               {"Dalej", {Enter, kSnapshot, Enter, '1', PgDn, Enter, Esc, Esc}, "Ilość :       20,000",
                {"20.000|Brutto:20 Opak:0"}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(scaleFolder());
    std::filesystem::create_directories(scaleFolder());
    testing::writeFile(scaleFolder() + "/waga.txt", "12.5g\r\n7.5g\r\n");
    // A new position of A1: number, barcode, index, operation kind, the
    // accounts and the purchase code; Tab on the quantity.
    std::vector<int> keys{'D', Enter, Enter, Enter, 'A', '1', Enter, Enter, Enter, Enter, Enter, console::key::Tab,
                          kSnapshot};
    keys.insert(keys.end(), c.answer.begin(), c.answer.end());
    const auto shots = tool("2", console::key::f(2), keys);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(holds(shots[1], "Brak PZ z opakowaniami")) << shots[1];
    EXPECT_TRUE(holds(shots[1], "Dalej  Rezygnacja")) << shots[1];
    EXPECT_TRUE(holds(shots[2], c.quantity)) << shots[2];
    EXPECT_EQ(holds(shots[2], "Uwagi :Brutto:20 Opak:0"), c.read) << shots[2];
    std::vector<std::string> saved;
    for (const auto& p : liveRecords<documents::DocumentPosition>(
             installation_.root(), documents::tablesOf(documents::DocumentSet::Working).positions, 0))
      if (catalogue::trimmed(p.position) == "2") {
        char quantity[32];
        std::snprintf(quantity, sizeof quantity, "%.3f", p.quantity);
        saved.push_back(std::string(quantity) + "|" + catalogue::trimmed(p.remark));
      }
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(std::filesystem::exists(scaleFolder() + "/waga.txt"), !c.read);
    int backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scaleFolder()))
      backups += entry.path().extension() == ".bak";
    EXPECT_EQ(backups, c.read ? 1 : 0);
  }
}

using DocumentLabelsTest = WarehouseFiveTest;

// With prices hidden below level 2 the position's price (2.50) is on the
// administrator's label and blank on the clerk's (level 3).
TEST_F(DocumentLabelsTest, F12InTheHeaderRegisterPrintsThePageOnTheLabelFormOfTheKind) {
  addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 10);
  setDataSetParameter(installation_.root(), "GMMEM.MEM", "MEMBEZCEN", xbase::Value(true));
  const struct {
    const char* user;
    const char* price;
  } cases[] = {{"ADMIN", "[2,50]"}, {"OPERATOR", "[]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    installation_.allowPrinting(c.user);
    const std::string device = installDevicePrinter(installation_);
    // Two labels a line, each its index, then its document and price; two
    // a page.
    testing::writeTestForm(
        formsFolder(installation_.root()), "DokPZ2", 70, {{"", ""}, {"", ""}},
        {{"'<'+trim(TP[1][6])+'>'", "", 1, 1},
         {"'<'+trim(TP[2][6])+'>'", "", 1, 31},
         {"trim(TP[1][3])+trim(TP[1][4])+' '+trim(TP[1][5])+' '+alltrim(TP[1][2])+' ['+trim(TP[1][9])+']'", "", 2, 1}});
    // The labels per page, the printer list, the printer; the print looks
    // ahead for Esc, so the keys that leave come after a snapshot.
    const auto shots = tool("2", console::key::f(12), {'2', Enter, kSnapshot, Enter, kSnapshot}, c.user);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(holds(shots[0], "Ilość nalepek na str.:")) << shots[0];
    EXPECT_TRUE(holds(shots[1], "DRUKARKA")) << shots[1];
    const std::string printed = testing::readFile(device);
    // The one position, then a blank label.
    EXPECT_TRUE(holds(printed, "<A1>")) << printed;
    EXPECT_TRUE(holds(printed, "<>")) << printed;
    EXPECT_TRUE(holds(printed, std::string("PZ+ 00/0000001 5 ") + c.price)) << printed;
  }
}

// Without the right to print a clerk is told so and asked nothing; the
// administrator is asked for the labels in either set.
TEST_F(DocumentLabelsTest, F12WithoutThePrintRightRefusesAClerkOnly) {
  documents::DocumentHeader header;
  header.key = documents::DocumentKey{"M", "  5", "PZ", "+", "00/0000001", "", ""};
  header.date = xbase::today();
  for (const documents::DocumentSet set : {documents::DocumentSet::Working, documents::DocumentSet::Approved})
    addDocument(installation_.root(), set, header, "A1", 10);
  const struct {
    const char* user;
    const char* set;
    bool asked;
  } cases[] = {{"OPERATOR", "1", false}, {"ADMIN", "1", true}, {"ADMIN", "3", true}};
  for (const auto& c : cases) {
    const auto shots = inDocumentRegister(installation_, c.set, "2", "5", console::key::f(12), {Esc}, c.user);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(holds(shots[0], "Brak uprawnień do wykonania funkcji"), !c.asked) << c.user << c.set << shots[0];
    EXPECT_EQ(holds(shots[0], "Ilość nalepek na str.:"), c.asked) << c.user << c.set << shots[0];
  }
}

using CollectorLinesTest = WarehouseFiveTest;

TEST_F(CollectorLinesTest, AnIndexTheProductFileLacksIsAddedThroughTheProductFormAndItsLineWritten) {
  addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 10);
  testing::writeFile(installation_.root() + "/DANE.txt", "NOWY2,3,7.5,5\r\n");
  // The positions, the special functions menu, its last entry, the file, "Dopisz indeks",
  // the product form accepted as preset; the positions register left.
  const auto shots = tool("2", console::key::f(2),
                          {'F', Enter, console::key::End, Enter, Enter, kSnapshot, Enter, kSnapshot, console::key::PgDn,
                           Esc});
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(holds(shots[1], "Brak indeksu NOWY2 w Kartotece")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "DOPISANIE NOWEGO INDEKSU")) << shots[2];
  std::vector<std::string> indexes;
  bool added = false;
  inDataSet(installation_.root(), [&] {
    catalogue::TableUse positions(documents::tablesOf(documents::DocumentSet::Working).positions, "");
    catalogue::TableRecords<documents::DocumentPosition> rows(*positions);
    for (std::uint32_t r = 1; r <= positions->recordCount(); ++r)
      indexes.push_back(catalogue::trimmed(rows.read(r).index));
    cards::CardStore store(false);
    added = store.findProduct("NOWY2").has_value();
  });
  EXPECT_EQ(indexes, (std::vector<std::string>{"A1", "NOWY2"}));
  EXPECT_TRUE(added);
}

// Lines that are not an index and numbers the position form takes change
// nothing and are listed; the others are written.
TEST_F(CollectorLinesTest, LinesThatAreNoIndexAndNumbersAreListedAndWriteNothing) {
  addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 10);
  testing::writeFile(installation_.root() + "/DANE.txt", "A1,2\r\nA1,abc\r\nA1\r\nA1,0\r\nA1,1,-5\r\n");
  const auto shots = tool("2", console::key::f(2), {'F', Enter, console::key::End, Enter, Enter, kSnapshot, Enter, Esc});
  ASSERT_EQ(shots.size(), 2u);
  for (const char* line : {"Nie dopisano wierszy:", "A1,abc - ilość nie jest liczbą", "A1 - brak indeksu lub ilości",
                           "A1,0 - Ilość musi być różna od 0", "A1,1,-5 - Cena nie może być ujemna"})
    EXPECT_TRUE(holds(shots[1], line)) << line << "\n" << shots[1];
  std::vector<std::string> written;
  inDataSet(installation_.root(), [&] {
    catalogue::TableUse positions(documents::tablesOf(documents::DocumentSet::Working).positions, "");
    catalogue::TableRecords<documents::DocumentPosition> rows(*positions);
    for (std::uint32_t r = 1; r <= positions->recordCount(); ++r) {
      const documents::DocumentPosition p = rows.read(r);
      written.push_back(catalogue::trimmed(p.index) + ":" + std::to_string(static_cast<int>(p.quantity)));
    }
  });
  EXPECT_EQ(written, (std::vector<std::string>{"A1:10", "A1:2"}));
  EXPECT_TRUE(std::filesystem::exists(installation_.root() + "/DANE.tx1"));
}

using LocationListTest = WarehouseFiveTest;

TEST_F(LocationListTest, AltF9PrintsTheDocumentsPositionsByLocationIntoAPrintFile) {
  addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 10);
  installation_.allowPrinting("ADMIN");
  // No printers installed: the chooser says so; then "Zbiór" under the
  // name proposed, and the chooser left.
  const auto shots = tool("2", console::key::altF(9),
                          {Enter, console::key::Down, Enter, kSnapshot, Enter, kSnapshot, Esc});
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(holds(shots[1], "chcesz skierować wydruk")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "Obsługa zbiorów wydrukowych")) << shots[2];
  std::string listing;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(installation_.root()))
    if (entry.path().filename() == "WYDRUK.PRN") listing = codepage::utf8FromPl852(testing::readFile(entry.path()));
  EXPECT_NE(listing.find("|Dokument PZ 00/0000001   Magaz"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Pozycje wg lokalizacji"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Lokal. Indeks"), std::string::npos) << listing;
  EXPECT_NE(listing.find("       A1 "), std::string::npos) << listing;
}

// Warehouse 5, whose packages go to warehouse 6; product A1 comes 24 to a
// crate SKRZ, which has no package of its own.
class PackagingDocumentTest : public RegisterToolsTest {
 protected:
  PackagingDocumentTest() {
    inDataSet(installation_.root(), [] {
      using documents::WarehouseRecord;
      testing::appendRecord(documents::kWarehousesTable, WarehouseRecord{"M  5", "", false, "", false, "  6"});
      testing::appendRecord(documents::kWarehousesTable, WarehouseRecord{"M  6", "", false});
      testing::appendRecord(cards::kProductsTable, documents::PackagedProduct{"A1", "Woda", "szt", "", "SKRZ", 24});
      testing::appendRecord(cards::kProductsTable, documents::PackagedProduct{"SKRZ", "Skrzynka", "szt", "330", "", 0});
    });
  }

  // The working positions of warehouse 6: position, index, quantity,
  // unit and material account.
  std::vector<std::string> packagePositions() {
    std::vector<std::string> found;
    for (const auto& p : liveRecords<documents::DocumentPosition>(
             installation_.root(), documents::tablesOf(documents::DocumentSet::Working).positions, 0))
      if (p.key.warehouse == "  6")
        found.push_back(catalogue::trimmed(p.position) + " " + catalogue::trimmed(p.index) + " " +
                        std::to_string(static_cast<int>(p.quantity)) + " " + catalogue::trimmed(p.entryUnit) + " " +
                        catalogue::trimmed(p.materialAccount));
    return found;
  }
};

// A WZ of 30 bottles: "razem dokument" writes the full crate and one more
// at once; "pozycje kolejno" asks each level's count, a crate's dialog
// showing the full crates and what is left; Cancel in either dialog writes
// nothing.
TEST_F(PackagingDocumentTest, AltF3WritesTheCratesOfAnIssueAsChosenInItsDialogs) {
  using console::key::CtrlY;
  using console::key::Space;
  addWorkingDocument(installation_.root(), "WZ", "-", "00/0000002", 30);
  using console::key::Down;
  // In the first dialog: Enter passes the kind and the operation kind as
  // proposed and each way of telling to OK; Space chooses a way; Down
  // moves from OK to Cancel.
  const std::vector<int> together{Enter, Enter, Space, Enter, Enter, Enter};
  const std::vector<int> oneByOne{Enter, Enter, Enter, Enter, Enter};
  const struct {
    const char* name;
    std::vector<int> choice;
    std::vector<int> level;  // keys in a level's dialog
    const char* told;
    std::vector<std::string> written;
  } cases[] = {
      {"together", together, {}, "Dopisano dokument opakowań: WZ- ", {"1 SKRZ 2 szt 330"}},
      {"one by one", oneByOne, {CtrlY, '3', Enter, Enter}, "Dopisano dokument opakowań: WZ- ", {"1 SKRZ 3 szt 330"}},
      {"level cancelled", oneByOne, {Enter, Down, Enter}, "Nie utworzono dokumentu z opakowaniami", {}},
      {"dialog cancelled", {Enter, Enter, Enter, Enter, Down, Enter}, {}, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool levelAsked = !c.level.empty();
    std::vector<int> keys = c.choice;
    if (levelAsked) keys.push_back(kSnapshot);
    keys.insert(keys.end(), c.level.begin(), c.level.end());
    keys.push_back(kSnapshot);
    if (c.told[0] != '\0') keys.push_back(Enter);
    const std::size_t before = packagePositions().size();
    const auto shots = inDocumentRegister(installation_, "1", "4", "5", console::key::altF(3), keys);
    ASSERT_FALSE(shots.empty());
    for (const char* text : {"Czy utworzyć dokument z opakowaniami w mag.:  6", "dla dok:WZ- 00/0000002 mag.  5",
                             "Rodzaj dokumentu:WZ", "Komunikat o utworzeniu ( ) razem dokument",
                             "(■) pozycje kolejno", "[OK]", "[Przerwij]"})
      EXPECT_TRUE(holds(shots[0], text)) << text << "\n" << shots[0];
    if (levelAsked) {
      ASSERT_EQ(shots.size(), 3u);
      for (const char* text : {"DOPISANIE OPAKOWANIA  DLA: A1", "Ilość: 30", "OPAKOWANIE : SKRZ 1/24", "Skrzynka",
                               "Pełnych opakowań : 1", "Zostaje: 6", "Ilość opakowań : ", "[OK]", "[Przerwij]"})
        EXPECT_TRUE(holds(shots[1], text)) << text << "\n" << shots[1];
    }
    EXPECT_TRUE(holds(shots.back(), c.told)) << shots.back();
    const std::vector<std::string> after = packagePositions();
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<std::ptrdiff_t>(before), after.end()), c.written);
  }
}

using SerialSplitTest = WarehouseFiveTest;

// F10 on a receipt's position of 3: the serials typed one under another in
// the box on rows 8 to 22 between columns 21 and 60, then listed, the
// second changed in place, and End confirms: three positions of one unit
// under the position's number, each with its serial.
TEST_F(SerialSplitTest, F10SplitsAReceiptsPositionByTheSerialsTypedInItsBox) {
  using console::key::Down;
  addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 3);
  const auto shots = tool("2", console::key::f(2),
                          {console::key::f(10), 'A', Enter, 'B', Enter, 'C', kSnapshot, Enter, kSnapshot, Down, Enter,
                           'X', Enter, kSnapshot, console::key::End, kSnapshot, Esc});
  ASSERT_EQ(shots.size(), 5u);
  const std::string& box = shots[1];
  for (const char* text : {"Dla indeksu A1", "podaj nr seryjne", " 1:A", " 2:B", " 3:C"})
    EXPECT_TRUE(holds(box, text)) << text << "\n" << box;
  const auto boxes = boxesOn(screenGrid(box));
  EXPECT_TRUE(std::ranges::any_of(boxes, [](const FoundBox& b) { return b.box == Box{8, 21, 22, 60} && b.whole; }))
      << box;
  const std::vector<std::string> rows = screenRows(box);
  ASSERT_GT(rows.size(), 11u);
  EXPECT_TRUE(holds(rows[9], "Dla indeksu A1")) << box;
  EXPECT_TRUE(holds(rows[11], " 1:A")) << box;
  for (const char* text : {" Nr seryjne dla indeksu: A1", "   Numer     Nr seryjny", "  1:      A", "  2:      B",
                           "  3:      C", " Enter - aktualizacja, END - zatwierdzenie "})
    EXPECT_TRUE(holds(shots[2], text)) << text << "\n" << shots[2];
  EXPECT_TRUE(holds(shots[3], "  2:      X")) << shots[3];
  std::vector<std::string> split;
  for (const auto& p : liveRecords<documents::DocumentPosition>(
           installation_.root(), documents::tablesOf(documents::DocumentSet::Working).positions, 0))
    split.push_back(catalogue::trimmed(p.position) + " " + std::to_string(static_cast<int>(p.quantity)) + " " +
                    catalogue::trimmed(p.serial));
  EXPECT_EQ(split, (std::vector<std::string>{"1 1 A", "1 1 X", "1 1 C"}));
}

// Serials of more units than the box has lines scroll up from its last
// row under the heading; Esc while typing, or in the list, splits nothing.
TEST_F(SerialSplitTest, TheBoxScrollsUnderItsHeadingAndEscSplitsNothing) {
  addWorkingDocument(installation_.root(), "PZ", "+", "00/0000001", 14);
  std::vector<int> twelve{console::key::f(10)};
  for (char serial = 'a'; serial <= 'l'; ++serial) twelve.insert(twelve.end(), {serial, Enter});
  std::vector<int> fourteen = twelve;
  fourteen.insert(fourteen.end(), {'m', Enter, 'n', Enter});
  for (std::vector<int> keys : {twelve, fourteen}) {
    const bool listed = keys.size() == fourteen.size();
    SCOPED_TRACE(listed ? "in the list" : "while typing");
    keys.insert(keys.end(), {kSnapshot, Esc, Esc});
    const auto shots = tool("2", console::key::f(2), keys);
    ASSERT_EQ(shots.size(), 2u);
    const std::vector<std::string> rows = screenRows(shots[1]);
    ASSERT_GT(rows.size(), 21u);
    if (listed) {
      EXPECT_TRUE(holds(shots[1], " 14:      n")) << shots[1];
    } else {
      // The thirteenth unit's line waits on the last row.
      const std::vector<std::pair<int, const char*>> lines{
          {9, "Dla indeksu A1"}, {10, "podaj nr seryjne"}, {11, " 3:c"}, {20, "12:l"}, {21, "13:"}};
      for (const auto& [row, text] : lines) EXPECT_TRUE(holds(rows[static_cast<std::size_t>(row)], text)) << text << "\n" << shots[1];
    }
    std::vector<std::string> left;
    for (const auto& p : liveRecords<documents::DocumentPosition>(
             installation_.root(), documents::tablesOf(documents::DocumentSet::Working).positions, 0))
      left.push_back(std::to_string(static_cast<int>(p.quantity)) + catalogue::trimmed(p.serial));
    EXPECT_EQ(left, std::vector<std::string>{"14"});
  }
}

// F5 "4 Generowanie MM dla serwisu" in the transfers' register: the parts
// of the service order marked in its list - one, or several - become the
// positions of the new transfer out of the service warehouse; the parts
// left unmarked do not.
TEST(ServiceTransferTest, TheMarkedPartsOfTheOrderBecomeTheTransfersPositions) {
  using console::key::Down;
  using console::key::PgDn;
  using console::key::Space;
  const struct {
    const char* name;
    std::vector<int> keys;
    std::vector<std::string> indexes;
  } cases[] = {{"one", {Down, Space}, {"P2"}}, {"several", {Space, Down, Down, Space}, {"P1", "P3"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installation installation;
    const std::string folder = installation.root() + "/serwis";
    std::filesystem::create_directories(folder);
    for (const auto& [name, value] : std::vector<std::pair<const char*, xbase::Value>>{
             {"MEMDMM", xbase::Value("T")}, {"MEMSERWIS", xbase::Value("T")}, {"MEMPSERWIS", xbase::Value(folder)},
             {"MEMSERWM", xbase::Value("  4")}})
      setDataSetParameter(installation.root(), "GMMEM.MEM", name, value);
    inDataSet(installation.root(), [&] {
      for (const char* code : {"M4", "M5"})
        testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{code, "", false});
      for (const char* index : {"P1", "P2", "P3"}) {
        cards::ProductCard product;
        product.index = index;
        product.goods = "T";
        testing::appendRecord(cards::kProductsTable, product);
      }
      testing::writeServiceTables(folder, {{"26", "Z0001", "", "", "", ""}},
                                  {testing::servicePart("Z0001", "P1", 1), testing::servicePart("Z0001", "P2", 1),
                                   testing::servicePart("Z0001", "P3", 1)});
    });
    // The menu's item, the warehouses (4 gives, 5 takes), the number and
    // date drawn, the order; the parts marked.
    std::vector<int> keys{'4', Enter, PgDn, PgDn, Enter};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    keys.push_back(kSnapshot);
    keys.push_back(Enter);
    keys.push_back(kSnapshot);
    const auto shots = inDocumentRegister(installation, "1", "6", "5", console::key::f(5), keys);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(holds(shots[0], "4 Generowanie MM dla serwisu")) << shots[0];
    EXPECT_TRUE(holds(shots[1], "Specyfikacja zlecenia")) << shots[1];
    EXPECT_FALSE(holds(shots[1], "Zbyt dużo wybranych!")) << shots[1];
    // The register drawn again, without an error.
    EXPECT_TRUE(holds(shots[2], "Dokumenty robocze MM")) << shots[2];
    EXPECT_FALSE(holds(shots[2], "ERRORLOG")) << shots[2];
    EXPECT_EQ(errorLogRows(installation), 0u);
    std::vector<std::string> taken;
    for (const auto& p : liveRecords<documents::DocumentPosition>(
             installation.root(), documents::tablesOf(documents::DocumentSet::Working).positions, 0)) {
      EXPECT_EQ(p.key.kind, "MM");
      EXPECT_EQ(p.key.warehouse, "  4");
      taken.push_back(catalogue::trimmed(p.index));
    }
    EXPECT_EQ(taken, c.indexes);
  }
}

// Tab on the work order of a new MM lists the service module's open
// orders - neither invoiced nor blocked - under their heading, and the one
// chosen is saved with the header.
TEST(ServiceOrderLookupTest, TabOnTheWorkOrderOfANewTransferChoosesAnOpenServiceOrder) {
  Installation installation;
  const std::string folder = installation.root() + "/serwis";
  std::filesystem::create_directories(folder);
  for (const auto& [name, value] : std::vector<std::pair<const char*, xbase::Value>>{
           {"MEMDMM", xbase::Value("T")}, {"MEMSERWIS", xbase::Value("T")}, {"MEMPSERWIS", xbase::Value(folder)}})
    setDataSetParameter(installation.root(), "GMMEM.MEM", name, value);
  inDataSet(installation.root(), [&] {
    for (const char* code : {"M4", "M5"})
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{code, "", false});
    testing::writeServiceTables(folder,
                                {{"26", "Z0001", "WA1", "KOWALSKI", "", ""},
                                 {"26", "Z0002", "WA2", "NOWAK", "FV/1", ""},
                                 {"26", "Z0003", "WA3", "LIS", "", "T"},
                                 {"26", "Z0004", "WA4", "ZIELINSKI", "", ""}},
                                {});
  });
  // "Dopisz"; the number and date proposed, warehouse 4 across, no
  // consignment note nor contractor; Tab on the work order, the second
  // order chosen; the header saved, the new position's form and the
  // positions left.
  const auto shots = inDocumentRegister(installation, "1", "6", "5", 'D',
                                        {Enter, Enter, Enter, '4', Enter, Enter, Enter, console::key::Tab, kSnapshot,
                                         console::key::Down, Enter, kSnapshot, console::key::PgDn, Enter, Esc, Esc});
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(holds(shots[1], "  Nr zlecenia   Nr rej.    Klient Faktura")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "Z0001     /26 WA1")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "Z0004     /26 WA4")) << shots[1];
  for (const char* closed : {"Z0002", "Z0003"}) EXPECT_FALSE(holds(shots[1], closed)) << closed << "\n" << shots[1];
  EXPECT_TRUE(holds(shots[2], "Zlecenie :26Z0004")) << shots[2];
  std::vector<std::string> workOrders;
  for (const auto& h : liveRecords<documents::DocumentHeader>(
           installation.root(), documents::tablesOf(documents::DocumentSet::Working).headers, 0))
    workOrders.push_back(h.key.kind + " " + catalogue::trimmed(h.workOrder));
  EXPECT_EQ(workOrders, std::vector<std::string>{"MM 26Z0004"});
}

}  // namespace
}  // namespace gm::e2e
