// The document reports printed to a file from the report menu
// ("2 Wydruki z obrotów", the output chooser's "Zbiór", the report menu,
// its sub-menu and the filter form confirmed), the file read back: each
// layout's titles and column headings inside its page, the groups of the
// operation kinds with their accounts, the totals of the deliveries issued
// by WZ and the values of the documents by warehouse and kind only for the
// users who may see them, and the warehouse heading of the reports
// printed from a working register's "Wydrukuj".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "entry_session.h"
#include "output_chooser_ways.h"
#include "platform/codepage/pl852.h"
#include "platform/xbase/clock.h"
#include "support/print_file_lines.h"
#include "support/settings_dir_scope.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/warehouses.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Down;
using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

struct Printout {
  const char* file;
  std::vector<const char*> choices;  // each typed and confirmed; an empty one confirms a message
  std::vector<int> formKeys{};        // pressed in the filter form before PgDn
};

// Logs the user in, prints each report to its file and ends the work; the
// screen after each print. A report that reads a table of a module the
// installation lacks (the sales invoices, the settlements) prints without
// it, and no report shows a table that could not be opened.
std::vector<std::string> printReports(const Installation& installation, const std::string& user,
                                      const std::vector<Printout>& prints, const ToChooser& way = kReportMenu) {
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  run.login(user, installation.password(user));
  for (const char* step : way.steps) {
    run.type(step);
    run.key(Enter);
  }
  run.key(Enter);  // no printers installed
  for (int i = 0; i < 2; ++i) run.key(Down);  // "Zbiór", under "Ekran" and "Drukarka"
  for (const Printout& print : prints) {
    run.key(Enter);
    run.key(console::key::CtrlY);  // the name proposed
    run.type(print.file);
    run.key(Enter);
    for (const char* choice : print.choices) {
      run.type(choice);
      run.key(Enter);
    }
    for (const int key : print.formKeys) run.key(key);
    run.key(PgDn);  // printed: the chooser again
    run.key(kSnapshot);  // (the print's look for Esc stops here)
  }
  for (int i = 0; i < way.windows; ++i) run.key(Esc);  // the chooser ... the main menu: the end of work
  run.key(Enter);
  EXPECT_EQ(run.run(way.arguments), 0) << run.screenText();
  for (const std::string& shot : run.snapshots())
    for (const char* refusal : {"Błąd otwarcia zbioru", "Próba otwarcia nieznanego zbioru"})
      EXPECT_FALSE(holds(shot, refusal)) << shot;
  return run.snapshots();
}

// The lines of the print file of that name (PL852 made UTF-8), a page's
// form feed (and the carriage return after it) ending a line too.
std::vector<std::string> printed(const Installation& installation, const std::string& name) {
  std::vector<std::string> lines;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(installation.root()))
    if (entry.path().filename() == name + ".PRN")
      for (const std::string& line : testing::printFileLines(entry.path().string())) {
        std::size_t from = 0;
        for (std::size_t feed; (feed = line.find('\f', from)) != std::string::npos; from = feed + 1)
          lines.push_back(line.substr(from, feed - from));
        lines.push_back(line.substr(from));
        std::erase(lines.back(), '\r');  // the carriage return after the feed
      }
  return lines;
}

