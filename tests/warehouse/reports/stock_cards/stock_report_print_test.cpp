// The stock-card reports run over real card tables and printed into a print
// file: the lines, the warehouse totals and the grand totals checked against
// the cards.
#include "stock_report_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace gm::reports::stock_cards {
namespace {

// The expected totals follow from the fixture's cards: A1 holds 10 worth 25.00 in warehouse 1, and
// warehouse 2 holds 7 worth 22.00. The grand total is therefore 17.000 and 47.00, and a change to
// the fixture's cards moves the figures in many tests here.
TEST_F(StockReportPrint, StockPerIndexTotalsEachWarehouseAndTheWhole) {
  // The arguments are the card table, the key of the report in the menu and its variant. "KM",
  // "1", "3" is the same report that the menu test below reaches with Enter and two Downs.
  const std::vector<std::string> lines = print("KM", "1", "3");
  // the zero stock of B2 in warehouse 1 is left out
  ASSERT_EQ(containing(lines, "B2").size(), 1u);
  // The warehouse number is three characters wide and padded on the left, so the label has one
  // blank of its own and two from the number "  1". Searching with a single blank would find
  // nothing.
  const std::vector<std::string> first = containing(lines, "Razem magazyn   1:");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NE(first[0].find("25.00"), std::string::npos) << first[0];
  const std::vector<std::string> second = containing(lines, "Razem magazyn   2:");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second[0].find("22.00"), std::string::npos) << second[0];
  const std::vector<std::string> total = containing(lines, "OGÓŁEM:");
  ASSERT_EQ(total.size(), 1u);
  EXPECT_NE(total[0].find("47.00"), std::string::npos) << total[0];
  EXPECT_NE(total[0].find("17.000"), std::string::npos) << total[0];
  // The second page is the one that warehouse 2 starts.
  EXPECT_EQ(containing(lines, "Str. 2").size(), 1u) << "a page per warehouse";
  EXPECT_NE(containing(lines, "A1")[0].find("23,0"), std::string::npos) << "the VAT rate";
}

// The product file has one line for a product, whatever the number of its warehouse cards, so the
// single B2 line has to carry the sum of the reservations.
TEST_F(StockReportPrint, ReservationsOnTheProductFileSumItsWarehouseCards) {
  const std::vector<std::string> lines = print("KC", "8", "1");
  const std::vector<std::string> b2 = containing(lines, "B2");
  ASSERT_EQ(b2.size(), 1u);
  // reserved 5 of a stock of 3: nothing free, 2 missing
  EXPECT_NE(b2[0].find("5.000"), std::string::npos) << b2[0];
  // The missing quantity is the reservation less the stock, 5 - 3 = 2.
  EXPECT_NE(b2[0].find("2.000"), std::string::npos) << b2[0];
  EXPECT_EQ(containing(lines, "Stan akt.#0").size(), 1u);
}

TEST_F(StockReportPrint, MinimumOnlyListsCardsBelowIt) {
  set.parameter("A_LIMIT", Value(0));
  const std::vector<std::string> lines = print("KM", "3", "5");
  // A1 has a card in each of the two warehouses, as the two A1 lines of the currency test show.
  // One line here means that one of the two cards was held back.
  ASSERT_EQ(containing(lines, "A1").size(), 1u);
  EXPECT_TRUE(containing(lines, "B2").empty());
  EXPECT_EQ(containing(lines, "Razem magazyn   2:").size(), 1u);
}

// The report call runs the whole dialogue before it returns, so the keys must be queued before it.
// Each kSnapshot in the queue saves the screen as it stands when that code is reached, and the
// order of the codes decides which index in screens belongs to which step.
TEST_F(StockReportPrint, FromTheMenuToTheScreenAndNothingLeftBehind) {
  namespace key = console::key;
  recordScreens();
  set.parameter("MEMKM", Value("T")).parameter("MEMWYDR", Value("T")).parameter("WYBOR", Value("W"));
  set.parameter("MEMPODSUME", Value("T")).parameter("MEMWAR", Value("99999999.99"));
  // the screen; report 1, its third variant; warehouse 2 in the form (the
  // summary on by default); the preview
  keys({key::Enter, kSnapshot, key::Enter, key::Down, key::Down, kSnapshot, key::Enter, kSnapshot});
  // The number is typed with its leading blanks, since the warehouse field is three characters
  // wide. It has to be queued between the form's snapshot and PgDn, or it would land in another
  // step.
  static_cast<console::HeadlessBackend&>(console.backend()).pushText("  2");
  keys({key::PgDn, kSnapshot, key::Esc});
  xbase::functions().call("WYDKART", xbase::ValueList{Value("KM")});
  // The count is asserted before the indexing below. A key too many or too few in the dialogue
  // shows up here rather than as a puzzling text mismatch.
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_NE(screens[0].find("1 Stan na kartotekach"), std::string::npos) << screens[0];
  // The depreciation report exists for printing, where a later test runs it as report F, but the
  // menu for the screen must not offer it.
  EXPECT_EQ(screens[0].find("F Deprecjacja magazynu"), std::string::npos) << "not on the screen";
  EXPECT_NE(screens[1].find("3 Stany dla poszczególnych indeksów w magazynach-il./wart."), std::string::npos)
      << screens[1];
  EXPECT_NE(screens[2].find("Mag.       od"), std::string::npos) << screens[2];
  EXPECT_NE(screens[3].find("Stany dla indeksów"), std::string::npos) << screens[3];
  EXPECT_NE(screens[3].find("Nakretka"), std::string::npos) << screens[3];
  // 10.000 is the stock of A1 in warehouse 1, so finding it would mean that the warehouse typed in
  // the form was ignored.
  EXPECT_EQ(screens[3].find("10.000"), std::string::npos) << "warehouse 1 is not chosen";
  EXPECT_NE(screens[3].find("Wartość ogółem 22.00"), std::string::npos) << screens[3];
  // The report's values live in memvars shared by the whole context. One left behind would be seen
  // by whatever runs next in the same session.
  EXPECT_TRUE(xbase::context().memvars.find("WZEST") == nullptr) << "the report's values are released";
  EXPECT_TRUE(testing::readFile(set.root() + "/FEROB13_0.DBF").empty()) << "the work table is erased";
}

// Kept for the next run (MEMWYDR "N"), the work table of the user numbered
// " 0" is named with the number and no blank.
TEST_F(StockReportPrint, TheWorkTableKeptForTheNextRunHasNoBlankInItsName) {
  namespace key = console::key;
  set.parameter("MEMKM", Value("T")).parameter("MEMWYDR", Value("N")).parameter("WYBOR", Value("W"));
  // The number has a leading blank on purpose: pasted as it is into the file name it would give a
  // name with a blank in it. The table expected below ends in "_0" all the same.
  session::UserSession::current().user.number = " 0";
  // the screen; report 1, its third variant; warehouse 2; the preview
  keys({key::Enter, key::Enter, key::Down, key::Down, key::Enter});
  static_cast<console::HeadlessBackend&>(console.backend()).pushText("  2");
  keys({key::PgDn, key::Esc, key::Esc});
  xbase::functions().call("WYDKART", xbase::ValueList{Value("KM")});
  EXPECT_FALSE(testing::readFile(set.root() + "/FEROB13_0.DBF").empty());
  // The whole directory is searched, not just the expected name, so a second table written under a
  // name with a blank fails the test as well.
  for (const auto& entry : std::filesystem::directory_iterator(set.root()))
    EXPECT_EQ(entry.path().filename().string().find(' '), std::string::npos) << entry.path();
}

