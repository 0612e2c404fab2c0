// A document report from the report menu: "2 Wydruki z obrotów", the
// screen preview in the output chooser, the report menu and its sub-menu,
// the filter form (with its mask and the report currency's drop-down)
// confirmed, and the previews of the sums per warehouse and per document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "entry_session.h"
#include "output_chooser_ways.h"
#include "platform/xbase/clock.h"
#include "screen_boxes.h"
#include "support/data_set_builder.h"
#include "support/settings_dir_scope.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/reports/suite_records.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

TEST(DocumentReport, WarehouseAndDocumentSumsFromTheReportMenu) {
  // The sub-menu's item and its preview, whose total line keeps its label
  // whole however narrow the first column.
  const struct {
    const char* item;
    const char* title;
  } cases[] = {{"1", "Przeglądanie obrotów - Sumy na Magazyn"}, {"2", "Przeglądanie obrotów - Sumy dokumentów"}};
  for (const auto& c : cases) {
    Installation installation;
    const testing::SettingsDirScope settings(installation.root() + "/registry");
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    run.type("2");          // "2 Wydruki z obrotów"
    run.key(Enter);
    run.key(Enter);         // no printers installed: the chooser says so
    run.key(kSnapshot);  // the output chooser
    run.key(Enter);         // "Ekran"
    run.key(kSnapshot);  // the report menu
    run.type("1");
    run.key(Enter);
    run.key(kSnapshot);  // its sub-menu
    run.type(c.item);
    run.key(Enter);
    run.key(kSnapshot);  // the filter form
    run.key(PgDn);
    run.key(kSnapshot);  // the preview
    run.key(Esc);
    run.key(Esc);
    run.key(Esc);
    run.key(Enter);
    EXPECT_EQ(run.run({"w"}), 0);
    const auto& shots = run.snapshots();
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_TRUE(holds(shots[0], "Ekran")) << shots[0];
    EXPECT_TRUE(holds(shots[1], "1 Zestawienie obrotów wg magazynów i rodz. dok.")) << shots[1];
    EXPECT_TRUE(holds(shots[1], "8 PZ/PW - dostawy nierozchodowane"));
    EXPECT_TRUE(holds(shots[2], "1 Obroty sumaryczne magazynów wart.")) << shots[2];
    EXPECT_TRUE(holds(shots[3], "Nr dok. od")) << shots[3];
    EXPECT_TRUE(holds(shots[3], "Maska na Indeks ????????????????????")) << shots[3];
    EXPECT_TRUE(holds(shots[3], "Waluta:[")) << shots[3];
    EXPECT_TRUE(holds(shots[3], "Warunki zestawienia")) << shots[3];
    EXPECT_TRUE(holds(shots[4], c.title)) << shots[4];
    EXPECT_TRUE(holds(shots[4], "Waluta: ")) << shots[4];
    EXPECT_TRUE(holds(shots[4], "Ogółem:")) << shots[4];
  }
}

// "2 Wydruki z obrotów" on the screen: the report menu.
void openReportMenu(ProgramRun& run, const Installation& installation) {
  run.login("ADMIN", installation.password("ADMIN"));
  run.type("2");
  run.key(Enter);
  run.key(Enter);  // no printers installed
  run.key(Enter);  // "Ekran"
}

// The filter form of a report chosen by its menu item and sub-item (each
// typed and confirmed; an empty one confirms a message), left with Esc;
// its snapshot.
std::string filterForm(const std::vector<const char*>& choices,
                       const std::function<void(const Installation&)>& setUp = {}) {
  Installation installation;
  if (setUp) setUp(installation);
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  openReportMenu(run, installation);
  for (const char* choice : choices) {
    run.type(choice);
    run.key(Enter);
  }
  run.key(kSnapshot);
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0) << run.screenText();
  return run.snapshots().empty() ? std::string() : run.snapshots().front();
}