// The columns a UTF-8 line takes.
std::size_t columns(const std::string& line) {
  return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

const std::string* lineWith(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return &line;
  return nullptr;
}

// The page's width: its rule of "=" under the column titles.
std::size_t pageWidth(const std::vector<std::string>& lines) {
  std::size_t width = 0;
  for (const std::string& line : lines)
    if (!line.empty() && line.find_first_not_of('=') == std::string::npos) width = std::max(width, line.size());
  return width;
}

TEST(DocumentReportPrint, EachLayoutPrintsItsTitlesAndColumnsInsideItsPage) {
  Installation installation({.products = 10, .positions = 40, .warehouses = 2});
  installation.allowPrinting("ADMIN");
  const struct {
    Printout print;
    std::vector<const char*> texts;  // titles, column headings and total labels, each on some line
    bool withinPage = true;
  } cases[] = {
      {{"R51", {"5", "1"}}, {"Zestawienie obrotów zewnętrznych", "wg kontrahentów i dokumentów", " Odbiorca", "Kubatura", "OGÓŁEM:"}},
      {{"R52", {"5", "2"}}, {"wg kontrahentów i indeksów", "Saldo", "OGÓŁEM:"}},
      {{"R53", {"5", "3"}}, {"wg kontrahentów i indeksów", "Saldo", "OGÓŁEM:"}},
      {{"R61", {"6", "1"}}, {"Zestawienie obrotów wewnętrznych", "Waga"}},
      {{"R63", {"6", "3"}}, {"Zestawienie obrotów wewnetrznych", "wg kontrahentów i indeksów"}},
      {{"R71", {"7", "", "1"}}, {"Raport sprzedaży w/g dokumentów WZ", "bez podatku z rabatem", "%marży", "Razem:"}},
      {{"R72", {"7", "", "2"}}, {"Raport sprzedaży z dokumentów WZ", "wg indeksów bez podatku z rabatem", "sp.brutto", "PKWiU", "Razem"}},
      {{"R73", {"7", "", "3"}}, {"wg kontrahentów bez podatku", "narzutu", "Razem:"}},
      {{"R74", {"7", "", "4"}}, {"wg indeksów i nr faktury z rabatem", "Wartość  w/g ceny", "Data WZ", "Razem:"}},
      {{"R75", {"7", "", "5"}}, {"wg odbiorców bez podatku z rabatem", "Odbiorca", "Razem:"}},
      {{"R76", {"7", "", "6"}}, {"wg rodzaju sprzedaży z rabatem", "Rodz.", "Sprz. Nr faktury", "Razem"}},
      {{"R77", {"7", "", "7"}}, {"wg wystawiającego fakturę z rabatem", "Wystawił", "Razem"}},
      {{"R80", {"8", ""}}, {"Raport z dokumentów PZ", "Nierozchodowane", "Mag.Nr PZ", "Ilość pozostała", "Stan Max."}},
      // the kind and number of a document take two columns more than the page gives them
      {{"R91", {"9", "1"}}, {"Analityczne zestawienie zleceń", "Nr zlecenia od:", "Konto rodz.", "RAZEM"}, false},
      {{"R92", {"9", "2"}}, {"Syntetyczne zestawienie zleceń", "Zlecenie", "RAZEM"}},
      {{"R93", {"9", "3"}}, {"Obroty wg zleceń", "Przychody", "Rozchody", "RAZEM"}},
      {{"RA1", {"A", "1"}}, {"Zestawienie dokumentów wg rodzaju operacji", "Analityczne", "R.Op:", "RAZEM"}},
      {{"RA2", {"A", "2"}}, {"Sumaryczne", "Kontoprzec", "Konto rodz.", "RAZEM"}},
      {{"RC", {"C"}}, {"Klienci - nie kupujący od ", "Zespół"}},
      {{"RD", {"D"}}, {"Produkt - data ważności", "Ważny doł"}},
  };
  std::vector<Printout> prints;
  for (const auto& c : cases) prints.push_back(c.print);
  const std::vector<std::string> shots = printReports(installation, "ADMIN", prints);
  ASSERT_EQ(shots.size(), std::size(cases));
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const auto& c = cases[i];
    const std::vector<std::string> lines = printed(installation, c.print.file);
    const std::size_t width = pageWidth(lines);
    ASSERT_GT(width, 0u) << c.print.file << "\n" << shots[i];
    for (const char* text : c.texts)
      EXPECT_NE(lineWith(lines, text), nullptr) << c.print.file << ": " << text << ::testing::PrintToString(lines);
    if (!c.withinPage) continue;
    for (const std::string& line : lines) {
      if (!line.starts_with("KONIEC ZESTAWIENIA")) {  // the end line of every report
        EXPECT_LE(columns(line), width) << c.print.file << ": " << line;
      }
    }
  }
}

