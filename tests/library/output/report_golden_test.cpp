// Golden print files of a small report: the standard header, page breaks
// with page sums, a name holding "~~", an amount too wide for its column,
// the closing hooks and line - and the same report stopped with Esc, which
// prints neither totals nor the closing line of a complete printout. Also
// the driver's cancel, empty-cargo and refused-paper paths, and a write the
// disk refuses, met at the end of its page.
#include <cerrno>

#include "library/output/print_target.h"
#include "library/output/report_options.h"
#include "report_fixture.h"
#include "support/fault_seam.h"

namespace gm::output {
namespace {

// Prints a small report into a file and compares the bytes with text built here from page parts. A
// test first sets the fixture's switches, such as escAtRecord, cancelAtStart or dialogs.answers,
// because print() runs the whole report in one go. Afterwards it checks the text, the questions
// shown and the counts of hook calls, which tell a complete printout from a stopped or cancelled
// one.
class GoldenReport : public test::ReportTest {
 protected:
  GoldenReport() {
    // The rows are chosen for the page arithmetic: A01 to A04 fill the first page and add up to
    // 18.70, the other six go to the second. The amount of A10 needs twelve characters where its
    // column has ten.
    makeReportTable({{"A01", pl("Śruby M8"), 12.50},
                     {"A02", "Nakretki ~~NP", 3.20},
                     {"A03", pl("Podkładki"), 1.00},
                     {"A04", "Drut", 2.00},
                     {"A05", pl("Gwoździe"), 0.50},
                     {"A06", "Klej", 4.25},
                     {"A07", pl("Taśma"), 1.75},
                     {"A08", "Farba", 10.00},
                     {"A09", pl("Pędzel"), 6.00},
                     {"A10", "Kabel", 123456789.50}});
    // The report prints today's date, so the expected text takes it from the same clock and the
    // same format setting instead of a constant.
    date = xbase::formatDate(xbase::today(), xbase::context().settings.dateFormat);
  }

  // The report printed into a file; its bytes with the time masked.
  std::string print() {
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns a string. The file is read only after endOutputToFile() has finished
    // it.
    EXPECT_TRUE(directOutputToFile("GOLDEN.PRN", false));
    printReport({"Zestawienie", "T1", {}});
    EXPECT_TRUE(endOutputToFile());
    std::string printed = testing::readFile(file("GOLDEN.PRN"));
    const std::size_t time = printed.find("GODZ:");
    // The mark is five characters long and the time after it eight. A cancelled report has no
    // mark, and without the test npos + 5 would wrap round to 4, past the end of an empty string,
    // and replace() would throw.
    if (time != std::string::npos) printed.replace(time + 5, 8, "hh:mm:ss");
    return printed;
  }

  // With a date of eight characters and a one-digit page the line is 5 + 8 + 1 + 14 + 7 + 15 + 6 +
  // 1 = 57 columns, as wide as the rules under it.
  std::string header(int page) const {
    return "DATA " + date + " " + std::string(14, ' ') + "MAGAZYN" + std::string(15, ' ') + " Str. " +
           std::to_string(page);
  }

  static std::string lines(std::initializer_list<std::string> texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text + "\r\n";
    return joined;
  }

  // The last sum line is joined on without CR LF, since the page ends right there and the next
  // bytes are the form feed of the following page. Nothing is brought forward yet, so the page sum
  // and the sum carried on are both 18.70.
  std::string firstPage() const {
    return lines({"", header(1), std::string(57, '='),
                  "|ZESTAWIENIE TESTOWE|" + std::string(11, ' ') + "FIRMA TESTOWA" + std::string(11, ' ') + "|",
                  "|" + std::string(19, ' ') + "|" + std::string(11, ' ') + "ul. Prosta 1" + std::string(12, ' ') + "|",
                  "|" + std::string(19, ' ') + "|" + std::string(10, ' ') + "00-001 Warszawa" + std::string(10, ' ') + "|",
                  std::string(57, '-'),
                  "KOD |NAZWA               |   WARTOSC",
                  pl("A01 |Śruby M8            |     12.50"),
                  "A02 |Nakretki ~~NP       |      3.20",
                  pl("A03 |Podkładki           |      1.00"),
                  "A04 |Drut                |      2.00",
                  "Obroty strony            |     18.70",
                  "Obroty z przeniesienia   |      0.00"}) +
           "Obroty do przeniesienia  |     18.70";
  }

