// A stock-card report from the report menu: "1 Zestawienia z kartotek",
// "1 Kartoteka Magazynowa", the screen preview in the output chooser, the
// PKWiU report and its variant, the option form confirmed, the preview; run
// again with the same choices, the question about the table left. The
// product file's stock reports ("2 Kartoteka Produktów") each to its preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/open_api.h"
#include "platform/table/table.h"
#include "support/data_set_builder.h"
#include "support/print_file_lines.h"
#include "support/settings_dir_scope.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

// Logged in, the reports of the warehouse cards ("1 Kartoteka Magazynowa")
// or of the product file ("2 Kartoteka Produktów") chosen from the report
// menu; the keys up to the message that no printers are installed.
void toCardReports(ProgramRun& run, const Installation& installation, const char* cards = "1") {
  run.login("ADMIN", installation.password("ADMIN"));
  run.type("1");  // "1 Zestawienia z kartotek"
  run.key(Enter);
  run.type(cards);
  run.key(Enter);
  run.key(Enter);  // no printers installed: the chooser says so
}

// From the preview: the preview, the output chooser, the card reports' menu
// and the main menu closed, the end of work confirmed.
void leaveCardReports(ProgramRun& run) {
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
}

TEST(StockCardReport, PkwiuReportFromTheReportMenu) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  toCardReports(run, installation);
  run.key(kSnapshot);  // the output chooser
  run.key(Enter);         // "Ekran"
  run.key(kSnapshot);  // the report menu
  run.type("B");
  run.key(Enter);
  run.key(kSnapshot);  // its variants: on the screen the first only
  run.key(Enter);
  run.key(kSnapshot);  // the option form
  run.key(PgDn);
  run.key(kSnapshot);  // the preview
  leaveCardReports(run);
  EXPECT_EQ(run.run({"w"}), 0);
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_TRUE(holds(shots[0], "Ekran")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "B Sprawozdania wg PKWiU")) << shots[1];
  EXPECT_FALSE(holds(shots[1], "Z Zmiana ceny detalicznej")) << "printed only";
  EXPECT_TRUE(holds(shots[2], "1 Sprawozdanie dla GUS wg PKWiU")) << shots[2];
  EXPECT_FALSE(holds(shots[2], "2 Stany i obroty wg PKWiU")) << "printed only";
  EXPECT_TRUE(holds(shots[3], "PKWiU   od:")) << shots[3];
  // the currency table opens (nothing had it open before): its choice is offered
  EXPECT_TRUE(holds(shots[3], "Waluta:")) << shots[3];
  // the preview ends through the card registers' end hook
  EXPECT_TRUE(holds(shots[4], "Zestawienie wg PKWiU-KM")) << shots[4];
  EXPECT_TRUE(holds(shots[4], "PKWiU")) << shots[4];
  EXPECT_FALSE(holds(shots[4], "Ilo.rozch.")) << shots[4];
}

TEST(StockCardReport, SecondRunWithTheSameChoicesAsksAboutTheLeftTable) {
  Installation installation;
  setModuleParameters({{"MEMWYDR", xbase::Value("N")}});  // work tables outlive the report
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  toCardReports(run, installation);
  run.key(Enter);  // "Ekran"
  run.type("B");
  run.key(Enter);
  run.key(Enter);
  run.key(PgDn);  // the option form confirmed: the preview
  // the same report with the same choices: the table is left (nothing to
  // remember the first time), the choices remembered, then the question
  for (int again = 0; again < 2; ++again) {
    run.key(Esc);  // back in the output chooser
    run.key(Enter);
    run.type("B");
    run.key(Enter);
    run.key(Enter);
    run.key(PgDn);
  }
  run.key(kSnapshot);  // the question
  run.key(Enter);         // "TAK"
  run.key(kSnapshot);  // the preview
  leaveCardReports(run);
  EXPECT_EQ(run.run({"w"}), 0);
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "To zestawienie było już dla takich warunków")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Naliczyć od nowa?")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Zestawienie wg PKWiU-KM")) << shots[1];
}