// Approved positions of two receipts and two issues, each of an operation
// kind and accounts of its own but the first two, which share them.
void writeOperations(const Installation& installation) {
  struct Position {
    const char *kind, *sign, *number, *operation, *counter, *classFour, *product;
    double quantity;
  };
  const Position positions[] = {
      {"PZ", "+", "1", "ZAK", "300-1", "401", "330-01", 2},
      {"PZ", "+", "2", "ZAK", "300-1", "401", "330-01", 4},
      {"WZ", "-", "3", "SPR", "700-1", "402", "330-01", 1},
      {"WZ", "-", "4", "SPR", "700-2", "402", "330-01", 3},
  };
  inDataSet(installation.root(), [&] {
    const documents::SetTables tables = documents::tablesOf(documents::DocumentSet::Approved);
    for (const Position& p : positions) {
      documents::DocumentHeader header;
      header.key = documents::DocumentKey{"M", "  1", p.kind, p.sign, p.number, "", ""};
      header.date = xbase::today();
      testing::appendRecord(tables.headers, header);
      documents::DocumentPosition position;
      position.key = header.key;
      position.position = documents::positionNumber(1);
      position.date = header.date;
      position.index = "A1";
      position.quantity = p.quantity;
      position.price = 2.5;
      position.operationKind = p.operation;
      position.counterAccount = p.counter;
      position.classFourAccount = p.classFour;
      position.productClassFourAccount = p.product;
      testing::appendRecord(tables.positions, position);
    }
  });
}

// The text from the start of the line with the first text, each text
// found after the one before (blanks between them as printed).
bool inOrder(const std::string& line, const std::vector<std::string>& texts) {
  std::size_t at = 0;
  for (const std::string& text : texts) {
    at = line.find(text, at);
    if (at == std::string::npos) return false;
    at += text.size();
  }
  return true;
}

TEST(DocumentReportPrint, OperationsGroupByKindAndAccountsWithTheirHeadingsAndTotals) {
  Installation installation;
  installation.allowPrinting("ADMIN");
  writeOperations(installation);
  printReports(installation, "ADMIN", {{"OPERACJE", {"A", "1"}}});
  const std::vector<std::string> lines = printed(installation, "OPERACJE");
  ASSERT_FALSE(lines.empty());
  std::vector<std::size_t> headings;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with("R.Op:")) headings.push_back(i);
  // one group per kind and accounts: the two issues of one kind apart
  ASSERT_EQ(headings.size(), 3u) << ::testing::PrintToString(lines);
  // in the order of the kind and the accounts
  const std::vector<std::string> expected{"R.Op:SPR K.p:700-1 K4:402 K.r:330-01", "R.Op:SPR K.p:700-2 K4:402 K.r:330-01",
                                          "R.Op:ZAK K.p:300-1 K4:401 K.r:330-01"};
  const std::vector<const char*> totals{"2,50", "7,50", "15,00"};
  for (std::size_t g = 0; g < headings.size(); ++g) {
    const std::size_t at = headings[g];
    EXPECT_EQ(lines[at], expected[g]);
    EXPECT_EQ(lines[at + 1], std::string(32, '-'));
    // the group's total: "-" under its one non-zero column, then its label
    // with the operation kind
    const std::size_t end = g + 1 < headings.size() ? headings[g + 1] : lines.size();
    const auto total = std::find_if(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(end),
                                    [&](const std::string& line) { return line.starts_with("RAZEM " + expected[g].substr(5, 3) + " "); });
    ASSERT_NE(total, lines.begin() + static_cast<long>(end)) << ::testing::PrintToString(lines);
    EXPECT_NE(total->find(totals[g]), std::string::npos) << *total;
    const std::string& rule = *(total - 1);
    const std::size_t dashes = rule.find('-');
    ASSERT_NE(dashes, std::string::npos) << rule;
    EXPECT_EQ(rule.find_first_not_of('-', dashes), std::string::npos) << "one column ruled: " << rule;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>((*total)[rule.size() - 1]))) << rule << "\n" << *total;
    EXPECT_NE(total->substr(dashes, rule.size() - dashes).find(totals[g]), std::string::npos)
        << rule << "\n" << *total;
  }
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& line) { return line.starts_with("RAZEM"); });
  ASSERT_NE(last, lines.rend());
  EXPECT_TRUE(inOrder(*last, {"RAZEM", "15,00", "10,00"})) << *last;
  EXPECT_NE((last + 1)->find("======"), std::string::npos) << *(last + 1);
}