TEST(DocumentReport, EachReportsFilterFormShowsItsOwnFields) {
  const struct {
    std::vector<const char*> choices;  // a sales report confirms the WZ message
    std::vector<const char*> shown, hidden;
  } cases[] = {
      {{"7", "", "2"}, {"z rabatem [X]", "Kolejność:", "wg indeksów", "wg PKWiU", "Jedn. miary"}, {"Zespół:"}},
      {{"7", "", "3"}, {"Zespół:", "wg kontrahentów", "Odbiorca od"}, {"wg PKWiU"}},
      {{"B", "1"}, {"Wartość pozycji", "dokumenty PW"}, {"Rodz.dokumentu"}},
      {{"9", "1"}, {"Nazwa [ ]", "Bez:", "Maska na Nr Zlec", "Nr zlec od"}, {"Maska na Indeks"}},
      {{"C"}, {"Ostatnia:"}, {"Ważny od"}},
  };
  for (const auto& c : cases) {
    const std::string form = filterForm(c.choices);
    for (const char* text : c.shown) EXPECT_TRUE(holds(form, text)) << text << "\n" << form;
    for (const char* text : c.hidden) EXPECT_FALSE(holds(form, text)) << text << "\n" << form;
  }
}

// With three units of measure kept, 22 asks the unit of its quantities on
// the row of the unit typed, 23 (which takes no unit) on a row of its own.
TEST(DocumentReport, TheUnitOfTheQuantitiesStandsBesideTheUnitTyped) {
  const auto threeUnits = [](const Installation& installation) {
    setDataSetParameter(installation.root(), "kcmem.mem", "MKC_JM", xbase::Value("T"));
  };
  const auto rowHolding = [](const std::string& form, const std::string& text) {
    std::istringstream rows(form);
    for (std::string row; std::getline(rows, row);)
      if (holds(row, text)) return row;
    return std::string();
  };
  const std::string by22 = filterForm({"2", "2"}, threeUnits);
  EXPECT_TRUE(holds(rowHolding(by22, "Jedn. miary"), "Wg JM:[Pierwszej")) << by22;
  const std::string by23 = filterForm({"2", "3"}, threeUnits);
  EXPECT_FALSE(holds(by23, "Jedn. miary")) << by23;
  EXPECT_TRUE(holds(by23, "Wg JM:[Pierwszej")) << by23;
}

// The filter form is framed from row 4, between columns 8 and 65, and its
// tallest (report 73's, with its ordering on two rows) stays whole inside
// the screen.
TEST(DocumentReport, TheFilterFormIsFramedFromRowFourBetweenColumnsEightAndSixtyFive) {
  // the screen's rows as characters, one a column
  const auto cells = [](const std::string& form) {
    std::vector<std::u32string> rows;
    std::istringstream lines(form);
    for (std::string line; std::getline(lines, line);) {
      std::u32string row;
      for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if ((byte & 0xC0) == 0x80) continue;
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < line.size(); ++k) point = point << 6 | (line[i + k] & 0x3F);
        row += point;
      }
      row.resize(80, U' ');
      rows.push_back(row);
    }
    return rows;
  };
  for (const std::vector<const char*>& choices : {std::vector<const char*>{"1", "1"}, {"7", "", "3"}}) {
    const std::string form = filterForm(choices);
    const std::vector<std::u32string> rows = cells(form);
    ASSERT_EQ(rows.size(), 25u) << form;
    EXPECT_EQ(rows[4][8], U'\u2554') << form;   // the top left corner
    EXPECT_EQ(rows[4][65], U'\u2557') << form;  // the top right corner
    EXPECT_NE(rows[3][8], U'\u2554') << form;
    const auto bottom = std::find_if(rows.begin() + 5, rows.end(), [](const std::u32string& row) { return row[8] == U'\u255a'; });
    ASSERT_NE(bottom, rows.end()) << "the form ends inside the screen\n" << form;
    EXPECT_EQ((*bottom)[65], U'\u255d') << form;
  }
}

