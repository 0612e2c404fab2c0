// Print files after the report: the list with its sizes and the removal of
// a file, the viewer (horizontal offset, search, a miss, lines longer than
// 1,024 bytes) and a page range sent to a CUPS queue.
#include "library/output/print_file_list.h"
#include "library/output/text_viewer.h"
#include "output_fixture.h"
#include "support/fake_cups.h"

namespace gm::output {
namespace {

namespace key = console::key;

using PrintFilesTest = test::OutputTest;

// Each size is eight characters wide, the number in six and the unit in two, so plain bytes have a
// blank after the "B". The unit changes at exactly 1,024 and 1,048,576, and the 7 bytes over 5 MB
// do not show.
TEST(PrintFileSize, UnitsOfTheList) {
  EXPECT_EQ(printFileSize(1024), "     1kB");
  EXPECT_EQ(printFileSize(1023), "  1023B ");
  EXPECT_EQ(printFileSize(0), "     0B ");
  EXPECT_EQ(printFileSize(1048576), "     1MB");
  EXPECT_EQ(printFileSize(5 * 1048576 + 7), "     5MB");
}

TEST_F(PrintFilesTest, ListShowsTheFilesAndRemovesTheChosenOne) {
  testing::writeFile(file("B.PRN"), std::string(1024, 'x'));
  testing::writeFile(file("A.PRN"), "");
  // Answers count from 1, so 2 is the second choice offered. B.PRN was written first but is
  // reached with one Down, as the list is in order of names.
  dialogs.answers = {2};  // "Usuń"
  keys({kSnapshot, key::Down, key::Enter, kSnapshot, key::Esc});
  showPrintFiles("*.PRN");
  EXPECT_NE(rowWith(0, "A.PRN             0B ").find(pl("Wybierz")), 0u);
  EXPECT_NE(rowWith(0, "B.PRN             1kB"), "");
  EXPECT_EQ(dialogs.shown.front().rfind(pl("Wybrany zbiór: B.PRN;rozmiar: 1024;data: "), 0), 0u);
  EXPECT_EQ(dialogs.offered.front(), (std::vector<std::string>{pl("Przeglądaj"), pl("Usuń"), "Drukuj strony", "Przerwij"}));
  // The file held 1,024 bytes, so an empty text here means that it is gone.
  EXPECT_EQ(testing::readFile(file("B.PRN")), "");
  EXPECT_EQ(rowWith(1, "B.PRN"), "");
}

TEST_F(PrintFilesTest, NoFileSaysSo) {
  showPrintFiles("*.PRN");
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{pl("Brak zbiorów: *.PRN")}));
}

TEST_F(PrintFilesTest, ViewerOffsetSearchAndLongLines) {
  std::string text = "012345678901234567890123456789\r\n";  // 30: Right stops at 21
  text += std::string(1024, 'a') + std::string(1024, 'b') + std::string(100, 'c') + "\r\n";
  for (int i = 3; i <= 40; ++i) text += "linia " + std::to_string(i) + (i == 33 ? " KONIEC" : "") + "\r\n";
  testing::writeFile(file("V.PRN"), text);
  // The three Lefts undo the three Rights, so that both searches start from an unshifted view.
  keys({kSnapshot, key::Right, key::Right, key::Right, kSnapshot, key::Left, key::Left, key::Left, key::f(2)});
  type("koniec");
  keys({key::PgDn, kSnapshot, key::f(2)});
  type("brak");
  keys({key::PgDn, kSnapshot, key::Esc});
  viewFile("V.PRN");
  EXPECT_NE(rowWith(0, "Przeglądanie zbioru: V.PRN"), "");
  EXPECT_NE(rowWith(0, "0123456789"), "");
  EXPECT_NE(rowWith(0, std::string(78, 'a')), "");   // 1,024 a's
  EXPECT_NE(rowWith(0, std::string(78, 'b')), "");   // then a line of b's
  EXPECT_NE(rowWith(0, "cccc"), "");
  EXPECT_NE(rowWith(1, "║0123456789"), "");            // the offset stopped at 21
  EXPECT_EQ(rowWith(1, "0123456789012"), "");
  // The word was typed in small letters and stands in capitals in the file: the search ignores
  // case.
  const std::string found = rowWith(2, "linia 33 KONIEC");
  EXPECT_NE(found, "");
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Brak: brak"}));
}

TEST_F(PrintFilesTest, PageRangeReachesThePrinter) {
  testing::FakeCups cups;
  writeDrivers();
  textPrinter();
  // Pages are divided by a form feed and a carriage return; the last one has no line end.
  testing::writeFile(file("P.PRN"), "\r\nP1 line\r\n\f\rP2 line a\r\nP2 line b\r\n\f\rP3 line\r\n\f\rP4 line");
  ASSERT_TRUE(printFilePages("P.PRN", false, 2, 3));
  EXPECT_EQ(cups.lastArguments().back(), "P.PRN");
  // Both ends of the range are included. A form feed stands only between the two pages, the
  // carriage return after it is dropped, and the initialisation of the driver comes before and
  // after the text.
  EXPECT_EQ(cups.lastJob(), "\x1b@\r\n\x12P2 line a\r\nP2 line b\r\n\x0CP3 line\r\n\x12\x1b@\x12");
}

}  // namespace
}  // namespace gm::output