// On the screen the report currency is named at row 3 except by the
// reserved stock, the stock at a month's end and the locations.
TEST_F(StockReportPrint, ThePreviewNamesTheCurrencyUnlessTheReportShowsNoMoneyOfItsOwn) {
  namespace key = console::key;
  // The card month is needed by the month-end report among the cases; the other parameters serve
  // the dialogue as in the tests above.
  set.parameter("MEMKM", Value("T")).parameter("WYBOR", Value("W")).parameter("MKCMC", Value("2605"));
  const struct {
    std::vector<int> choice;  // the report and its variant
    const char* title;
    bool currency;
  } cases[] = {
      {{'1', key::Enter, key::Down, key::Down, key::Enter}, "Stany dla indeksów", true},
      {{'9', key::Enter, key::Enter}, "Stany magazynowe na koniec m-ca:", false},
      {{'8', key::Enter}, "Stany zarezerwowane", false},
      {{'A', key::Enter}, "Lokalizacja towaru", false},
  };
  // Each case gets a console of its own, so keys that one dialogue did not use cannot leak into
  // the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.choice.front()));
    console::Console own(std::make_unique<console::HeadlessBackend>());
    // The scope makes the new console the current one for the report. It is declared after the
    // console and so ends before it, which keeps the current console from outliving its object.
    const console::ConsoleScope scope(own);
    auto& backend = static_cast<console::HeadlessBackend&>(own.backend());
    std::string title, row3;  // at the snapshot
    // The rows are copied while the report is still on the screen. Once the call has returned, the
    // Esc keys have closed the preview and there is nothing left to read.
    backend.onMarker([&] {
      title = own.screen().rowUtf8(0);
      row3 = own.screen().rowUtf8(3);
    });
    backend.push(key::Enter);  // the screen
    for (int code : c.choice) backend.push(code);
    backend.pushText("  2");  // the warehouse
    // The spare Escs close the preview and then whatever menus the case opened, since the depth
    // differs from report to report.
    for (int code : {key::PgDn, kSnapshot, key::Esc, key::Esc, key::Esc, key::Esc}) backend.push(code);
    xbase::functions().call("WYDKART", xbase::ValueList{Value("KM")});
    // The title is asserted first because three of the cases expect no currency. Without this
    // check a dialogue that never reached its preview would leave row 3 empty and those cases
    // would pass for nothing.
    ASSERT_NE(title.find(c.title), std::string::npos) << title;
    // Both directions are checked by comparing the two truth values: the currency must be there
    // when expected and must be missing when not.
    EXPECT_EQ(row3.find("Waluta: ") != std::string::npos, c.currency) << row3;
  }
}

// On the screen a card of the stock per index takes two rows, its figures
// then its warehouse and name, under heads naming the value's kind; eight
// cards a screen, from row 7 to row 22.
TEST_F(StockReportPrint, OnTheScreenTheStockPerIndexTakesTwoRowsACard) {
  // With A1 these eight make nine cards in warehouse 1, one more than a screen holds. B2 does not
  // count, as its stock there is zero.
  for (int n = 1; n <= 8; ++n) {
    const std::string index = "C" + std::to_string(n);
    product(index.c_str(), "Kolek " + std::to_string(n), "szt", "");
    card("  1", index.c_str(), n, 1, 0, 0);
  }
  // the screen column where a text ends on a row
  const auto endOf = [](const std::string& row, const std::string& text) {
    const std::string before = row.substr(0, row.find(text) + text.size());
    return std::count_if(before.begin(), before.end(), [](char c) { return (c & 0xC0) != 0x80; });
  };
  const std::vector<std::string> rows = preview("KM", "1", "3");
  const auto heads = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r.find("Indeks") != std::string::npos; });
  // Three rows of heads and eight cards of two rows each make 19 rows. Asserting that they are all
  // there keeps the fixed offsets used below inside the vector.
  ASSERT_LT(heads + 3 + 16, rows.end()) << ::testing::PrintToString(rows);
  EXPECT_EQ(words(heads[0]), (std::vector<std::string>{"Indeks", "Cena", "J.M.", "Ilość", "Wartość"}));
  EXPECT_EQ(words(heads[1]), std::vector<std::string>{"aktualna"});
  // Heads are compared by their last column because figures are set to the right; equal ends mean
  // that the second line of the head stands over the same figures.
  EXPECT_EQ(endOf(heads[1], "aktualna"), endOf(heads[0], "Wartość")) << "under the value's head";
  EXPECT_EQ(words(heads[2]), std::vector<std::string>{"Nazwa"});
  const auto first = heads + 3;
  // The three rows of heads therefore take rows 4 to 6.
  EXPECT_EQ(first - rows.begin(), 7) << "the first card on row 7";
  // The screen shows whole figures: the price of 2.50 appears as 3 and the value of 25.00 as 25,
  // where the printed report keeps the decimals.
  EXPECT_EQ(words(first[0]), (std::vector<std::string>{"A1", "3", "szt", "10", "25"}));
  EXPECT_EQ(words(first[1]), (std::vector<std::string>{"1", "Śruba"})) << "the card's warehouse first";
  // Comparing byte positions is enough here. Only blanks and the digit 1 stand before the name, so
  // bytes and columns agree up to that point.
  EXPECT_EQ(first[1].find("Śruba"), heads[2].find("Nazwa")) << "the name under its head";
  // A card starts at twice its position counted from 0. A1 is card 0 and C7 is card 7, so C7
  // starts at offset 14 and its name follows at offset 15.
  EXPECT_EQ(words(first[14]).front(), "C7");
  EXPECT_EQ(words(first[15]).at(1), "Kolek") << first[15];
  EXPECT_EQ(first + 15 - rows.begin(), 22) << "the eighth card's name on row 22";
  EXPECT_TRUE(containing(rows, "C8").empty()) << "the ninth card on the next screen";
  // the value's kind under its head, whole
  const std::pair<const char*, const char*> kinds[] = {
      {"K", "z końca m-ca"}, {"M", "początkowa m-ca"}, {"R", "początkowa roku"}, {"S", "do sprzedaży"}};
  // The parameter stays set between passes and each pass overwrites it, so the order of the kinds
  // does not matter. Every kind must give one second head line, ending in the same column as the
  // value's head.
  for (const auto& [kind, head] : kinds) {
    set.parameter("A_RODZST", Value(kind));
    const std::vector<std::string> shown = preview("KM", "1", "3");
    const std::vector<std::string> subHeads = containing(shown, head);
    ASSERT_EQ(subHeads.size(), 1u) << kind << ::testing::PrintToString(shown);
    EXPECT_EQ(endOf(subHeads[0], head), endOf(containing(shown, "Indeks").at(0), "Wartość")) << kind;
  }
}