// A contractor wider than its 15 columns scrolls in them, and one typed in
// "od" is not copied into an empty "do".
TEST(DocumentReport, AContractorScrolledInItsColumnsIsNotCopiedIntoAnEmptyDo) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  openReportMenu(run, installation);
  for (const char* choice : {"1", "1"}) {
    run.type(choice);
    run.key(Enter);
  }
  for (int i = 0; i < 20; ++i) run.key(Enter);  // to "Klient od"
  run.type("kowalski");
  run.key(Enter);
  run.key(kSnapshot);
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u);
  const std::string& form = run.snapshots()[0];
  std::istringstream rows(form);
  std::string contractors;
  for (std::string row; std::getline(rows, row) && contractors.empty();)
    if (holds(row, "Klient od")) contractors = row;
  EXPECT_TRUE(holds(contractors, "Klient odKOWALSKI")) << form;
  EXPECT_EQ(contractors.find("KOWALSKI"), contractors.rfind("KOWALSKI")) << form;
}

// Report C starts from the customers not buying for the last 90 days.
TEST(DocumentReport, TheLastDateOfReportCStartsNinetyDaysAgo) {
  const xbase::Date start = xbase::today().plusDays(-90);
  char shown[32];
  std::snprintf(shown, sizeof shown, "Ostatnia:%04d.%02d.%02d", start.year(), start.month(), start.day());
  const std::string form = filterForm({"C"});
  EXPECT_TRUE(holds(form, shown)) << shown << "\n" << form;
}

// Item 7 asks for WZ documents before its sub-menu: Esc at the message goes
// back to the report menu, confirming it shows the sub-menu and the form
// then stands on WZ.
TEST(DocumentReport, EscAtTheWzMessageOfTheSalesReportsGoesBackToTheReportMenu) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  openReportMenu(run, installation);
  run.type("7");  // the sales reports
  run.key(Enter);
  run.key(kSnapshot);  // "Zestawienie tylko dla dokumentów WZ", no sub-menu yet
  run.key(Esc);
  run.key(kSnapshot);  // the report menu again
  run.type("7");
  run.key(Enter);
  run.key(Enter);      // confirmed
  run.key(kSnapshot);  // the sub-menu
  run.type("1");       // by document
  run.key(Enter);
  run.key(kSnapshot);  // the filter form
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0) << run.screenText();
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(holds(shots[0], "Zestawienie tylko dla dokumentów WZ")) << shots[0];
  EXPECT_FALSE(holds(shots[0], "Wg dokumentów")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "1 Zestawienie obrotów wg magazynów i rodz. dok.")) << shots[1];
  EXPECT_FALSE(holds(shots[1], "tylko dla")) << shots[1];
  EXPECT_FALSE(holds(shots[1], "Wg dokumentów")) << shots[1];
  EXPECT_FALSE(holds(shots[1], "Nr dok. od")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "1 Wg dokumentów")) << shots[2];
  EXPECT_TRUE(holds(shots[2], "7 Wg wystawcy faktury")) << shots[2];
  EXPECT_FALSE(holds(shots[2], "tylko dla")) << shots[2];
  EXPECT_TRUE(holds(shots[3], "Rodz.dokumentu WZ -")) << shots[3];
}

TEST(DocumentReport, AKindNotOfferedOpensTheListOfKindsAndTheChoiceSetsItsSign) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  openReportMenu(run, installation);
  for (const char* choice : {"1", "1"}) {
    run.type(choice);
    run.key(Enter);
  }
  for (int i = 0; i < 8; ++i) run.key(Enter);  // to the kind
  run.type("XX");
  run.key(Enter);
  run.key(kSnapshot);  // the list of kinds
  run.key(console::key::Down);
  run.key(Enter);         // the first kind
  run.key(kSnapshot);  // the form
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0) << run.screenText();
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "Rodz.dok.")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Wszystkie dokumenty")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Rodz.dokumentu PZ +")) << shots[1];
}