std::string trimmed(const xbase::Value& value) {
  std::string text(value.strOr(""));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The first index (in index order) of a product with stock on its
// warehouse cards is made to lie below its minimum, to have stock left
// from the year's start and to have the account "330-01"; the index is
// given back.
std::string markedProduct(const Installation& installation) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(installation.root());
  constexpr int kProducts = 71, kStockCards = 72;
  catalogue::TableUse cards(kStockCards, "");
  catalogue::TableUse products(kProducts, "");
  if (!cards || !products) return {};
  std::map<std::string, double> stock;
  const auto field = [](table::Table& t, const char* name) { return t.field(t.layout().find(name)); };
  const auto set = [](table::Table& t, const char* name, double value) {
    t.setField(t.layout().find(name), xbase::Value(value));
  };
  for (cards->first(); !cards->eof(); cards->skip(1)) stock[trimmed(field(*cards, "SWW"))] += field(*cards, "STANAKT").numOr(0);
  std::string chosen;
  for (const auto& [index, quantity] : stock)
    if (quantity > 0) {
      chosen = index;
      break;
    }
  if (chosen.empty() || !cards->lockFile() || !products->lockFile()) return {};
  for (cards->first(); !cards->eof(); cards->skip(1))
    if (trimmed(field(*cards, "SWW")) == chosen) set(*cards, "STANR_IL", field(*cards, "STANAKT").numOr(0));
  for (products->first(); !products->eof(); products->skip(1))
    if (trimmed(field(*products, "SWW")) == chosen) set(*products, "STANMIN", 1e6);
  for (products->first(); !products->eof(); products->skip(1))
    if (trimmed(field(*products, "SWW")) == chosen)
      products->setField(products->layout().find("KCKONTO4"), xbase::Value("330-01"));
  cards->commit();
  products->commit();
  cards->unlockAll();
  products->unlockAll();
  return chosen;
}

// The lines of the print file of that name (PL852 made UTF-8).
std::vector<std::string> printed(const Installation& installation, const std::string& name) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(installation.root()))
    if (entry.path().filename() == name + ".PRN") return testing::printFileLines(entry.path().string());
  return {};
}

const std::string* lineWith(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (holds(line, text)) return &line;
  return nullptr;
}

// The product file's stock reports from the report menu, each to the screen:
// the keys after the output chooser's "Ekran", the preview's title and
// whether the changed product is listed.
TEST(StockCardReport, ProductFileStockReportsOpenTheirPreviews) {
  Installation installation({.products = 10, .positions = 40, .warehouses = 1});
  const std::string product = markedProduct(installation);
  ASSERT_FALSE(product.empty());
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  struct Case {
    std::vector<std::string> keys;  // menu letters, each confirmed
    const char* title;
    bool listsProduct;
  };
  const std::vector<Case> cases{
      {{"3", "1"}, "Zapasy poniżej stanu minimalnego-KP", true},
      {{"4"}, "Zapasy powyżej stanu maksymalnego-KP", false},
      {{"G"}, "Towary zalegające z poprzedniego roku-KP", true},
      {{"1", "3"}, "Stany i obroty sumaryczne wg indeksów-KP", false},
      {{"1", "4"}, "Stany i obroty zewnętrzne-KP", false},
      {{"5", "3"}, "Stany i obroty w/g indeksu -KP", false},
  };
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  run.type("1");  // "1 Zestawienia z kartotek"
  run.key(Enter);
  run.type("2");  // "2 Kartoteka Produktów"
  run.key(Enter);
  run.key(Enter);  // no printers installed
  for (const Case& c : cases) {
    run.key(Enter);  // "Ekran"
    for (const std::string& letter : c.keys) {
      run.type(letter);
      run.key(Enter);
    }
    run.key(PgDn);  // the option form confirmed
    run.key(kSnapshot);
    run.key(Esc);  // back in the output chooser
  }
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0);
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_TRUE(holds(shots[i], cases[i].title)) << shots[i];
    EXPECT_FALSE(holds(shots[i], "Funkcja niedostępna")) << shots[i];
    if (cases[i].listsProduct) {
      EXPECT_TRUE(holds(shots[i], product)) << product << "\n" << shots[i];
    }
  }
}