// The deliveries issued by WZ (B) close with their totals only for a user
// who sees the prices hidden from the clerks and asked for the positions'
// values. The documents by warehouse and kind (13) print the quantities to
// all and the values only to who sees the prices: none to the clerk
// (level 3), in the totals of the documents, the kind, the warehouse and
// the report as in the rows.
TEST(DocumentReportPrint, ValuesAndTotalsPrintOnlyForWhoMaySeeThePrices) {
  const struct {
    const char* user;
    const char* hiddenPrices;  // MEMBEZCEN
    bool positionValues;       // " Wartość pozycji " of B
    bool totals;               // of B
    bool values;               // of 13
  } cases[] = {
      {"ADMIN", "T", true, true, true},      {"ADMIN", "T", false, false, true},  {"SZEF", "T", true, true, true},
      {"OPERATOR", "T", true, false, false}, {"OPERATOR", "N", true, true, true}, {"OPERATOR", "N", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user) + " " + c.hiddenPrices);
    Installation installation({.products = 10, .positions = 40, .warehouses = 1});
    installation.allowPrinting(c.user);
    setModuleParameters({{"MEMBEZCEN", xbase::Value(c.hiddenPrices)}});
    std::vector<int> untick;
    if (!c.positionValues) untick = {Down, Down, Down, Down, Down, Down, console::key::Space};
    printReports(installation, c.user, {{"B1", {"B", "1"}, untick}, {"B2", {"B", "2"}, untick}, {"R13", {"1", "3"}}});
    for (const char* file : {"B1", "B2"}) {
      const std::vector<std::string> lines = printed(installation, file);
      EXPECT_NE(lineWith(lines, "Dostawy z PZ rozchodowane przez WZ"), nullptr) << ::testing::PrintToString(lines);
      ASSERT_NE(lineWith(lines, std::string(file) == "B1" ? "wg Dostawcy - * dostawa zapłacona"
                                                           : "wg pozycji WZ - * dostawa zapłacona"),
                nullptr)
          << ::testing::PrintToString(lines);
      EXPECT_EQ(lineWith(lines, "Wartość WZ") != nullptr, c.positionValues) << ::testing::PrintToString(lines);
      const std::string* total = lineWith(lines, "Razem:");
      ASSERT_EQ(total != nullptr, c.totals) << file << ::testing::PrintToString(lines);
      if (total != nullptr) {
        EXPECT_TRUE(inOrder(*total, {"Razem:", ",", ","})) << *total;
      }
    }
    const std::vector<std::string> lines = printed(installation, "R13");
    const std::regex amount("[0-9],[0-9][0-9]( |$)");
    for (const char* label : {"Razem ", "Razem dokumenty ", "Razem Magazyn", "OGÓŁEM"}) {
      const auto total =
          std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(label); });
      ASSERT_NE(total, lines.end()) << label << ::testing::PrintToString(lines);
      EXPECT_NE(total->find_first_of("0123456789", std::string(label).size()), std::string::npos) << *total;
      EXPECT_EQ(std::regex_search(*total, amount), c.values) << *total;
    }
    const auto amounts = std::count_if(lines.begin(), lines.end(),
                                       [&](const std::string& line) { return std::regex_search(line, amount); });
    EXPECT_EQ(amounts > 0, c.values) << ::testing::PrintToString(lines);
  }
}