// Whether the texts stand on the line in their order.
bool inOrder(const std::string& line, const std::vector<const char*>& texts) {
  std::size_t at = 0;
  for (const std::string_view text : texts) {
    at = line.find(text, at);
    if (at == std::string::npos) return false;
    at += text.size();
  }
  return true;
}

// A working WZ of warehouse 1 on invoice "FV/1", issued by the
// administrator in the invoicing module: one position of the kind of sale
// "H", sold at 15 what cost 10.
void addInvoicedIssue(const Installation& installation) {
  inDataSet(installation.root(), [] {
    testing::makeInvoiceTable();
    testing::appendRecord(testing::kInvoicesTable, reports::InvoiceRecord{"FV/1", " 0"});
    const documents::SetTables working = documents::tablesOf(documents::DocumentSet::Working);
    documents::DocumentHeader header;
    header.key = documents::DocumentKey{"M", "  1", "WZ", "-", "26/0000999", "", ""};
    header.date = xbase::today();
    header.invoice = "FV/1";
    testing::appendRecord(working.headers, header);
    documents::DocumentPosition position;
    position.key = header.key;
    position.position = documents::positionNumber(1);
    position.date = header.date;
    position.index = "000001";
    position.quantity = 2;
    position.price = 5;
    position.salePrice = 7.5;
    position.technicalCode = "H";
    testing::appendRecord(working.positions, position);
  });
}

// The numbers standing alone on a screen row, the frame's included (a
// decimal comma, dots between thousands), the last `count` of them; fewer
// when the row holds fewer.
std::vector<double> lastAmounts(const std::string& row, std::size_t count) {
  static const std::regex amount(R"((?:^|[ │└─])(-?[0-9][0-9.]*)(?:,([0-9]+))?(?=[ │┘─]|$))");
  std::vector<double> amounts;
  for (auto it = std::sregex_iterator(row.begin(), row.end(), amount); it != std::sregex_iterator(); ++it) {
    std::string whole = (*it)[1].str();
    std::erase(whole, '.');
    amounts.push_back(std::stod(whole + "." + ((*it)[2].matched ? (*it)[2].str() : "0")));
  }
  if (amounts.size() > count) amounts.erase(amounts.begin(), amounts.end() - static_cast<long>(count));
  return amounts;
}

