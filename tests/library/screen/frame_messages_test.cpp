// The frame and header rows, region save and restore, the scroll bar and
// the bottom-row messages.
#include "library/screen/frame.h"
#include "library/screen/messages.h"
#include "library/screen/progress.h"
#include "platform/console/keys.h"
#include "library/screen/screen_state.h"
#include "screen_fixture.h"

namespace gm::screen {
namespace {

using test::ScreenTest;

// These tests call library screen functions by name or directly and then read the console's cell
// grid back as text, colours or a cursor position. Keys are queued before a call that waits for
// input, and an empty script afterwards shows that the wait took them. The expected rows leave out
// trailing blanks, and box characters take three bytes each, which is why many substr lengths are
// not column counts. Calls within a test build on the screen left by the earlier ones.
TEST_F(ScreenTest, FrameDrawsHeaderRowsAndWorkingArea) {
  xbase::context().memvars.declarePublic("S", "FIRMA");
  FrameHeader& header = screenState().header;
  header.dataSetName = "Dane  testowe";
  header.branchName = "Centrala";
  // The nine-letter title leaves 78 - 19 - 5 - 9 = 45 blanks; half of that, rounded down, gives
  // the 22 before it.
  call("RAMA", {"Kartoteka", "M-C 2026.12"});
  // The title is centred in 78 - 19 - 5 columns; the company ends at column 78.
  EXPECT_EQ(row(0), "MAGAZYN M-C 2026.12" + std::string(22, ' ') + "Kartoteka" + std::string(24, ' ') + "FIRMA");
  // Double blanks of the data-set name become one; the branch ends at column 79.
  EXPECT_EQ(row(1), "Zestaw danych:Dane testowe" + std::string(37, ' ') + " Oddział:Centrala");
  std::string top = "┌";
  for (int i = 0; i < 78; ++i) top += "─";
  EXPECT_EQ(row(3), top + "┐");
  EXPECT_EQ(row(12).substr(0, 3), "│");
  // Without an argument the call only reports the menu row; the next call still answers 2, so
  // asking changes nothing.
  EXPECT_EQ(call("MW_LINIA").num(), 2);
  // Given a row, the menu row moves there; the answer is the row it left.
  EXPECT_EQ(call("MW_LINIA", {4}).num(), 2);
  EXPECT_EQ(call("MW_LINIA").num(), 4);
}

TEST_F(ScreenTest, SavedRegionRestoresAndBadValuesAreRefused) {
  console().screen().write(5, 5, "abc", {7, 0});
  const xbase::Value saved = call("SSCREEN", {5, 5, 5, 7});
  console().screen().write(5, 5, "xyz", {7, 0});
  EXPECT_TRUE(call("RSCREEN", {saved}).logical());
  EXPECT_EQ(console().screen().rowText(5).substr(5, 3), "abc");
  // A bad value gives a false result instead of an error, both for plain text and for an array
  // with text among its numbers.
  EXPECT_FALSE(call("RSCREEN", {"abc"}).logical());
  EXPECT_FALSE(call("RSCREEN", {xbase::Value::makeArray({1, 2, 3, 4, "x"})}).logical());
}

TEST_F(ScreenTest, ScrollBarShowsMarksTrackAndThumb) {
  // Marks take rows 2 and 11, which leaves rows 3 to 10 for the track. The thumb's offset
  // therefore runs from 0 to 7, and half of 7 puts it at offset 3.
  drawScrollBar(console(), 2, 40, 11, 100, 50, 0);
  EXPECT_EQ(console().screen().at(2, 40).ch, 0xAE);
  EXPECT_EQ(console().screen().at(11, 40).ch, 0xAF);
  EXPECT_EQ(console().screen().at(3 + 3, 40).ch, 0xDB);  // 50/100 of 7
  EXPECT_EQ(console().screen().at(4, 40).ch, 0xB0);
  // A total of 5 is below the ten rows of the bar, so no bar is needed and the mark drawn before
  // is blanked out.
  drawScrollBar(console(), 2, 40, 11, 5, 1, 0);
  EXPECT_EQ(console().screen().at(2, 40).ch, ' ');
}

TEST_F(ScreenTest, WarningLeavesTheBottomRowAsItWas) {
  console().screen().write(24, 0, "pomoc", {7, 0});
  keys({'x'});
  call("UWAGA", {pl("Koniec zbioru.")});
  EXPECT_EQ(row(24), "pomoc");
  EXPECT_EQ(script().beeps(), 1);
  EXPECT_TRUE(script().scriptEmpty());
}

TEST_F(ScreenTest, CommentWritesCentredAndTimedCommentClears) {
  call("KOMENT", {"abc"});
  EXPECT_EQ(row(24), std::string(38, ' ') + "abc");
  EXPECT_EQ(console().screen().cursorCol(), 41);
  keys({'x'});
  // Unlike UWAGA, this form does not put back what stood there: the "abc" of the first call is
  // gone too.
  call("KOMENT", {"abc", 0});
  EXPECT_EQ(row(24), "");
  EXPECT_TRUE(script().scriptEmpty());
}

TEST_F(ScreenTest, WarningBandFramesTheTextAndRestoresTheScreen) {
  // The text goes on the given row with a line above and below it. Its 13 characters start at (80
  // - 13) / 2 = 33, rounded down.
  drawWarningBand(console(), 20, "Uwaga na stan");
  EXPECT_EQ(row(19).substr(0, 9), "───");
  EXPECT_EQ(row(20), std::string(33, ' ') + "Uwaga na stan");
  EXPECT_EQ(row(21).substr(0, 9), "───");
  console().screen().write(5, 0, "under", {7, 0});
  keys({'x'});
  call("KOMUWAGA", {"", 0});
  EXPECT_EQ(row(5), "under");
  EXPECT_EQ(row(23), "");
  EXPECT_TRUE(script().scriptEmpty());
}

std::string bar(int width, const std::string& percent) {
  std::string out;
  // The percent text starts at width / 2 and replaces one shade cell per character: for width 53,
  // "25%" covers cells 26 to 28. The filled part differs only in colour, so it is not seen here.
  for (int i = 0; i < width; ++i) out += i >= width / 2 && i < width / 2 + static_cast<int>(percent.size())
                                             ? percent.substr(static_cast<std::size_t>(i - width / 2), 1)
                                             : "░";
  return out;
}

TEST_F(ScreenTest, ProgressWindowShowsTitleLabelAndBar) {
  call("ODOMETER1", {"Przeliczanie", "Kartoteka", 200, 50, true});
  EXPECT_EQ(row(8), "");  // the window's first row is blank
  EXPECT_EQ(row(9).substr(0, 14), std::string(11, ' ') + "╔");
  EXPECT_EQ(row(10), std::string(11, ' ') + "║ " + std::string(20, ' ') + "Przeliczanie" + std::string(21, ' ') + " |");
  // Column 13 is byte 15 of the row, because the border before it takes three bytes for one
  // column.
  EXPECT_EQ(row(12).substr(13 + 2), "Kartoteka" + std::string(44, ' ') + " ║");
  EXPECT_EQ(row(13), std::string(11, ' ') + "║ " + bar(53, "25%") + " ║");
  // 50 of 200 fills 53 * 0.25 = 13.25 cells, cut to 13, so offset 12 is the last filled cell and
  // offset 13 the first plain one.
  EXPECT_EQ(console().screen().at(13, 13 + 12).attr, roleAttr(role::CurrentInput));
  EXPECT_EQ(console().screen().at(13, 13 + 13).attr, roleAttr(role::Normal));
  EXPECT_EQ(row(14).substr(11, 3), "╚");
  call("ODOMETER1", {"Przeliczanie", "Kartoteka", 200, 50, true});
  EXPECT_EQ(row(10).substr(row(10).size() - 1), "/");  // the spinner moves on
}

TEST_F(ScreenTest, ProgressBarIsEmptyForNoTotalAndFullWhenDone) {
  struct Case {
    double total;
    double done;
    const char* percent;
    int filled;
  };
  // A total of zero counts as 0%, work beyond the total stops at 100%, and a third of 20 cells is
  // cut from 6.67 to 6.
  for (const Case& c : {Case{0, 5, "0%", 0}, Case{10, 15, "100%", 20}, Case{3, 1, "33%", 6}}) {
    drawProgressBar(console(), 5, 0, 20, c.total, c.done);
    EXPECT_EQ(row(5), bar(20, c.percent));
    for (int col = 0; col < 20; ++col)
      EXPECT_EQ(console().screen().at(5, col).attr, col < c.filled ? roleAttr(role::CurrentInput) : roleAttr(role::Normal));
  }
}

TEST_F(ScreenTest, ExpressionTypesAndTheirReports) {
  EXPECT_EQ(call("XTYPE", {"DATE()"}).str(), "D");
  EXPECT_EQ(call("XTYPE", {"1+"}).str(), "U");
  EXPECT_EQ(call("XTYPE", {"  "}).str(), "U");
  EXPECT_EQ(call("XTYPE", {5}).str(), "U");
  std::string shown;
  script().onMarker([&] {
    for (int r = 0; r < 25; ++r) shown += row(r) + "\n";
  });
  // The marker must come before Enter, since the report is on the screen only until that key
  // closes it.
  script().push(kSnapshot);
  script().push(console::key::Enter);
  EXPECT_EQ(call("XTYPE", {"", true}).str(), "U");
  EXPECT_NE(shown.find("Wyrażenie puste !"), std::string::npos);
}

TEST_F(ScreenTest, ProvincesConvertBetweenNamesAndCodes) {
  EXPECT_EQ(call("GETWOJ").array().size(), 16u);
  // Names are padded to 20 characters, here 7 + 13. Lookup by name below ignores case, Polish
  // letters included, and an unknown code gives an empty text.
  EXPECT_EQ(call("GETWOJ").array()[4].str(), pl("ŁÓDZKIE") + std::string(13, ' '));
  EXPECT_EQ(call("JAKIEWOJ", {pl("łódzkie")}).str(), "E");
  EXPECT_EQ(call("JAKIEWOJ", {"Z"}).str(), "ZACHODNIOPOMORSKIE  ");
  EXPECT_EQ(call("JAKIEWOJ", {"X"}).str(), "");
}

TEST_F(ScreenTest, SavedKeyBindingsComeBack) {
  int calls = 0;
  console().keyboard().bind(console::key::f(5), [&](int) { ++calls; });
  // Saving with an empty second argument also removes the binding, as the next check shows, so the
  // restore has something to bring back.
  const xbase::Value saved = call("SAVESETKEY", {xbase::Value::makeArray({console::key::f(5)}), xbase::Value()});
  EXPECT_FALSE(console().keyboard().binding(console::key::f(5)));
  call("RESTSETKEY", {saved});
  console().keyboard().binding(console::key::f(5))(0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace gm::screen
