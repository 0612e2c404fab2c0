// The screen preview through the headless console: paging with the last
// record repeated, the marks of records above and below, the ends of the
// table, "Szukaj" (also on an order whose key begins with a function) and
// "Grupa", which narrows the preview without touching the table's filter,
// and the entries a heading hook switches off.
#include "library/output/screen_preview.h"
#include "output_fixture.h"

namespace gm::output {
namespace {

namespace key = console::key;

// The preview draws through two hooks whose names end in "P1", the report preview() asks for.
// ENAGP1 writes the heading on row 4; ELINP1 gets a screen row and writes the current record
// there, so the preview must place the table on the right record before each call. A test fills
// the table, queues its keys with snapshots between them, calls preview() and then reads the
// snapshots.
class PreviewTest : public test::OutputTest {
 protected:
  PreviewTest() {
    hooks.add("ENAGP1", [this](xbase::Args&) {
      console().screen().write(4, 1, "KOD  NAZWA", console().colors().standard);
      return xbase::Value();
    });
    hooks.add("ELINP1", [this](xbase::Args& args) {
      const std::string line = reportTable().field(0).str() + " " + reportTable().field(1).str();
      console().screen().write(static_cast<int>(args[0].num()), 1, line, console().colors().standard);
      return xbase::Value();
    });
  }