// The approval errors of the working documents: warehouse 5 approved whole
// from the approval menu, where two issues lack stock; then the working
// register's "Wydrukuj" into a file, "8 Zestawienie błędów blokowania",
// "1 Wg dokumentów". The warehouse's heading over a line of "-", each
// document under its kind, number, date and contractor, each failed
// position with its error's text from the tenth column, no sums, and the
// number of errors at the end.
TEST(DocumentReportPrint, TheApprovalErrorsOfTheWorkingDocumentsAreListedAndCounted) {
  Installation installation;
  installation.allowPrinting("ADMIN");
  inDataSet(installation.root(), [] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "1", false});
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    testing::appendRecord(cards::kProductsTable, product);
  });
  addWorkingDocument(installation.root(), "PZ", "+", "00/0000001", 10);
  addWorkingDocument(installation.root(), "WZ", "-", "00/0000002", 20);
  addWorkingDocument(installation.root(), "WZ", "-", "00/0000003", 30);
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* step : {"3", "2", "1", "5"}) {  // documents, approval, a whole warehouse: 5
    run.type(step);
    run.key(Enter);
  }
  run.type("P");  // "Potwierdzenie"
  constexpr int kIdleKey = 1999;  // answered by no screen: the run takes a key at each position
  for (int i = 0; i < 12; ++i) run.key(kIdleKey);
  run.key(Enter);  // its final report: the list of errors
  run.key(Esc);
  run.key(Esc);  // the approval menu
  for (const char* step : {"1", "1", "5"}) {  // the working set, all kinds, warehouse 5
    run.type(step);
    run.key(Enter);
  }
  run.type("W");  // "Wydrukuj"
  run.key(Enter);
  run.key(Enter);  // no printers installed
  for (int i = 0; i < 2; ++i) run.key(Down);  // "Zbiór"
  run.key(Enter);
  run.key(console::key::CtrlY);
  run.type("R81");
  run.key(Enter);
  run.key(kSnapshot);
  for (const char* step : {"8", "1"}) {
    run.type(step);
    run.key(Enter);
  }
  run.key(PgDn);  // the filter form: printed
  run.key(kSnapshot);
  for (int i = 0; i < 5; ++i) run.key(Esc);  // the chooser, the register, the kinds, the documents, the main menu
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "8 Zestawienie błędów blokowania")) << run.snapshots()[0];
  const std::vector<std::string> lines = printed(installation, "R81");
  const std::size_t width = pageWidth(lines);
  ASSERT_GT(width, 0u) << run.snapshots()[1];
  for (const char* text : {"Obroty Magazynowe", "Zestawienie błędów blokowania", "PRZYCHÓD", "ROZCHÓD", "Cena mag.",
                           "Cena1"})
    EXPECT_NE(lineWith(lines, text), nullptr) << text << ::testing::PrintToString(lines);
  const std::string* titles = lineWith(lines, "Nr dok.");
  ASSERT_NE(titles, nullptr) << ::testing::PrintToString(lines);
  EXPECT_TRUE(inOrder(*titles, {"Dok", "Nr dok.", "Data", "Kontrahent"})) << *titles;
  for (const char* text : {"Nr faktury", "Odbiorca", "Uwagi", "Błąd"})
    EXPECT_EQ(titles->find(text), std::string::npos) << *titles;
  EXPECT_TRUE(inOrder(*lineWith(lines, "Poz."), {"Poz.", "Indeks", "Nazwa", "J.m.", "Cena mag.", "Cena1"}));
  const auto warehouse = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("Magazyn ");
  });
  ASSERT_NE(warehouse, lines.end()) << ::testing::PrintToString(lines);
  EXPECT_EQ(*(warehouse + 1), std::string(45, '-')) << "under the warehouse's heading";
  for (const char* number : {"00/0000002", "00/0000003"})
    EXPECT_NE(lineWith(lines, std::string("WZ  ") + number), nullptr) << number << ::testing::PrintToString(lines);
  EXPECT_EQ(lineWith(lines, "00/0000001"), nullptr) << "the receipt was approved" << ::testing::PrintToString(lines);
  const auto errorTexts = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with(std::string(9, ' ') + "Niedopuszczalne stany ujemne");
  });
  EXPECT_EQ(errorTexts, 2) << ::testing::PrintToString(lines);
  for (const char* sum : {"Razem", "OGÓŁEM"}) EXPECT_EQ(lineWith(lines, sum), nullptr) << ::testing::PrintToString(lines);
  EXPECT_NE(lineWith(lines, "RAZEM ILOŚĆ BLĘDÓW:       2"), nullptr) << ::testing::PrintToString(lines);
  for (const std::string& line : lines)
    if (!line.starts_with("KONIEC ZESTAWIENIA")) {
      EXPECT_LE(columns(line), width) << line;
    }
}