// The option form of warehouse cards: below rights level 2 a warehouse
// must be given; an upper index below the lower one is refused.
TEST_F(StockReportPrint, TheFormAsksForAWarehouseBelowLevelTwoAndRefusesAReversedIndexRange) {
  namespace key = console::key;
  set.parameter("MEMKM", Value("T")).parameter("WYBOR", Value("W"));
  // A lower digit means more rights: '3' stands below level 2 and must name a warehouse, while '1'
  // may leave it empty. Each refusal is paired with a case that passes, so a form that refused
  // everything would fail too.
  const struct {
    char level;
    const char* warehouse;
    const char* lowerIndex;
    const char* upperIndex;
    const char* refusal;  // nullptr: none
  } cases[] = {
      {'3', "", "", "", "Wybierz magazyn"},
      {'1', "", "", "", nullptr},
      {'3', "  1", "B", "A", "Wielkość \"do\" mniejsza od wielkości \"od\""},
      {'3', "  1", "A", "B", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.level) + c.warehouse + c.lowerIndex + c.upperIndex);
    // The same level is put at all 25 positions, so the outcome does not depend on which position
    // the form consults.
    session::UserSession::current().user.levels = std::string(25, c.level);
    // The dialogs shown pile up across the cases. Without clearing them the refusal of the first
    // case would still be there when the second expects none.
    set.dialogs().shown.clear();
    console::Console own(std::make_unique<console::HeadlessBackend>());
    const console::ConsoleScope scope(own);
    auto& backend = static_cast<console::HeadlessBackend&>(own.backend());
    // This hides the fixture's function of the same name within the loop, because the keys must go
    // to the console made for this case.
    const auto keys = [&](std::initializer_list<int> codes) {
      for (int code : codes) backend.push(code);
    };
    // the screen, report 1, its third variant; then the warehouses, the
    // index range, and Esc out of the form and the menu
    keys({key::Enter, key::Enter, key::Down, key::Down, key::Enter});
    backend.pushText(c.warehouse);  // a whole warehouse number goes on to the next field
    // Typing nothing leaves the cursor in the field, so an empty warehouse needs an Enter of its
    // own. After "  1" the form has already moved on, and an extra Enter would shift all the later
    // input by one field.
    if (!*c.warehouse) keys({key::Enter});
    keys({key::Enter});
    backend.pushText(c.lowerIndex);
    keys({key::Enter});
    backend.pushText(c.upperIndex);
    // The Enter leaves the upper index, where the range can be judged. The Escs after it are more
    // than one path needs, because a refused form and an accepted one are left by different
    // routes.
    keys({key::Enter, key::Esc, key::Esc, key::Esc, key::Esc, key::Esc});
    xbase::functions().call("WYDKART", xbase::ValueList{Value("KM")});
    const auto& shown = set.dialogs().shown;
    // The dialogs keep their text in code page 852, so the expected message is converted before it
    // is looked up. The comparison is with the whole message, not a part of it.
    if (c.refusal) {
      EXPECT_NE(std::find(shown.begin(), shown.end(), codepage::pl852(c.refusal)), shown.end())
          << ::testing::PrintToString(shown);
    } else {
      // Where no refusal is expected, no message of any other kind may appear either.
      EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
    }
  }
}

// The option form asks its fields top to bottom in one order, each only on
// the reports that take it: the location replaces the unit on report A of
// the warehouse cards, report C takes no unit, the price kind is asked by
// the reports that price the cards by it.
TEST_F(StockReportPrint, TheOptionFormAsksItsFieldsInTheirOrder) {
  namespace key = console::key;
  set.parameter("MEMKM", Value("T")).parameter("WYBOR", Value("W"));
  // The labels are chosen so that one cannot be taken for another: "Nazwa" carries its trailing
  // blanks to keep it apart from "Nazwa zawiera", and "Indeks     od" keeps the form's spacing.
  const struct {
    const char* table;
    std::vector<int> choice;           // the output (a print file: its name as proposed), the report and its variant
    std::vector<const char*> inOrder;  // labels, top to bottom
    std::vector<const char*> absent;
  } cases[] = {
      {"KC",
       {key::Down, key::Down, key::Enter, key::Enter, '1', key::Enter, '2', key::Enter},
       {"Indeks     od", "Indeks zawiera", "Maska na Indeks", "Jedn.miary", "Nazwa          ", "Nazwa zawiera",
        "pusty Kod CN", "Rodzaj towaru", "Kolejność:", "Rodzaj ceny:", "Stan:", "Drukować stany zerowe",
        "Główny dostawca", "Nazwa towaru:"},
       {}},
      {"KM",
       {key::Enter, '9', key::Enter, key::Enter},
       {"Mag.       od", "Indeks     od", "Jedn.miary", "Kolejność:", "wybrany m-c:"},
       {"Drukować stany zerowe"}},
      {"KM", {key::Enter, 'A', key::Enter}, {"Maska na Indeks", "Lokalizacja", "Kolejność:"}, {"Jedn.miary"}},
      {"KM", {key::Enter, 'C', key::Enter}, {"Maska na Indeks", "Kolejność:"}, {"Jedn.miary"}},
      {"KC", {key::Enter, '5', key::Enter, key::Enter}, {"Rodzaj towaru", "Podsumowanie na ekranie"}, {"Rodzaj ceny:"}},
  };
  for (const auto& c : cases) {
    // The last label serves to name the case in a failure, so the list of ordered labels must not
    // be empty.
    SCOPED_TRACE(std::string(c.table) + " " + c.inOrder.back());
    console::Console own(std::make_unique<console::HeadlessBackend>());
    const console::ConsoleScope scope(own);
    auto& backend = static_cast<console::HeadlessBackend&>(own.backend());
    std::string form;
    backend.onMarker([&] {
      // The rows are joined into one text, which turns top-to-bottom order into a simple order of
      // positions. The newline keeps a label from matching across the end of one row and the start
      // of the next.
      for (int r = 0; r < console::Screen::kRows; ++r) form += own.screen().rowUtf8(r) + "\n";
    });
    for (int code : c.choice) backend.push(code);
    // The form is only looked at: after the snapshot the Escs leave it without accepting it, so no
    // report is run.
    for (int code : {kSnapshot, key::Esc, key::Esc, key::Esc, key::Esc}) backend.push(code);
    xbase::functions().call("WYDKART", xbase::ValueList{Value(c.table)});
    // Each search starts where the previous label was found. A label that stands higher on the
    // form than its predecessor is therefore not found, and the assertion fails even though the
    // label is on the screen.
    std::size_t at = 0;
    for (const char* label : c.inOrder) {
      at = form.find(label, at);
      ASSERT_NE(at, std::string::npos) << label << " after the labels before it\n" << form;
    }
    // Labels that must be missing are searched for from the top of the form, not from the last
    // position reached.
    for (const char* label : c.absent) EXPECT_EQ(form.find(label), std::string::npos) << label << "\n" << form;
  }
}