// The previews of the tabular reports, with the demo's pictures and with
// the widest the parameter pages take, fit their frame: the text columns
// are cut to the room the numbers leave, so every column keeps its title
// (rows 4 on, the records starting under them) and a row its last cell,
// the frame stands whole and nothing is drawn past the screen's edge. A
// record of two rows shows its product on the first and its figures on
// the second; the bottom totals are the sums of the records' amounts.
TEST(DocumentReport, TheTabularPreviewsFitTheirFrameByCuttingTheirTextColumns) {
  const std::vector<xbase::MemVariable> widest{{"MEMIL", xbase::Value("99999999999.999")},
                                               {"MEMWARN", xbase::Value("999999999999.99")},
                                               {"MEMGRN", xbase::Value("999999999999.99")}};
  const char* markUp = R"( 50,00)";  // (15 - 10) / 10 x 100
  const char* amount = R"([0-9],[0-9]{2})";
  // warehouse 1 and the first index, its unit and its name
  const char* firstProduct = R"(  1  000001 +\S+ +\S.*\S +│)";
  const struct {
    ToChooser way;
    std::vector<const char*> choices;  // from the report menu; an empty one confirms a message
    bool widest;
    const char* title;
    std::vector<std::vector<const char*>> titles;  // in order on the rows from 4
    const char* lastCell;                          // what a row ends with
    std::vector<const char*> firstRecord;  // its rows from the first under the titles, each's start
    std::size_t summed;  // so many amounts closing the rows and their bottom totals (0: none); the
                         // records all on one screen, a record's amounts on its last row
  } cases[] = {
      {workingRegisterOf("1"), {"7", "", "6"}, false, "Raport sprzedaży z dok.WZ wg rodzaju sprzedaży",
       {{"R.S", "Nr faktury", "zakupu", "sprzedaży", "brutto", " %marży", " narzutu"}}, markUp, {}, 0},
      {workingRegisterOf("1"), {"7", "", "6"}, true, "Raport sprzedaży z dok.WZ wg rodzaju sprzedaży",
       {{"R.S", "Nr fak", "zakupu", "sprzedaży", "brutto", " %marży", " narzutu"}}, markUp, {}, 0},
      {workingRegisterOf("1"), {"7", "", "7"}, false, "Raport sprzedaży z dok.WZ wg wystawiającego fakturę",
       {{"Wystawił", "zakupu", "sprzedaży", "brutto", " %marży", " narzutu"}}, markUp, {}, 0},
      {workingRegisterOf("1"), {"7", "", "7"}, true, "Raport sprzedaży z dok.WZ wg wystawiającego fakturę",
       {{"Wystawił", "zakupu", "sprzedaży", "brutto", " %marży", " narzutu"}}, markUp, {}, 0},
      {kReportMenu, {"5", "2"}, false, "Obroty zewnętrzne wg kontrahentów i indeksów",
       {{"Indeks", "Nazwa", "Przychód", "Rozchód"}, {"Ilość", "Wartość", "Ilość", "Wartość"}}, amount, {}, 0},
      {kReportMenu, {"2", "2"}, false, "Przeglądanie obrotów Mag. - Sumy indeks",
       {{"Mag.", "Indeks", "J.m.", "Nazwa"}, {"Cena", "Przychód", "Rozchód"},
        {"Ilość", "Wartość", "Ilość", "Wartość"}},
       amount, {firstProduct, R"( +[0-9]+,[0-9]{2} )"}, 4},
      {kReportMenu, {"2", "3"}, false, "Przeglądanie obrotów Mag. - Sumy dat",
       {{"Mag.", "Indeks", "J.m.", "Nazwa"}, {"Cena", "Data", "Przychód", "Rozchód"},
        {"Ilość", "Wartość", "Ilość", "Wartość"}},
       amount, {firstProduct, R"( +[0-9]+,[0-9]{2} [0-9]{2}\.[0-9]{2}\.[0-9]{2} )"}, 4},
      {kReportMenu, {"2", "4"}, true, "Przeglądanie obrotów Mag.  - pełne",
       {{"Indeks", "Cena", "Data dok", "Dok", "Nr dok", "Przychód", "Rozchód"}}, amount, {}, 0},
      {kReportMenu, {"3", "2"}, true, "Przeglądanie obrotów - wg Indeksów",
       {{"Indeks", "Mag.", "Przychód", "Rozchód"}, {"Ilość", "Wartość", "Ilość", "Wartość"}}, amount, {}, 0},
      {kReportMenu, {"3", "2"}, false, "Przeglądanie obrotów - wg Indeksów",
       {{"Indeks", "Mag.", "Przychód", "Rozchód"}, {"Ilość", "Wartość", "Ilość", "Wartość"}}, amount, {}, 4},
      {kReportMenu, {"9", "3"}, true, "Obroty wg zleceń",
       {{"Indeks", "Przychód", "Rozchód"}, {"Ilość", "Wartość", "Ilość", "Wartość"}}, amount, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.title) + (c.widest ? " (widest pictures)" : ""));
    // a few records, all on one screen, where the totals are summed
    Installation installation(c.summed > 0 ? warehouse::DemoDataSize{.products = 3, .positions = 12, .warehouses = 1}
                                           : warehouse::DemoDataSize{.products = 10, .positions = 40, .warehouses = 2});
    installation.allowPrinting("ADMIN");  // as the demo's administrator may
    if (c.widest) setModuleParameters(widest);
    addInvoicedIssue(installation);
    const testing::SettingsDirScope settings(installation.root() + "/registry");
    ProgramRun run(installation);
    std::vector<std::string> lost;
    run.onDrawnPastEdges([&](const console::Rect&, const std::string& text) { lost.push_back(text); });
    run.login("ADMIN", installation.password("ADMIN"));
    for (const char* step : c.way.steps) {
      run.type(step);
      run.key(Enter);
    }
    run.key(Enter);  // no printers installed
    run.key(Enter);  // "Ekran"
    for (const char* choice : c.choices) {
      run.type(choice);
      run.key(Enter);
    }
    run.key(PgDn);       // the filter form confirmed
    run.key(kSnapshot);  // the preview
    for (int i = 0; i <= c.way.windows; ++i) run.key(Esc);  // the preview, then the chooser ... the main menu
    run.key(Enter);
    EXPECT_EQ(run.run(c.way.arguments), 0) << run.screenText();
    EXPECT_TRUE(lost.empty()) << lost.front();
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    const std::string& preview = run.snapshots()[0];
    EXPECT_TRUE(holds(preview, c.title)) << preview;
    const std::vector<std::string> rows = screenRows(preview);
    ASSERT_GT(rows.size(), 23u) << preview;
    for (std::size_t i = 0; i < c.titles.size(); ++i) EXPECT_TRUE(inOrder(rows[4 + i], c.titles[i])) << preview;
    const std::size_t firstRow = 4 + c.titles.size();
    for (std::size_t i = 0; i < c.firstRecord.size(); ++i)
      EXPECT_TRUE(std::regex_search(rows[firstRow + i], std::regex(std::string("^│") + c.firstRecord[i]))) << preview;
    if (c.summed > 0) {
      const std::size_t recordRows = std::max<std::size_t>(1, c.firstRecord.size());
      std::vector<double> sums(c.summed, 0);
      std::size_t records = 0;
      for (std::size_t row = firstRow + recordRows - 1; row < 23; row += recordRows) {
        const std::vector<double> amounts = lastAmounts(rows[row], c.summed);
        if (amounts.size() < c.summed) break;  // below the last record
        ++records;
        for (std::size_t i = 0; i < c.summed; ++i) sums[i] += amounts[i];
      }
      EXPECT_GT(records, 1u) << preview;
      EXPECT_EQ(preview.find("»"), std::string::npos) << "records below the screen\n" << preview;
      const std::vector<double> totals = lastAmounts(rows[23], c.summed);
      EXPECT_EQ(totals.size(), c.summed) << preview;
      for (std::size_t i = 0; i < totals.size(); ++i) EXPECT_NEAR(totals[i], sums[i], 0.005) << i << "\n" << preview;
    }
    const std::vector<FoundBox> boxes = boxesOn(screenGrid(preview));
    const auto frame = std::find_if(boxes.begin(), boxes.end(), [](const FoundBox& found) {
      return found.box.top <= 4 && found.box.bottom >= 23 && found.box.left == 0 && found.box.right == 79;
    });
    ASSERT_NE(frame, boxes.end()) << preview;
    EXPECT_TRUE(frame->whole) << preview;
    const std::regex rowEnd(std::string(c.lastCell) + R"( *│$)");
    EXPECT_TRUE(std::any_of(rows.begin() + 4 + static_cast<long>(c.titles.size()), rows.begin() + 23,
                            [&](const std::string& row) { return std::regex_search(row, rowEnd); }))
        << preview;
  }
}