  // It ends after A06 because the stopped report breaks off there, while the whole report adds the
  // rest itself. The title block is missing, as it belongs to the first page only.
  std::string secondPageTop() const {
    return "\f\r" + lines({header(2), std::string(57, '-'), "KOD |NAZWA               |   WARTOSC",
                           pl("A05 |Gwoździe            |      0.50"), "A06 |Klej                |      4.25"});
  }

  std::string date;
};

// The second page adds up to 123456812.00, and with 18.70 brought forward to 123456830.70. Both
// are too wide for the sum lines, which keep the decimal point among the stars, whereas the
// record's own column is filled with ten stars.
TEST_F(GoldenReport, WholeReportWithPageSumsAndAnOverflowingAmount) {
  const std::string expected =
      firstPage() + secondPageTop() +
      lines({pl("A07 |Taśma               |      1.75"), "A08 |Farba               |     10.00",
             pl("A09 |Pędzel              |      6.00"), "A10 |Kabel               |**********",
             // the sums' picture marks its own overflow
             "Obroty strony            |*******.**", "Obroty z przeniesienia   |     18.70",
             "Obroty do przeniesienia  |*******.**", "Pozycji: 10"}) +
      "KONIEC ZESTAWIENIA   DATA: " + date + pl(" GODZ:hh:mm:ss  WYKONAŁ: Jan Kowalski");
  EXPECT_EQ(print(), expected);
  EXPECT_EQ(calls["WGLO"], 1);
  EXPECT_EQ(calls["WNAG"], 2);
  EXPECT_EQ(calls["WLIN"], 10);
  EXPECT_EQ(calls["WKON"], 1);
  EXPECT_EQ(calls["KONWYDR"], 1);
  EXPECT_EQ(calls["ENDWYDR"], 1);
  // The size is asserted first because the lines below index into the list. The second heading
  // gets 5, the record that opened the page, and 2, the number of that page.
  ASSERT_EQ(headerArguments.size(), 2u);
  EXPECT_TRUE(headerArguments[0][0].isNil());
  EXPECT_EQ(headerArguments[1][0].num(), 5);  // LP, the new LS and LW
  EXPECT_EQ(headerArguments[1][1].num(), 2);
  EXPECT_EQ(headerArguments[1][2].num(), 1);
}

// The record at which Esc is pressed still gets printed: A06 is in the file and A07 is not.
// ENDWYDR runs even for a stopped report, but the page sums, WKON and KONWYDR are left out.
TEST_F(GoldenReport, EscInTheMiddleSaysThePrintoutWasStopped) {
  escAtRecord = 6;
  dialogs.answers = {2};  // "Tak"
  const std::string expected = firstPage() + secondPageTop() +
                               pl("***** WYDRUK PRZERWANY !!! ***** GODZ:hh:mm:ss  WYKONAŁ: Jan Kowalski");
  EXPECT_EQ(print(), expected);
  EXPECT_EQ(dialogs.shown.back(), pl("Wciśnięto klawisz ESC;Przerwać wydruk ?"));
  EXPECT_EQ(calls["WKON"], 0);
  EXPECT_EQ(calls["KONWYDR"], 0);
  EXPECT_EQ(calls["ENDWYDR"], 1);
}

TEST_F(GoldenReport, EscAnsweredNoGoesOn) {
  escAtRecord = 6;
  dialogs.answers = {1};  // "Nie"
  EXPECT_NE(print().find("KONIEC ZESTAWIENIA"), std::string::npos);
  EXPECT_EQ(calls["WLIN"], 10);
}

TEST_F(GoldenReport, PaperRefusedAtAPageBreakStopsThePrintout) {
  OutputPath::current().printer().autoFeed = false;
  // Answers are one-based positions among the offered buttons, used up in the order the questions
  // come, so 2 picks "Rezygnacja" at the page break.
  dialogs.answers = {1, 2};  // paper for the start, then "Rezygnacja"
  const std::string printed = print();
  EXPECT_EQ(dialogs.offered[1], (std::vector<std::string>{"Kontynuacja", "Rezygnacja"}));
  EXPECT_NE(printed.find("***** WYDRUK PRZERWANY !!! *****"), std::string::npos);
  EXPECT_EQ(printed.find("A05"), std::string::npos);
  // The line hook had already run for A05 when the page break came up, so it counts five calls
  // although the text of A05 never reaches the file.
  EXPECT_EQ(calls["WLIN"], 5);
  EXPECT_EQ(calls["WKON"], 0);
}

TEST_F(GoldenReport, AWriteTheDiskRefusesIsAskedAboutAndWrittenAgain) {
  const std::string whole = print();
  // The seam is declared before the guard that installs it, so it is destroyed after the guard.
  testing::FaultSeam seam;
  const native::ScopedIoSeam installed(seam);
  seam.failCall(native::IoCall::Write, 1, ENOSPC, "GOLDEN.PRN");
  dialogs.answers = {1, 1};  // "Kasowanie" of the earlier file, then "Powtórzyć"
  EXPECT_EQ(print(), whole);
  EXPECT_EQ(dialogs.shown.back(), pl("BŁĄD WYDRUKU !;; sprawdź drukarkę (papier, włączenie)"));
  // One call for each of the two runs: the answer repeats the write and not the report.
  EXPECT_EQ(calls["WKON"], 2);
}

TEST_F(GoldenReport, AWriteRefusedAtAPageEndIsAskedAboutThereAndEscStopsThePrintout) {
  testing::FaultSeam seam;
  const native::ScopedIoSeam installed(seam);
  seam.failCall(native::IoCall::Write, 1, ENOSPC, "GOLDEN.PRN", true);  // the first page on
  dialogs.answers = {0};  // Esc at the refused write
  // The steps of print() are spelled out because it expects endOutputToFile() to succeed, and here
  // the refused bytes make it fail.
  ASSERT_TRUE(directOutputToFile("GOLDEN.PRN", false));
  printReport({"Zestawienie", "T1", {}});
  EXPECT_FALSE(endOutputToFile());
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown[0], pl("BŁĄD WYDRUKU !;; sprawdź drukarkę (papier, włączenie)"));
  EXPECT_EQ(calls["WLIN"], 5) << "asked as the fifth line found the first page full";
  EXPECT_EQ(calls["WKON"], 0);
}

TEST_F(GoldenReport, EmptyCargoSkipsTheEndHookButNotKonwydr) {
  cargoOnSetUp = false;
  EXPECT_NE(print().find("KONIEC ZESTAWIENIA"), std::string::npos);
  EXPECT_EQ(calls["WKON"], 0);
  EXPECT_EQ(calls["KONWYDR"], 1);
}

// The first title row is taken, so two descriptions use the free rows beside the address and the
// third adds a row with 35 blanks on the right. Texts are centred in 19 columns with the odd blank
// on the right: "Grupa: A" gets 5 before and 6 after.
TEST_F(GoldenReport, FilterDescriptionJoinsTheTitlesOnTheFirstPage) {
  ReportOptions::current().filterDescription = {"Magazyn: 01", "Okres: 2024", "Grupa: A"};
  const std::string printed = print();
  const std::string expected =
      "|ZESTAWIENIE TESTOWE|" + std::string(11, ' ') + "FIRMA TESTOWA" + std::string(11, ' ') + "|\r\n" +
      "|    Magazyn: 01    |" + std::string(11, ' ') + "ul. Prosta 1" + std::string(12, ' ') + "|\r\n" +
      "|    Okres: 2024    |" + std::string(10, ' ') + "00-001 Warszawa" + std::string(10, ' ') + "|\r\n" +
      "|     Grupa: A      |" + std::string(35, ' ') + "|\r\n" + std::string(57, '-');
  EXPECT_NE(printed.find(expected), std::string::npos) << printed.substr(0, 600);
}

// Of the keys A01 to A10 only A10 begins with "A1", so one line is laid out.
TEST_F(GoldenReport, ScopeLimitsTheRecordsToTheKeyPrefix) {
  ASSERT_TRUE(directOutputToFile("SCOPE.PRN", false));
  printRecords({"Zestawienie", "T1", {}}, xbase::Value("A1"), "Zestawienie");
  ASSERT_TRUE(endOutputToFile());
  EXPECT_EQ(calls["WLIN"], 1);
  EXPECT_NE(testing::readFile(file("SCOPE.PRN")).find("A10 |Kabel"), std::string::npos);
}

// Unlike a report stopped with Esc, one cancelled by the start hook does not reach ENDWYDR either,
// and its file stays empty.
TEST_F(GoldenReport, StartHookCancelsTheReport) {
  cancelAtStart = true;
  EXPECT_EQ(print(), "");
  EXPECT_EQ(calls["WGLO"], 0);
  EXPECT_EQ(calls["ENDWYDR"], 0);
}

}  // namespace
}  // namespace gm::output