TEST_F(StockReportPrint, EscInTheReportMenuCancels) {
  recordScreens();
  set.parameter("WYBOR", Value("W"));
  // The first Enter chooses the screen as output and the Esc is pressed in the report menu. The
  // snapshot after it shows what the program went back to.
  keys({console::key::Enter, console::key::Esc, kSnapshot, console::key::Esc});
  xbase::functions().call("WYDKART", xbase::ValueList{Value("KC")});
  // A snapshot must have been taken, both for back() to be valid and to prove that the dialogue
  // went on after the Esc.
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back().find("Stany dla indeksów"), std::string::npos);
}

// The report lists cards by warehouse, so A1 can count as not issued in one warehouse and as
// issued in the other. That is why only one of its two cards is expected.
TEST_F(StockReportPrint, NoIssueSinceADayPerWarehouse) {
  set.parameter("E_DATA1", Value(xbase::Date::fromYmd(2026, 6, 1))).parameter("N_RUCH", Value(1));
  const std::vector<std::string> lines = print("KM", "2", "1");
  EXPECT_EQ(containing(lines, "Towary nie wykazujące rozchodu od dnia 01.06.2026").size(), 1u);
  const std::vector<std::string> a1 = containing(lines, "A1 ");
  ASSERT_EQ(a1.size(), 1u) << "warehouse 2 issued A1 after the day";
  // The line shows a date before the chosen day, written with a two-digit year, whereas the
  // heading above writes the year in full.
  EXPECT_NE(a1[0].find("01.05.26"), std::string::npos) << a1[0];
  ASSERT_EQ(containing(lines, "B2 ").size(), 1u) << "never issued; the zero stock is left out";
  const std::vector<std::string> total = containing(lines, "OGÓŁEM:");
  ASSERT_EQ(total.size(), 1u);
  // The card of A1 in warehouse 2 holds 4 worth 10.00 and is left out. What remains is 17 - 4 = 13
  // and 47.00 - 10.00 = 37.00, that is 10 of A1 and 3 of B2.
  EXPECT_NE(total[0].find("13.000"), std::string::npos) << total[0];
  EXPECT_NE(total[0].find("37.00"), std::string::npos) << total[0];
  EXPECT_EQ(containing(lines, "Razem magazyn   1:").size(), 1u);
}

TEST_F(StockReportPrint, StockPerWarehouse) {
  const std::vector<std::string> perWarehouse = print("KM", "1", "2");
  EXPECT_EQ(containing(perWarehouse, "Stany sumaryczne magazynów").size(), 1u);
  // In this variant a warehouse is a single line that starts with its number, so the padded number
  // with a blank after it is enough to find it.
  const std::vector<std::string> second = containing(perWarehouse, "  2 ");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second[0].find("7.000"), std::string::npos) << second[0];
  EXPECT_NE(second[0].find("22.00"), std::string::npos) << second[0];
  EXPECT_NE(containing(perWarehouse, "OGÓŁEM:").at(0).find("47.00"), std::string::npos);
}

TEST_F(StockReportPrint, StockTotalOfTheWarehouseCards) {
  const std::vector<std::string> whole = print("KM", "1", "1");
  const std::vector<std::string> value = containing(whole, "Wartość aktualna ogółem: ");
  ASSERT_EQ(value.size(), 1u);
  EXPECT_NE(value[0].find("47.00"), std::string::npos) << value[0];
  const std::vector<std::string> quantity = containing(whole, "Stan ogółem: ");
  ASSERT_EQ(quantity.size(), 1u);
  EXPECT_NE(quantity[0].find("17.000"), std::string::npos) << quantity[0];
  // Columns are counted as UTF-8 characters. The two lines differ in their number of Polish
  // letters, so comparing their sizes in bytes would fail even with the figures properly aligned.
  const auto columns = [](const std::string& utf8) {
    return std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  EXPECT_EQ(columns(quantity[0]), columns(value[0])) << "the quantity ends under the value";
  EXPECT_EQ(containing(whole, "KONIEC ZESTAWIENIA").size(), 1u);
}

TEST_F(StockReportPrint, PriceListTakesTheNetOfAGrossLevel) {
  // The fourth price is the retail one, the field that CENAW names below. It is gross: at 23 %
  // VAT, 123.00 / 1.23 gives a net of 100.00, and the line must show both.
  pricedProduct("C3", {0, 0, 0, 123, 0}, "");
  set.stockCard([] {
    cards::StockCard c;
    c.warehouse = "  1";
    c.index = "C3";
    c.stock = 1;
    return c;
  }());
  // The three settings belong together: the price field to use, the mark that level 4 is kept
  // gross, and the name of level 4 that the heading prints.
  set.parameter("CENAW", Value("KC->cenad")).parameter("MKCPOBC4", Value("T")).parameter("MKCCENA4", Value("Detal"));
  const std::vector<std::string> lines = print("KC", "6", "1");
  EXPECT_EQ(containing(lines, "Cennik -cena: Detal").size(), 1u);
  const std::vector<std::string> c3 = containing(lines, "C3 ");
  ASSERT_EQ(c3.size(), 1u);
  EXPECT_NE(c3[0].find("100.00"), std::string::npos) << c3[0];
  EXPECT_NE(c3[0].find("123.00"), std::string::npos) << c3[0];
}

TEST_F(StockReportPrint, MarginsAboveTheThresholdOnly) {
  // The purchase price is 80, the wholesale price 90 and the retail price 100. Margins are taken
  // on the selling price: (100 - 80) / 100 = 20,00 % for retail and (90 - 80) / 90 = 11,11 % for
  // wholesale.
  pricedProduct("C3", {80, 0, 90, 100, 0}, "10.11.12");
  // Here both selling prices are 100 against a purchase price of 95, so both margins are 5 % and
  // stay under the threshold of 15.
  pricedProduct("D4", {95, 0, 100, 100, 0}, "");
  set.parameter("NMARZA", Value(15.0)).parameter("A_STAN0", Value("T"));
  set.parameter("MKCCENA1", Value("Zakup")).parameter("MKCCENA3", Value("Hurt")).parameter("MKCCENA4", Value("Detal"));
  const std::vector<std::string> lines = print("KC", "A", "1");
  EXPECT_EQ(containing(lines, "Ceny i marże Detal i Hurt").size(), 1u);
  EXPECT_EQ(containing(lines, "Marża większa od  15,00").size(), 1u);
  const std::vector<std::string> c3 = containing(lines, "C3 ");
  ASSERT_EQ(c3.size(), 1u);
  EXPECT_NE(c3[0].find("10.11.12"), std::string::npos) << c3[0];
  EXPECT_NE(c3[0].find("20,00"), std::string::npos) << c3[0];
  // The wholesale margin is under the threshold and is printed all the same: one margin above it
  // is enough to list the product with both.
  EXPECT_NE(c3[0].find("11,11"), std::string::npos) << c3[0];
  EXPECT_TRUE(containing(lines, "D4 ").empty()) << "a margin of 5 %";
  EXPECT_TRUE(containing(lines, "A1 ").empty()) << "no prices, no margin";
}

TEST_F(StockReportPrint, LocationsThroughTheirMask) {
  // A question mark in the mask stands for one character, so it lets through locations that start
  // with R1.
  set.parameter("F_LOK", Value("R1????"));
  const std::vector<std::string> lines = print("KM", "A", "1");
  const std::vector<std::string> a1 = containing(lines, "A1 ");
  ASSERT_EQ(a1.size(), 1u);
  EXPECT_NE(a1[0].find("R1"), std::string::npos) << a1[0];
  EXPECT_TRUE(containing(lines, "OGÓŁEM:").empty()) << "no totals";
}

TEST_F(StockReportPrint, SpreadsheetRowsReadBackAsTheirCells) {
  const std::vector<std::vector<std::string>> rows = csvRows("KM", "1", "3");
  // The file is written in Windows-1250, so the name goes from UTF-8 to code page 852 and on to
  // 1250 before it is compared. The VAT rate has a decimal point here, where the printed report
  // has a comma.
  const std::vector<std::string> first{"1.", "A1", codepage::recode(codepage::pl852("Śruba"), codepage::CodePage::Pl852,
                                                                     codepage::CodePage::Windows1250),
                                       "szt", "2.50", "10.000", "25.00", "23.0"};
  const auto firstRow = std::find(rows.begin(), rows.end(), first);
  ASSERT_NE(firstRow, rows.end());
  // each warehouse's lines under its head
  ASSERT_GE(firstRow - rows.begin(), 2);
  EXPECT_EQ(*(firstRow - 2), std::vector<std::string>{"Mag.:  1"});
  EXPECT_EQ(*(firstRow - 1), std::vector<std::string>{std::string(45, '=')});
  EXPECT_EQ(std::count(rows.begin(), rows.end(), std::vector<std::string>{"Mag.:  2"}), 1);
  const auto total = std::find_if(rows.begin(), rows.end(), [](const std::vector<std::string>& row) {
    // The two bytes are Ó and Ł in Windows-1250. The literal is split after them because E is a
    // hexadecimal digit and would otherwise be read as part of the second escape.
    return row.front() == "OG\xD3\xA3" "EM:";
  });
  ASSERT_NE(total, rows.end());
  // The cells are counted from the end, where the order is quantity, value and the VAT column, so
  // the test does not depend on how the label's cells are laid out in front.
  EXPECT_EQ(total->at(total->size() - 3), "17.000");
  EXPECT_EQ(total->at(total->size() - 2), "47.00");
  EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const std::vector<std::string>& row) {
    return row.front().starts_with("Filtr") || row.front().starts_with("Str.");
  })) << "headers are not rows of the file";
}