// The sub-menus stand inside the screen (the widest, of item 1 on the
// screen, moves left to fit) and leave nothing behind when closed; report
// 31 asks its group length in a one-line choice whose title shows whole,
// and Esc there goes back to its sub-menu.
TEST(DocumentReport, SubMenusStandInsideTheScreenAndTheGroupLengthGoesBackToTheSubMenu) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  std::vector<std::string> lost;
  run.onDrawnPastEdges([&](const console::Rect&, const std::string& text) { lost.push_back(text); });
  openReportMenu(run, installation);
  run.type("1");
  run.key(Enter);
  run.key(kSnapshot);  // the sub-menu of item 1
  run.key(Esc);
  run.type("5");
  run.key(Enter);
  run.key(kSnapshot);  // the sub-menu of item 5, lower and shorter
  run.key(Esc);
  run.type("3");
  run.key(Enter);
  run.type("1");
  run.key(Enter);
  run.key(kSnapshot);  // the group length of report 31
  run.key(Esc);
  run.key(kSnapshot);  // its sub-menu again
  run.key(Esc);
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0) << run.screenText();
  EXPECT_TRUE(lost.empty()) << lost.front();
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 4u) << run.screenText();
  EXPECT_TRUE(holds(shots[0], "3 Pełna analityka obrotowa wg magazynów i dokumentów il./wart.")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "1 Wg dokumentów (wartościowe)")) << shots[1];
  EXPECT_FALSE(holds(shots[1], "Pełna analityka")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "Po ilu znakach tworzyć")) << shots[2];
  EXPECT_TRUE(holds(shots[2], "grupę:")) << shots[2];
  EXPECT_TRUE(holds(shots[2], "Całe pole")) << shots[2];
  EXPECT_TRUE(holds(shots[3], "1 Obroty sumaryczne wg grup indeksów")) << shots[3];
  EXPECT_FALSE(holds(shots[3], "Po ilu")) << shots[3];
}