// The product file's reports with their options: an index typed in the form
// narrows the cards, which the frame says behind the stock total's message;
// printed to files, the price list with the account column, or with a left
// margin and without it, and the month-end stock with its totals alone.
TEST(StockCardReport, NarrowedCardsPriceListMarginAndMonthEndTotalsOnly) {
  Installation installation({.products = 10, .positions = 40, .warehouses = 1});
  const std::string product = markedProduct(installation);
  ASSERT_FALSE(product.empty());
  installation.allowPrinting("ADMIN");
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  run.type("1");  // "1 Zestawienia z kartotek"
  run.key(Enter);
  run.type("2");  // "2 Kartoteka Produktów"
  run.key(Enter);
  run.key(Enter);  // no printers installed
  // the stock total on the screen from the typed index: its message
  run.key(Enter);  // "Ekran"
  for (const char* letter : {"1", "1"}) {
    run.type(letter);
    run.key(Enter);
  }
  run.type(product);
  run.key(kSnapshot);  // the option form
  run.key(PgDn);
  run.key(kSnapshot);
  run.key(Enter);
  for (int i = 0; i < 2; ++i) run.key(console::key::Down);  // "Zbiór", under "Ekran" and "Drukarka"
  // each report printed to its file (the chooser keeps "Zbiór"): its menu
  // letters, each confirmed, what is typed in its option form and the keys
  // after
  const auto print = [&](const char* file, const std::vector<std::string>& menus, const std::string& typed,
                         const std::vector<int>& form) {
    run.key(Enter);
    run.type(file);
    run.key(Enter);
    for (const std::string& letter : menus) {
      run.type(letter);
      run.key(Enter);
    }
    run.type(typed);
    for (const int key : form) run.key(key);
    run.key(PgDn);
    run.key(kSnapshot);  // printed: the chooser again
  };
  print("CENNIK", {"6"}, "", {});
  // the index from which the cards are listed, " margines z lewej"
  print("MARGINES", {"6"}, product, {console::key::CtrlEnd, console::key::Space});
  // " Tylko podsumowanie", the last field, under the cards' ranges and the month
  std::vector<int> toTotalsOnly(12, console::key::Down);
  toTotalsOnly.push_back(console::key::Space);
  print("PODSUM", {"9", "1"}, "", toTotalsOnly);
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0);
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_TRUE(holds(shots[0], "Rodzaj towaru             (= lub maska z ?)")) << shots[0];
  EXPECT_FALSE(holds(shots[0], " GRUPA !! ")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Wartość aktualna ogółem")) << shots[1];
  EXPECT_TRUE(holds(shots[1], " GRUPA !! ")) << shots[1];

  const std::vector<std::string> list = printed(installation, "CENNIK");
  ASSERT_NE(lineWith(list, "Konto rodzaj."), nullptr) << ::testing::PrintToString(list);
  const std::string* line = lineWith(list, product + " ");
  ASSERT_NE(line, nullptr) << ::testing::PrintToString(list);
  EXPECT_TRUE(line->starts_with(product)) << *line;
  EXPECT_TRUE(holds(*line, "330-01")) << *line;

  const std::vector<std::string> margin = printed(installation, "MARGINES");
  EXPECT_EQ(lineWith(margin, "Konto rodzaj."), nullptr) << ::testing::PrintToString(margin);
  line = lineWith(margin, product + " ");
  ASSERT_NE(line, nullptr) << ::testing::PrintToString(margin);
  EXPECT_TRUE(line->starts_with(std::string(8, ' ') + product)) << *line;
  EXPECT_FALSE(holds(*line, "330-01")) << *line;

  const std::vector<std::string> totals = printed(installation, "PODSUM");
  EXPECT_NE(lineWith(totals, "tylko podsumowanie"), nullptr) << ::testing::PrintToString(totals);
  EXPECT_NE(lineWith(totals, "OGÓŁEM:"), nullptr) << ::testing::PrintToString(totals);
  // zero stocks printed, yet no product's line
  EXPECT_EQ(lineWith(totals, product + " "), nullptr) << ::testing::PrintToString(totals);
}

// The product register's "Wydrukuj" to a file: logged in, the register
// open, the output chooser's "Zbiór" (under "Ekran" and "Drukarka") then
// taken by each Enter; `leaveProductFileReports` ends the work from the
// chooser.
void toProductFileReports(ProgramRun& run, const Installation& installation) {
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* menu : {"2", "1", "W"}) {  // "Obsługa Kartotek", "Kartoteka Produktów", "Wydrukuj"
    run.type(menu);
    run.key(Enter);
  }
  run.key(Enter);  // no printers installed
  for (int i = 0; i < 2; ++i) run.key(console::key::Down);
}
void leaveProductFileReports(ProgramRun& run) {
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
}