TEST_F(StockReportPrint, StockOnADayFromTheStartOfTheYear) {
  set.parameter("MKCMC", Value("2605")).parameter("A_ROU2", Value(2));
  // The card opens the year with 8 worth 20, a price of 2.50. Both expected values are the
  // quantity on the day at that price: 7 gives 17.50 and 12 gives 30.00.
  cardOfC3(8, 20, 0);
  // the archive in a directory of its own
  useArchive();
  using documents::DocumentSet;
  // For 1 June the report goes forward from the year's start: 8 + 2 - 3 = 7. The receipt of 100 in
  // July comes after the day and must not count.
  movement(DocumentSet::Approved, "+", {2026, 1, 1}, 2);
  movement(DocumentSet::Approved, "-", {2026, 3, 10}, 3);
  movement(DocumentSet::Approved, "+", {2026, 7, 1}, 100);
  // For 1 December it goes backward from the same start: the issue of 4 on 15 December is undone,
  // 8 + 4 = 12. The receipt of 50 in November came before that day, so it is already in the stock
  // and is left alone.
  movement(DocumentSet::Archive, "-", {2025, 12, 15}, 4);
  movement(DocumentSet::Archive, "+", {2025, 11, 20}, 50);
  struct Case {
    xbase::Date day;
    const char *quantity, *value;
  } cases[] = {
      // 1 January counts; a movement after the day does not
      {xbase::Date::fromYmd(2026, 6, 1), "7.000", "17.50"},
      // before the year the archived issue after the day is taken back: the stock was higher
      {xbase::Date::fromYmd(2025, 12, 1), "12.000", "30.00"}};
  for (const Case& day : cases) {
    set.parameter("E_DATA1", Value(day.day));
    const std::vector<std::string> lines = print("KM", "E", "1");
    const std::vector<std::string> c3 = containing(lines, "C3 ");
    ASSERT_EQ(c3.size(), 1u);
    EXPECT_NE(c3[0].find(day.quantity), std::string::npos) << c3[0];
    EXPECT_NE(c3[0].find(day.value), std::string::npos) << c3[0];
    // The grand total equals the value of C3 alone, so the fixture's other cards must add nothing
    // to it.
    EXPECT_NE(containing(lines, "OGÓŁEM:").at(0).find(day.value), std::string::npos);
  }
}

// Month 13 follows December: report 9 proposes the month two months
// before December's end, as it does for any month of the year.
TEST_F(StockReportPrint, TheMonthProposedAfterDecemberIsAMonthOfTheYear) {
  namespace key = console::key;
  const struct {
    const char* cardMonth;
    const char* proposed;
  } cases[] = {{"2613", "wybrany m-c:   2610"}, {"2605", "wybrany m-c:   2603"}};
  for (const auto& c : cases) {
    // The snapshots of the previous case are dropped, so that screens[0] belongs to the month
    // being tested.
    screens.clear();
    set.parameter("MKCMC", Value(c.cardMonth));
    recordScreens();
    // the screen; report 9, its first variant; the form as proposed
    keys({key::Enter, '9', key::Enter, key::Enter, kSnapshot, key::Esc, key::Esc, key::Esc});
    xbase::functions().call("WYDKART", xbase::ValueList{Value("KM")});
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(screens[0].find(c.proposed), std::string::npos) << screens[0];
  }
}

TEST_F(StockReportPrint, StockAtTheEndOfAChosenMonth) {
  set.parameter("MKCMC", Value("2605")).parameter("WYBR_MC", Value("2603"));
  // The 10 is the stock at the start of the cards' month, May 2026. The report works back from it
  // to the end of March and from there to the start of March.
  cardOfC3(0, 0, 10);
  using documents::DocumentSet;
  movement(DocumentSet::Approved, "+", {2026, 4, 2}, 5, "2604");   // after March: taken back
  movement(DocumentSet::Approved, "-", {2026, 4, 3}, 2, "2604");
  movement(DocumentSet::Approved, "+", {2026, 3, 2}, 3, "2603");   // March's own
  movement(DocumentSet::Approved, "-", {2026, 3, 3}, 1, "2603");
  movement(DocumentSet::Approved, "+", {2026, 5, 2}, 100, "2605");  // the cards' month: in the start already
  movement(DocumentSet::Approved, "-", {2026, 2, 2}, 7, "2602");    // before March
  const std::vector<std::string> lines = print("KM", "9", "2");
  const std::vector<std::string> c3 = containing(lines, "C3 ");
  ASSERT_EQ(c3.size(), 1u);
  // start 5, receipts 3, issues 1, end 10 - 5 + 2 = 7
  EXPECT_NE(c3[0].find("5.000         3.000         1.000         7.000"), std::string::npos) << c3[0];
  EXPECT_EQ(containing(lines, "za m-c: 2603").size(), 1u);
}