  // Adds to the rows already there, so that several calls build several groups. Numbers below 10
  // get a leading zero, as the codes sort as text: A02 must come before A10.
  void makeCodes(const std::string& prefix, int count, std::vector<test::ReportRow>& rows) {
    for (int i = 1; i <= count; ++i) {
      const std::string code = prefix + (i < 10 ? "0" : "") + std::to_string(i);
      rows.push_back({code, "Towar " + code, 1});
    }
  }
  void preview() { previewReport({"Podgląd", "P1", {}}); }
  // The code shown on a screen row of a snapshot ("" for an empty row).
  std::string codeAt(std::size_t snapshot, int row) const {
    // The line hook writes from column 1, so a code takes columns 1 to 3. Longer codes are cut to
    // three characters.
    const std::string& text = snapshots.at(snapshot).at(static_cast<std::size_t>(row));
    return text.size() > 4 ? text.substr(1, 3) : "";
  }
};

TEST_F(PreviewTest, PagesRepeatTheLastRecordAndMarkWhatLiesBeyond) {
  std::vector<test::ReportRow> rows;
  makeCodes("A", 40, rows);
  makeReportTable(rows);
  // Rows 5 to 22 hold 18 records, and a page moves on by 17 to repeat one: A01 to A18, then A18 to
  // A35. End fills the page with the last 18, from A23. The next PgDn and the PgUp after Home find
  // nothing further, and each gives a message.
  keys({kSnapshot, key::PgDn, kSnapshot, key::End, kSnapshot, key::PgDn, key::Home, key::PgUp, key::Esc});
  preview();
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(snapshots[0][4], " KOD  NAZWA");
  EXPECT_EQ(codeAt(0, 5), "A01");
  EXPECT_EQ(codeAt(0, 22), "A18");
  // The lengths are bytes of UTF-8: the frame line takes three, the marks "«" and "»" two.
  EXPECT_EQ(snapshots[0][5].substr(snapshots[0][5].size() - 3), "│");   // nothing above
  EXPECT_EQ(snapshots[0][22].substr(snapshots[0][22].size() - 2), "»");  // more below
  EXPECT_EQ(codeAt(1, 5), "A18");
  EXPECT_EQ(codeAt(1, 22), "A35");
  EXPECT_EQ(snapshots[1][5].substr(snapshots[1][5].size() - 2), "«");
  EXPECT_EQ(codeAt(2, 5), "A23");
  EXPECT_EQ(codeAt(2, 22), "A40");
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Koniec zbioru.", pl("Początek zbioru.")}));
}

TEST_F(PreviewTest, ScrollingByOneRecord) {
  std::vector<test::ReportRow> rows;
  makeCodes("A", 20, rows);
  makeReportTable(rows);
  // With 20 records and 18 rows the window can move down twice. The third Down only gives the
  // message for the end, two Ups return to A01, and the third gives the message for the start.
  keys({key::Down, kSnapshot, key::Down, key::Down, key::Up, key::Up, key::Up, kSnapshot, key::Esc});
  preview();
  EXPECT_EQ(codeAt(0, 5), "A02");
  EXPECT_EQ(codeAt(0, 22), "A19");
  EXPECT_EQ(codeAt(1, 5), "A01");
  EXPECT_EQ(codeAt(1, 22), "A18");
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Koniec zbioru.", pl("Początek zbioru.")}));
}

TEST_F(PreviewTest, SearchFindsTheKeyOrSaysThereIsNone) {
  std::vector<test::ReportRow> rows;
  makeCodes("A", 40, rows);
  makeReportTable(rows);
  keys({'S', key::Enter});
  type("Z9");
  keys({key::Enter, kSnapshot, 'S', key::Enter});
  type("A30");
  keys({key::Enter, kSnapshot, key::Esc});
  preview();
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Brak rekordu"}));
  // A miss leaves the page where it was, while a hit puts the record found on the first row, even
  // with fewer than 18 records from there to the end.
  EXPECT_EQ(codeAt(0, 5), "A01");
  EXPECT_EQ(codeAt(1, 5), "A30");
}

TEST_F(PreviewTest, SearchOnAKeyThatBeginsWithAFunction) {
  std::vector<test::ReportRow> rows;
  makeCodes("A", 5, rows);
  makeReportTable(rows);
  reportTable().createOrder({file("RAPNAZ"), "UPPER(NAZWA)+KOD"});
  keys({'S', key::Enter, kSnapshot});
  // Only the beginning of the key is asked for and typed, the name in capitals without the code
  // that follows it in the order; that part must be enough to find the record.
  type("TOWAR A04");
  keys({key::Enter, kSnapshot, key::Esc});
  preview();
  EXPECT_NE(rowWith(0, "Podaj wartość klucza UPPER(NAZWA)"), "");
  EXPECT_EQ(codeAt(1, 5), "A04");
}

TEST_F(PreviewTest, SearchOnANumericKeySeeksTheNumber) {
  std::vector<test::ReportRow> rows;
  for (int i = 1; i <= 30; ++i) rows.push_back({"N" + std::to_string(100 + i), "Towar", static_cast<double>(i)});
  makeReportTable(rows);
  reportTable().createOrder({file("RAPWAR"), "WARTOSC"});
  keys({'S', key::Enter});
  // The order holds numbers, so the typed digits must be sought as the number 25 and not as text.
  type("25");
  keys({key::Enter, kSnapshot, key::Esc});
  preview();
  EXPECT_EQ(codeAt(0, 5), "N12");  // N125, the record of value 25
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PreviewTest, GroupShowsOnlyItsRecordsAndLeavesTheFilterAlone) {
  std::vector<test::ReportRow> rows;
  makeCodes("A", 20, rows);
  makeCodes("B", 3, rows);
  makeCodes("C", 2, rows);
  makeReportTable(rows);
  reportTable().setFilter("WARTOSC > 0");
  keys({'G', key::Enter});
  type("B");
  // The group has three records, so PgDn must report the end there although the C records follow
  // in the table.
  keys({key::Enter, kSnapshot, key::PgDn, key::Esc});
  preview();
  EXPECT_EQ(codeAt(0, 5), "B01");
  EXPECT_EQ(codeAt(0, 7), "B03");
  EXPECT_EQ(codeAt(0, 8), "");
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Koniec zbioru."}));
  EXPECT_EQ(reportTable().filterText(), "WARTOSC > 0");
}

TEST_F(PreviewTest, EntriesTheHeadingHookSwitchesOffAreNotOffered) {
  std::vector<test::ReportRow> rows;
  makeCodes("A", 20, rows);
  makeReportTable(rows);
  hooks.add("ENAGP1", [](xbase::Args&) {
    switchOffPreviewEntry(PreviewEntry::Search);
    switchOffPreviewEntry(PreviewEntry::Group);
    return xbase::Value();
  });
  // If S or G still opened a dialog, it would take the keys after it. Down reaching the browse and
  // moving it to A02 shows that both were ignored.
  keys({kSnapshot, 'S', 'G', key::Down, kSnapshot, key::Esc});
  preview();
  ASSERT_EQ(snapshots.size(), 2u);
  bool offered = false;
  for (const std::string& row : snapshots[0])
    offered = offered || row.find("Szukaj") != std::string::npos || row.find("Grupa") != std::string::npos;
  EXPECT_FALSE(offered);
  // One entry that was not switched off must be there, which shows that the menu was drawn and the
  // other two are missing from it.
  EXPECT_NE(std::ranges::find_if(snapshots[0], [](const std::string& r) { return r.find("Ostatni") != std::string::npos; }),
            snapshots[0].end());
  EXPECT_TRUE(dialogs.shown.empty()) << "no search or group dialog was opened";
  EXPECT_EQ(codeAt(1, 5), "A02") << "the keys of the browse still act";
}

}  // namespace
}  // namespace gm::output