TEST(DocumentReport, ARunOverTheTableLeftByTheSameConditionsAsksWhetherToComputeAgain) {
  // With work tables kept ("N") the first run leaves its table, the second
  // remembers its conditions and the third asks; either answer computes the
  // report afresh. Erased tables ("T") leave nothing to ask about.
  const struct {
    const char* erased;
    bool asks;
    bool again;
  } cases[] = {{"N", true, true}, {"N", true, false}, {"T", false, false}};
  for (const auto& c : cases) {
    Installation installation;
    setModuleParameters({{"MEMWYDR", xbase::Value(c.erased)}});
    const testing::SettingsDirScope settings(installation.root() + "/registry");
    ProgramRun run(installation);
    openReportMenu(run, installation);
    for (int time = 0; time < 3; ++time) {
      if (time > 0) run.key(Enter);  // "Ekran" in the output chooser again
      run.type("1");
      run.key(Enter);
      run.type("1");  // the sums per warehouse
      run.key(Enter);
      run.key(PgDn);  // the filter form confirmed
      if (time == 2 && c.asks) {
        run.key(kSnapshot);  // the question
        if (!c.again) run.key(console::key::Right);
        run.key(Enter);
      }
      run.key(kSnapshot);  // the preview
      run.key(Esc);        // back in the output chooser
    }
    run.key(Esc);
    run.key(Esc);
    run.key(Enter);
    EXPECT_EQ(run.run({"w"}), 0) << run.screenText();
    const auto& shots = run.snapshots();
    ASSERT_EQ(shots.size(), c.asks ? 4u : 3u) << run.screenText();
    for (std::size_t i = 0; i < shots.size(); ++i) {
      const std::string& shot = shots[i];
      if (i == 2 && c.asks) {
        EXPECT_TRUE(holds(shot, "To zestawienie było już dla takich warunków")) << shot;
        EXPECT_TRUE(holds(shot, "Naliczyć od nowa?")) << shot;
        continue;
      }
      EXPECT_FALSE(holds(shot, "Naliczyć od nowa?")) << shot;
      EXPECT_TRUE(holds(shot, "Przeglądanie obrotów - Sumy na Magazyn")) << shot;
      EXPECT_TRUE(holds(shot, "Ogółem:")) << shot;
    }
  }
}

}  // namespace
}  // namespace gm::e2e