TEST_F(StockReportPrint, DepreciationAgainstTheLastYearsIssues) {
  // The report counts the last year back from today, so fixed dates would drift out of range as
  // time passes. Going through the Julian day number makes the subtraction right across the ends
  // of months and years.
  const auto daysAgo = [](int days) {
    const xbase::Date day = xbase::Date::fromJulian(xbase::today().julian() - days);
    return Day{day.year(), day.month(), day.day()};
  };
  using documents::DocumentSet;
  movement(DocumentSet::Approved, "-", daysAgo(10), 3, "", "A1");
  // 300 days is still within the year, so the usage is 3 + 1 = 4; the 50 issued 400 days ago must
  // not be added.
  movement(DocumentSet::Approved, "-", daysAgo(300), 1, "", "A1");
  movement(DocumentSet::Approved, "-", daysAgo(400), 50, "", "A1");  // more than a year ago
  movement(DocumentSet::Approved, "+", daysAgo(5), 7, "", "A1");     // a receipt is no usage
  const std::vector<std::string> lines = print("KM", "F", "1");
  EXPECT_EQ(containing(lines, "Deprecjacja magazynowa").size(), 1u);
  const std::vector<std::string> a1 = containing(lines, "A1 ");
  ASSERT_EQ(a1.size(), 2u);
  // stock 10 at 2.50, usage 4 worth 10.00: 4 covered by a year, 4 by a
  // second (half their value 5.00), 2 beyond (5.00)
  const std::vector<std::string> expected{"1",     "A1",    "\xC5\x9Aruba", "10,00", "szt",  "4,00", "2,50", "10,00",
                                          "25,00", "4,00",  "4,00",       "2,00",  "0,00", "5,00", "5,00"};
  EXPECT_EQ(words(a1[0]), expected) << a1[0];
  // the totals sum the lines; a sum of unit prices means nothing and is left out
  const std::vector<std::string> total = containing(lines, "Razem:");
  ASSERT_EQ(total.size(), 1u);
  // Warehouse 2 had no usage, so its whole stock of 7 worth 22.00 is beyond the second year: 2 + 7
  // = 9 and 5.00 + 22.00 = 27.00. The total has one figure fewer than a line because the unit
  // price is missing.
  const std::vector<std::string> sums{"Razem:", "17,00", "4,00", "10,00", "47,00", "4,00",
                                      "4,00",   "9,00",  "0,00", "5,00",  "27,00"};
  EXPECT_EQ(words(total[0]), sums) << total[0];
  EXPECT_EQ(containing(lines, "C-J-K=L").size(), 1u) << "the lettered heads";
}

TEST_F(StockReportPrint, PriceProtocolListsTheDaysRetailPriceChanges) {
  // without the change register an empty protocol would read as "no changes"
  EXPECT_TRUE(containing(print("KC", "Z", "1"), "pieczątka i podpis").empty());
  EXPECT_EQ(set.dialogs().shown.back(), codepage::pl852("Brak rejestru zmian: protokołu przeceny nie można sporządzić."));
  ASSERT_TRUE(changes::createChangeTable());
  changes::ChangeRegister& changesNoted = changes::changeRegister();
  // Only this change belongs in the protocol: it is a retail price on the product file. The two
  // after it differ in one respect each, another price field or another table, and both use B2, so
  // one check on B2 covers them.
  changesNoted.append({{"CENAD", Value(10.0), Value(12.5)}}, {"kc", "A1", "", "", "5 szt", 1});
  changesNoted.append({{"CENAZA", Value(3.0), Value(4.0)}}, {"kc", "B2", "", "", "", 2});
  changesNoted.append({{"CENAD", Value(1.0), Value(2.0)}}, {"km", "B2", "", "", "", 2});
  const std::vector<std::string> lines = print("KC", "Z", "1");
  const std::vector<std::string> a1 = containing(lines, "A1 ");
  ASSERT_EQ(a1.size(), 1u);
  // The quantity was noted as the text "5 szt", which splits into two words, so the unit appears
  // twice. The old price comes before the new one, both with four decimals.
  const std::vector<std::string> expected{"A1", "\xC5\x9Aruba", "szt", "5", "szt", "10.0000", "12.5000", "23,0"};
  EXPECT_EQ(words(a1[0]), expected) << a1[0];
  EXPECT_TRUE(containing(lines, "Waluta").empty());
  EXPECT_TRUE(containing(lines, "B2 ").empty());
  EXPECT_EQ(containing(lines, "pieczątka i podpis").size(), 1u);
}

// A row of the PKWiU dictionary.
struct PkwiuCode {
  std::string code, description;
  // The row's type is a template parameter, so the same list serves a constant row being written
  // and a mutable one being filled.
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW_KU", r.code); f("OPIS", r.description);
  }
};

TEST_F(StockReportPrint, PkwiuReportSumsEachCodeWithinTheRange) {
  set.append(54, PkwiuCode{"10.11", codepage::pl852("Mięso")});
  // C3 and D4 share a code so that their stocks have to be added together, while E5 has a code
  // above the upper limit set below.
  pricedProduct("C3", {}, "10.11");
  pricedProduct("D4", {}, "10.11");
  pricedProduct("E5", {}, "20.30");
  const auto stock = [&](const char* warehouse, const char* index, double quantity, double value) {
    cards::StockCard c;
    c.warehouse = warehouse;
    c.index = index;
    c.stock = quantity;
    c.value = value;
    set.stockCard(c);
  };
  stock("  1", "C3", 2, 10);
  stock("  1", "D4", 3, 6);
  stock("  2", "C3", 1, 5);
  stock("  1", "E5", 9, 90);
  // Only the upper limit is set. "10.11" lies below "15" and is reported, "20.30" lies above it
  // and is not.
  set.parameter("A_KU2", Value("15"));
  const std::vector<std::string> lines = print("KM", "B", "1");
  EXPECT_EQ(containing(lines, "Sprawozdanie dla GUS").size(), 1u);
  const std::vector<std::string> codes = containing(lines, "10.11");
  ASSERT_EQ(codes.size(), 2u) << "one line per warehouse and code";
  // In warehouse 1 the code sums C3 and D4: 2 + 3 = 5 in stock and 10 + 6 = 16.00 in value.
  const std::vector<std::string> first{"1", "10.11", "Mięso", "5.000", "szt", "16.00", "0.000", "0.00"};
  EXPECT_EQ(words(codes[0]), first) << codes[0];
  EXPECT_TRUE(containing(lines, "20.30").empty()) << "beyond the range";
  EXPECT_TRUE(containing(lines, "A1 ").empty()) << "no code, no line";
  const std::vector<std::string> total = containing(lines, "OGÓŁEM:");
  ASSERT_EQ(total.size(), 1u);
  // The total covers the printed lines only, 16.00 for warehouse 1 and 5.00 for warehouse 2. The
  // 90 of E5 and the fixture's products without a code stay out of it.
  EXPECT_EQ(words(total[0]), (std::vector<std::string>{"OGÓŁEM:", "21.00", "0.00"})) << total[0];
}