// The columns a UTF-8 line takes.
std::size_t columns(const std::string& line) {
  return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The printed option forms with the most fields stand in their frame from
// row 4 down to the working area's last row at most, nothing drawn past the
// screen; report 2 asks its day and movements in a box before the form.
TEST(StockCardReport, TheOptionFormsOfPrintedReportsStandInsideTheWorkingArea) {
  Installation installation({.products = 10, .positions = 40, .warehouses = 1});
  installation.allowPrinting("ADMIN");
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  struct Case {
    std::vector<std::string> menus;  // each letter confirmed
    bool dayBox;
  };
  const std::vector<Case> cases{{{"2"}, true}, {{"B", "2", "1", "2"}, false}, {{"D"}, false}, {{"1", "2"}, false}};
  ProgramRun run(installation);
  std::vector<std::string> lost;
  run.onDrawnPastEdges([&](const console::Rect&, const std::string& text) { lost.push_back(text); });
  toProductFileReports(run, installation);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    run.key(Enter);
    run.type("FORM" + std::to_string(i));  // a file of its own: no question about one there
    run.key(Enter);
    for (const std::string& letter : c.menus) {
      run.type(letter);
      run.key(Enter);
    }
    if (c.dayBox) {
      run.key(kSnapshot);  // the day and the movements
      run.key(PgDn);
    }
    run.key(kSnapshot);  // the option form
    run.key(Esc);        // the report menu
    run.key(Esc);        // the output chooser
  }
  leaveProductFileReports(run);
  EXPECT_EQ(run.run({}), 0);
  EXPECT_TRUE(lost.empty()) << lost.front();
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), cases.size() + 1) << run.screenText();
  EXPECT_TRUE(holds(shots[0], "Od dnia:")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Przychody i Rozchody")) << shots[0];
  EXPECT_FALSE(holds(shots[1], "Od dnia:")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "pomiń przed")) << shots[1];
  for (std::size_t i = 1; i < shots.size(); ++i) {
    const std::vector<std::string> rows = screenRows(shots[i]);
    ASSERT_GE(rows.size(), 24u) << shots[i];
    EXPECT_TRUE(holds(rows[4], "╔")) << shots[i];
    int bottom = -1;
    for (int row = 5; row < static_cast<int>(rows.size()); ++row)
      if (holds(rows[static_cast<std::size_t>(row)], "╚")) bottom = row;
    EXPECT_GT(bottom, 4) << shots[i];
    EXPECT_LE(bottom, 23) << shots[i];
    EXPECT_TRUE(holds(shots[i], "Indeks     od")) << shots[i];
  }
}

// Printed, the reports below the minimum, above the maximum and the price
// list keep within the page of 132 columns, and head the limit as "Stan"
// over "minimalny" or "maksymalny".
TEST(StockCardReport, PrintedLimitsAndPriceListKeepToThePageAndHeadTheLimitInTwoRows) {
  Installation installation({.products = 10, .positions = 40, .warehouses = 1});
  const std::string product = markedProduct(installation);
  ASSERT_FALSE(product.empty());
  installation.allowPrinting("ADMIN");
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  struct Case {
    const char* file;
    std::vector<std::string> menus;
    const char* limit;
  };
  const std::vector<Case> cases{{"MINIMUM", {"3", "1"}, "minimalny"}, {"MAKSIMUM", {"4"}, "maksymalny"},
                                {"CENNIK", {"6"}, nullptr}};
  ProgramRun run(installation);
  toProductFileReports(run, installation);
  for (const Case& c : cases) {
    run.key(Enter);
    run.type(c.file);
    run.key(Enter);
    for (const std::string& letter : c.menus) {
      run.type(letter);
      run.key(Enter);
    }
    run.key(PgDn);       // the option form as it stands
    run.key(kSnapshot);  // printed: the chooser again (the print's look for Esc stops here)
  }
  leaveProductFileReports(run);
  EXPECT_EQ(run.run({}), 0);
  for (const Case& c : cases) {
    const std::vector<std::string> lines = printed(installation, c.file);
    ASSERT_FALSE(lines.empty()) << c.file;
    for (const std::string& line : lines) EXPECT_LE(columns(line), 132u) << c.file << ": " << line;
    if (c.limit == nullptr) continue;
    const auto head = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return holds(l, c.limit); });
    ASSERT_NE(head, lines.end()) << ::testing::PrintToString(lines);
    ASSERT_NE(head, lines.begin());
    EXPECT_FALSE(holds(*(head - 1), "*****")) << *(head - 1);
    // both heads end where the column does
    const std::size_t end = columns(head->substr(0, head->find(c.limit))) + std::string(c.limit).size();
    const std::string& above = *(head - 1);
    bool over = false;
    for (std::size_t at = above.find("Stan"); at != std::string::npos; at = above.find("Stan", at + 1))
      over = over || columns(above.substr(0, at)) + 4 == end;
    EXPECT_TRUE(over) << above << "\n" << *head;
  }
  const std::vector<std::string> minimum = printed(installation, "MINIMUM");
  EXPECT_NE(lineWith(minimum, product + " "), nullptr) << ::testing::PrintToString(minimum);
}

}  // namespace
}  // namespace gm::e2e