// The warehouse heading of the reports printed from the working register's
// "Wydrukuj" (12, 13 and 24): the word, the code and, with warehouse names
// on, the warehouse's name, over a line of 45 "-"; on each later page the
// same after the column titles with " - ciag dalszy". 12 says "Magazyn",
// the others the installation's word for a warehouse. Sixty receipts of
// warehouse 5 fill more than a page in each.
TEST(DocumentReportPrint, TheWarehouseHeadingNamesTheWarehouseWhenNamesAreOnAndRepeatsOnEachPage) {
  const struct {
    const char* names;  // MEMJO
    const char* word;   // MEMKMNAZ
    const char* sums;   // the heading of 12
    const char* others;  // of 13 and 24
  } cases[] = {
      {"T", "Magazyn", "Magazyn   5 Hurtownia Północ", "Magazyn   5 Hurtownia Północ"},
      {"N", "Magazyn", "Magazyn   5", "Magazyn   5"},
      {"T", "Skład", "Magazyn   5 Hurtownia Północ", "Skład   5 Hurtownia Północ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.names) + " " + c.word);
    Installation installation;
    installation.allowPrinting("ADMIN");
    setModuleParameters({{"MEMJO", xbase::Value(c.names)}, {"MEMKMNAZ", xbase::Value(codepage::pl852(c.word))}});
    inDataSet(installation.root(), [] {
      testing::appendRecord(documents::kWarehousesTable,
                            documents::WarehouseRecord{"M  5", "1", false, codepage::pl852("Hurtownia Północ")});
      cards::ProductCard product;
      product.index = "A1";
      product.goods = "T";
      testing::appendRecord(cards::kProductsTable, product);
    });
    for (int n = 1; n <= 60; ++n) {
      char number[16];
      std::snprintf(number, sizeof number, "00/%07d", n);
      addWorkingDocument(installation.root(), "PZ", "+", number, n);
    }
    printReports(installation, "ADMIN", {{"R12", {"1", "2"}}, {"R13", {"1", "3"}}, {"R24", {"2", "4"}}},
                 workingRegisterOf("5"));
    for (const auto& [file, heading] : {std::pair{"R12", c.sums}, {"R13", c.others}, {"R24", c.others}}) {
      const std::vector<std::string> lines = printed(installation, file);
      std::vector<std::size_t> headings, continued;
      std::size_t pages = 0;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == heading) headings.push_back(i);
        if (lines[i] == std::string(heading) + " - ciag dalszy") continued.push_back(i);
        pages += lines[i].find(" Str. ") != std::string::npos;
      }
      ASSERT_EQ(headings.size(), 1u) << file << ::testing::PrintToString(lines);
      ASSERT_GE(pages, 2u) << file << ::testing::PrintToString(lines);
      // each page after the first repeats it right under the rule of "="
      // that ends its column titles
      ASSERT_EQ(continued.size(), pages - 1) << file << ::testing::PrintToString(lines);
      for (const std::size_t at : {headings.front(), continued.front(), continued.back()}) {
        EXPECT_EQ(lines[at - 1].find_first_not_of('='), std::string::npos) << file << ": over " << lines[at];
        EXPECT_EQ(lines[at + 1], std::string(45, '-')) << file << ": under " << lines[at];
      }
    }
  }
}

// A new warehouse in 13 begins on a new page; in 12 where "nowa str.dla
// mag." stays ticked, and on the same page where it is unticked (the last
// field of 12's form).
TEST(DocumentReportPrint, EachWarehouseBeginsANewPageWhereTheReportAsksIt) {
  Installation installation({.products = 10, .positions = 40, .warehouses = 2});
  installation.allowPrinting("ADMIN");
  const struct {
    Printout print;
    bool newPage;
  } cases[] = {
      {{"R12", {"1", "2"}}, true},
      {{"R12N", {"1", "2"}, {console::key::CtrlEnd, ' '}}, false},
      {{"R13", {"1", "3"}}, true},
  };
  std::vector<Printout> prints;
  for (const auto& c : cases) prints.push_back(c.print);
  printReports(installation, "ADMIN", prints);
  for (const auto& c : cases) {
    const std::vector<std::string> lines = printed(installation, c.print.file);
    std::vector<std::size_t> headings;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
      if (lines[i + 1] == std::string(45, '-') && lines[i].find("ciag dalszy") == std::string::npos)
        headings.push_back(i);
    ASSERT_EQ(headings.size(), 2u) << c.print.file << ::testing::PrintToString(lines);
    // a heading on a page of its own stands right under the column titles
    const bool underTitles = lines[headings[1] - 1].find_first_not_of('=') == std::string::npos;
    EXPECT_EQ(underTitles, c.newPage) << c.print.file << ::testing::PrintToString(lines);
  }
}

}  // namespace
}  // namespace gm::e2e