TEST_F(StockReportPrint, MainSupplierKindOfGoodsAndOrderByName) {
  // The last three arguments are the name, the main supplier and the kind of goods. They are mixed
  // so that each filter leaves out E5 and the order by name differs from the order by index.
  pricedProduct("C3", {}, "", "Zawias", "ACME", "AB");
  pricedProduct("D4", {}, "", "Blacha", "ACME", "XB");
  pricedProduct("E5", {}, "", "Kołek", "INNY", "AC");
  for (const char* index : {"C3", "D4", "E5"}) {
    cards::StockCard c;
    c.warehouse = "  1";
    c.index = index;
    c.stock = 2;
    c.price = 3;
    c.value = 6;
    set.stockCard(c);
  }
  // Gives the indexes in the order they are printed, so one comparison checks both which products
  // are listed and how they are sorted. The fixture's own products are passed over.
  const auto indexesOf = [&](const std::vector<std::string>& lines) {
    std::string shown;
    for (const std::string& line : lines)
      for (const char* index : {"C3 ", "D4 ", "E5 "})
        if (line.find(index) != std::string::npos) shown += index;
    return shown;
  };
  set.parameter("A_GLDOST", Value("ACME"));
  std::vector<std::string> lines = print("KM", "1", "3");
  EXPECT_EQ(indexesOf(lines), "C3 D4 ") << "another supplier's product prints nothing";
  EXPECT_EQ(containing(lines, "Główny dostawca:ACME").size(), 1u);
  // the totals leave the others out too: C3 6.00 + D4 6.00 in warehouse 1
  EXPECT_EQ(words(containing(lines, "Razem magazyn   1:").at(0)).back(), "12.00");
  // The supplier is cleared so that the second report is narrowed by the kind of goods alone.
  set.parameter("A_GLDOST", Value(""));
  set.parameter("A_RODZT", Value("?B")).parameter("WSORT", Value("2"));
  lines = print("KC", "1", "3");
  EXPECT_EQ(indexesOf(lines), "D4 C3 ") << "kind ?B, by name: Blacha before Zawias";
}

TEST_F(StockReportPrint, ExternalTurnoverOfTheCardsMonth) {
  set.parameter("MKCMC", Value("2605")).parameter("A_ROU2", Value(2));
  set.parameter("CENAW", Value("KC->cenad")).parameter("MKCCENA4", Value("Detal"));
  pricedProduct("C3", {0, 0, 0, 4, 0}, "", "Zawias", "", "AB");
  // The card starts the month with 10 and the product has a retail price of 4, which prices that
  // start. The movements carry a price of their own.
  cardOfC3(0, 0, 10);
  using documents::DocumentSet;
  movement(DocumentSet::Approved, "+", {2026, 5, 2}, 5, "2605");
  movement(DocumentSet::Approved, "-", {2026, 5, 3}, 2, "2605");
  movement(DocumentSet::Approved, "+", {2026, 4, 30}, 100, "2604");  // another month
  const std::vector<std::string> lines = print("KC", "1", "5");
  EXPECT_EQ(containing(lines, "Stany i obroty zewnętrzne na kartotece produktów").size(), 1u);
  const auto head = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("C3 "); });
  ASSERT_NE(head, lines.end());
  EXPECT_EQ(words(*head), (std::vector<std::string>{"C3", "AB", "Zawias", "szt"}));
  ASSERT_NE(head + 1, lines.end());
  // start 10 at the retail price 4.00; receipts and issues at their own 2.50
  const std::vector<std::string> figures{"10.000", "40.00", "5.000", "12.50", "2.000", "5.00", "13.000", "47.50"};
  EXPECT_EQ(words(*(head + 1)), figures) << *(head + 1);
  // in the second unit, packs of 5: the quantities divided, the values kept
  set.parameter("L_JM", Value(2));
  const std::vector<std::string> packs = print("KC", "1", "5");
  const auto packHead = std::find_if(packs.begin(), packs.end(), [](const std::string& l) { return l.starts_with("C3 "); });
  ASSERT_TRUE(packHead != packs.end() && packHead + 1 < packs.end());
  EXPECT_EQ(words(*packHead).back(), "opak");
  // Dividing by 5 gives 10 / 5 = 2, 5 / 5 = 1, 2 / 5 = 0.4 and 13 / 5 = 2.6, while the values are
  // the same as before.
  EXPECT_EQ(words(*(packHead + 1)),
            (std::vector<std::string>{"2.000", "40.00", "1.000", "12.50", "0.400", "5.00", "2.600", "47.50"}));
  EXPECT_EQ(containing(packs, "w drugiej jedn.miary").size(), 1u);
  // The first unit is put back before the run on the screen, which would otherwise show packs.
  set.parameter("L_JM", Value(1));
  // on the screen the same two rows a product
  namespace key = console::key;
  recordScreens();
  set.parameter("MEMKM", Value("T")).parameter("WYBOR", Value("W")).parameter("MEMWAR", Value("99999999.99"));
  keys({key::Enter, key::Enter, key::Down, key::Down, key::Down, key::Enter, key::PgDn, kSnapshot, key::Esc});
  xbase::functions().call("WYDKART", xbase::ValueList{Value("KC")});
  ASSERT_EQ(screens.size(), 1u);
  std::istringstream screen(screens[0]);
  std::vector<std::string> rows;
  for (std::string row; std::getline(screen, row);) rows.push_back(row);
  const auto c3 = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r.find("C3 ") != std::string::npos; });
  ASSERT_NE(c3, rows.end()) << screens[0];
  // the form offers the card price alone (0 here): the start is worth nothing
  EXPECT_NE((c3 + 2)->find("0.00         12.50          5.00          7.50"), std::string::npos)
      << "the values under the quantities: " << screens[0];
}

TEST_F(StockReportPrint, TurnoverSummaryOfTheMonthAndTheYearPerWarehouse) {
  set.parameter("MKCMC", Value("2605"));
  cards::StockCard c;
  c.warehouse = "  1";
  c.index = "C3";
  c.stock = 10;
  c.price = 5;
  // The month and the year get different figures throughout, so a column taken from the wrong
  // period cannot pass unnoticed.
  c.month = {.openingQuantity = 4, .openingValue = 20, .receiptQuantity = 8, .receiptValue = 44,
             .issueQuantity = 2, .issueValue = 11};
  c.year = {.openingQuantity = 3, .openingValue = 15, .receiptQuantity = 1, .receiptValue = 5,
            .issueQuantity = 6, .issueValue = 30};
  set.stockCard(c);
  const std::vector<std::string> lines = print("KM", "1", "4");
  EXPECT_EQ(containing(lines, "Stany i obroty sumaryczne wg magazynów i indeksów").size(), 1u);
  const auto head = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("C3 "); });
  ASSERT_TRUE(head != lines.end() && head + 2 < lines.end());
  // the card's own values: the month's start, receipts and issues, then the
  // year's and the month's end 4 + 8 - 2
  EXPECT_EQ(words(*(head + 1)), (std::vector<std::string>{"m-c", "4.000", "20.00", "8.000", "44.00", "2.000", "11.00"}));
  // The end value is built from the turnover, 20 + 44 - 11 = 53.00, and not from the stock and the
  // price, which would give 10 at 5 = 50.00. The end stands only on the year's row but belongs to
  // the month.
  EXPECT_EQ(words(*(head + 2)), (std::vector<std::string>{"rok", "3.000", "15.00", "1.000", "5.00", "6.000", "30.00",
                                                          "10.000", "53.00"}));
  // the warehouse's block sums both rows under its label
  const auto block = std::find(lines.begin(), lines.end(), "Razem magazyn   1:");
  ASSERT_TRUE(block != lines.end() && block + 2 < lines.end());
  const std::vector<std::string> rok = words(*(block + 2)), card = words(*(head + 2));
  ASSERT_GE(rok.size(), card.size());
  // Only the leading words are compared, as many as the card's row has, so the block's row may go
  // on after them.
  EXPECT_TRUE(std::equal(card.begin(), card.end(), rok.begin())) << "C3 alone moved in warehouse 1: " << *(block + 2);
  // the same card in warehouse 2: per index its cards are summed; per index
  // and warehouse each shows its warehouse
  c.warehouse = "  2";
  set.stockCard(c);
  const std::vector<std::string> perIndex = print("KM", "5", "3");
  const auto c3 = std::find_if(perIndex.begin(), perIndex.end(), [](const std::string& l) { return l.starts_with("C3 "); });
  ASSERT_TRUE(c3 != perIndex.end() && c3 + 1 < perIndex.end());
  EXPECT_EQ(words(*(c3 + 1)), (std::vector<std::string>{"m-c", "8.000", "40.00", "16.000", "88.00", "4.000", "22.00"}));
  EXPECT_EQ(containing(perIndex, "C3 ").size(), 1u);
  const std::vector<std::string> perWarehouse = print("KM", "5", "4");
  EXPECT_EQ(containing(perWarehouse, "  1 C3 ").size(), 1u);
  EXPECT_EQ(containing(perWarehouse, "  2 C3 ").size(), 1u);
  // the whole card table: one line of its values
  const std::vector<std::string> whole = print("KM", "5", "1");
  const auto total = std::find_if(whole.begin(), whole.end(), [](const std::string& l) { return l.starts_with("Ogółem"); });
  ASSERT_TRUE(total != whole.end() && total + 2 < whole.end());
  // The total shows values without quantities, as adding up different products' units would mean
  // nothing. Both cards together give 2 x 53.00 = 106.00 at the end, which is also 40.00 + 88.00 -
  // 22.00.
  EXPECT_EQ(words(*(total + 1)), (std::vector<std::string>{"m-c", "40.00", "88.00", "22.00"}));
  EXPECT_EQ(words(*(total + 2)), (std::vector<std::string>{"rok", "30.00", "10.00", "60.00", "106.00"}));
  EXPECT_EQ(containing(whole, "KONIEC ZESTAWIENIA").size(), 1u);
}

TEST_F(StockReportPrint, MoneyInTheReportCurrencyAtTodaysRate) {
  // Three different rates are given so that the figures reveal which one is used: 25.00 / 4.0 =
  // 6.25, while 3.9 would give 6.41 and 4.1 would give 6.10. The rate carries today's date because
  // the report converts at today's.
  set.rate({"EUR", xbase::today(), "1/A", 3.9, 4.1, 4.0, 1});
  set.parameter("WALCENW", Value("ZLN")).parameter("WALWYDR", Value("EUR"));
  const std::vector<std::string> lines = print("KM", "1", "3");
  EXPECT_EQ(containing(lines, "Waluta: EUR").size(), 2u) << "under each page header";
  const std::vector<std::string> a1 = containing(lines, "A1 ");
  ASSERT_EQ(a1.size(), 2u);
  // 10 at 2.50 in the first warehouse: the price and the value at 4.00 a euro
  EXPECT_EQ(words(a1[0]), (std::vector<std::string>{"1.", "A1", "\xC5\x9Aruba", "szt", "0.63", "10.000", "6.25", "23,0"}));
  EXPECT_EQ(words(containing(lines, "OGÓŁEM:").at(0)).back(), "11.75") << "47.00 in euro";
}

TEST_F(StockReportPrint, IndexGroupsDeepestFirstBetweenRules) {
  // Groups are formed on the first 2 and the first 4 characters of the index. The range from AB to
  // AC99 keeps out the fixture's A1, which sorts before AB, and B2, which sorts after AC99.
  set.parameter("MEMGRUPY", Value("2 4")).parameter("A_SWW1", Value("AB")).parameter("A_SWW2", Value("AC99"));
  for (const char* index : {"AB01", "AB02", "AC01"}) {
    pricedProduct(index, {}, "");
    cards::StockCard c;
    c.warehouse = "  1";
    c.index = index;
    c.month.openingQuantity = 1;
    c.month.openingValue = 10;
    set.stockCard(c);
  }
  const std::vector<std::string> lines = print("KM", "5", "2");
  // the group and rule lines after the heads, the values of a group left out
  std::vector<std::string> shown;
  // Set once the rule under the heads has passed; from then on the first word or the rule
  // character of each line is kept.
  bool body = false;
  for (const std::string& line : lines) {
    const std::vector<std::string> w = words(line);
    if (w.empty() || w[0] == "m-c" || w[0] == "rok") continue;
    // A rule is a line made of one repeated dash or equals sign. Blank lines were skipped just
    // above, so there is a first character to look at.
    const bool rule = line.find_first_not_of(line[0]) == std::string::npos && (line[0] == '-' || line[0] == '=');
    if (body) shown.push_back(rule ? std::string(1, line[0]) : w[0]);
    // This stands after the line that records, so the rule closing the heads switches recording on
    // without being recorded itself. It counts only once the "Grupa" head has been seen, so an
    // earlier rule has no effect.
    if (rule && line[0] == '-' && !shown.empty()) body = true;
    if (w[0] == "Grupa") shown.push_back(w[0]);
  }
  // the four-character groups after their six-character ones (the whole
  // index), the two-character groups after those, between rules
  const std::vector<std::string> expected{"Grupa", "AB01", "-",  "AB01", "AB02", "-",  "AB02", "=",     "AB",
                                          "=",     "AC01", "-",  "AC01", "=",    "AC", "=",    "=",     "Ogółem"};
  EXPECT_EQ(shown, expected);
  const auto whole = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Ogółem"); });
  ASSERT_TRUE(whole != lines.end() && whole + 1 < lines.end());
  // each card once: the three of 10.00 at the start of the month
  EXPECT_EQ(words(*(whole + 1)).at(1), "30.00");
}

}  // namespace
}  // namespace gm::reports::stock_cards
