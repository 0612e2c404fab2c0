// The output path: moves and tokens into a print file, text that holds
// "~~" printed as text, the text printer behind a CUPS queue (escape codes
// of its driver, moves, the document frame), and the failures a report
// must not hide.
#include "library/output/printer_session.h"
#include "library/output/print_target.h"
#include "output_fixture.h"
#include "recording_page_printer.h"
#include "support/fake_cups.h"

namespace gm::output {
namespace {

using Mode = native::PrintFileWriter::Mode;

// Drives the output path with moves, writes and codes and compares the bytes or calls that come
// out at the other end. Output flows from the path through the console's current target, which
// must be set to the printer before anything is written, to a print file, a CUPS queue or a page
// printer object. What has been written is checked after the file or printer is closed, except for
// the page printer, whose calls are recorded as they happen. Position, printer record and failure
// flag belong to the one current path, so earlier calls in a test affect later ones.
class OutputPathTest : public test::OutputTest {
 protected:
  OutputPath& path() { return OutputPath::current(); }
  // Output to the print file OUT.PRN from row 0.
  void toFile() {
    ASSERT_TRUE(path().console().openPrintFile(file("OUT.PRN"), Mode::Replace).ok());
    path().useFileValues();
    path().console().setTarget(ConsoleDevice::Target::Printer);
  }
  std::string printed() {
    // The file is closed before it is read, so that all the output is in it.
    path().console().closePrintFile();
    return testing::readFile(file("OUT.PRN"));
  }
};

TEST_F(OutputPathTest, MovesOnAPrintFileBecomeLineAndPageEnds) {
  toFile();
  // This sets the known position without printing anything, which makes the next move, to row 3,
  // go backwards.
  path().setPosition(10, 4);
  path().moveTo(3, 2);    // a lower row: a new page, three lines, two blanks
  path().write("ab");
  // After "ab" the column is 4, so column 1 is reached by a carriage return and one blank, and "c"
  // is printed over the same row.
  path().moveTo(3, 1);    // a lower column on the same row
  path().write("c");
  path().moveTo(4, 0);
  EXPECT_EQ(printed(), "\f\r\r\n\r\n\r\n  ab\r c\r\n");
}

TEST_F(OutputPathTest, OnlyLineAndPageTokensReachAPrintFile) {
  toFile();
  path().write("x");
  // Of all these positions just 5, the line end, and 6, the page end, leave bytes in the file;
  // bold and width codes vanish.
  for (int position = 5; position <= 30; ++position) path().code(position);
  path().token(Token::width(18));
  path().widthCode(200);
  EXPECT_EQ(printed(), "x\r\n\f\r");
}

TEST_F(OutputPathTest, TildesInDataArePrintedNeverPerformed) {
  toFile();
  path().write("~~NP    name~~BON   ");
  EXPECT_EQ(printed(), "~~NP    name~~BON   ");
}

TEST_F(OutputPathTest, PrinterPathWithoutAPrinterSaysSoOnceAndFails) {
  // The target is set without openPrinter, so the first write fails and reports it. The failure
  // then stays set, which keeps the second write quiet until clearFailure.
  path().console().setTarget(ConsoleDevice::Target::Printer);
  path().write("a");
  path().write("b");
  EXPECT_TRUE(path().failed());
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Brak zdefiniowanej drukarki"}));
  path().clearFailure();
  EXPECT_FALSE(path().failed());
}

TEST_F(OutputPathTest, TextPrinterGetsItsDriverCodesThroughTheQueue) {
  testing::FakeCups cups;
  writeDrivers();
  textPrinter();
  // The fixture's printer does not eject at the end; switching it on accounts for the form feed
  // that closes the job.
  path().printer().ejectAtEnd = true;
  ASSERT_TRUE(openPrinter("Raport"));
  path().console().setTarget(ConsoleDevice::Target::Printer);
  startPrintDocument("Raport");
  path().moveTo(1, 2);
  path().code(11);
  path().write(pl("ą"));
  path().code(12);
  path().widthCode(97);        // 17 CPI: more than 1.2 page widths
  path().moveTo(0, 0);         // a lower row: new page
  // At 17 CPI, 136 columns take the same width as 80 at 10 CPI.
  EXPECT_EQ(path().maxWidth(), 136);
  endPrintDocument();
  ASSERT_TRUE(closePrinter());
  // The raw option makes the queue pass the escape codes on without converting them.
  EXPECT_EQ(cups.lastArguments(), (std::vector<std::string>{"-d", "TESTQ", "-o", "raw", "-t", "Raport"}));
  EXPECT_EQ(cups.lastJob(), "\x1b@"            // initialisation
                            "\r\n  \x1b" "E\xA5\x1b" "F"  // row 1, column 2, bold, the letter in CP 852
                            "\x0F"              // 17 CPI
                            "\x0C"              // new page
                            "\x12\x1b@\x12\x0C");  // end: 10 CPI, reset, eject
}

TEST_F(OutputPathTest, ControlCodesOffKeepOnlyLineAndPageEnds) {
  testing::FakeCups cups;
  writeDrivers();
  textPrinter();
  path().printer().codesEnabled = false;
  ASSERT_TRUE(openPrinter("x"));
  path().console().setTarget(ConsoleDevice::Target::Printer);
  path().code(11);
  path().code(5);
  // Bold comes back as an empty string, while the line end stays, since the layout of a report
  // depends on it.
  EXPECT_EQ(path().controlCode(11), "");
  EXPECT_EQ(path().controlCode(5), "\r\n");
  ASSERT_TRUE(closePrinter());
  EXPECT_EQ(cups.lastJob(), "\r\n");
}

TEST_F(OutputPathTest, PrinterThatCannotBeOpenedOrHasNoBackEndIsRefused) {
  writeDrivers();
  textPrinter("/nonexistent/lp0");
  EXPECT_FALSE(openPrinter("x"));
  EXPECT_EQ(dialogs.shown.back(), pl("Błąd podczas próby przygotowania do wydruku drukarki:;") + "/nonexistent/lp0");
  // The record now asks for a page printer, but no back end was set for that kind, so opening
  // fails before any output.
  path().printer().kind = PrinterKind::Page;
  EXPECT_FALSE(openPrinter("x"));
  EXPECT_NE(dialogs.shown.back().find(pl("Wydruk graficzny nie jest dostępny")), std::string::npos);
  path().printerName.clear();
  PrinterList::current().printers.clear();
  EXPECT_FALSE(openPrinter("x"));
  EXPECT_EQ(dialogs.shown.back(), "Brak drukarki.");
}

TEST_F(OutputPathTest, PagePrinterBackEndGivesItsPageAndTakesTokensAsCalls) {
  // The path takes ownership of the printer that the factory makes. This pointer just lets the
  // test look at the recorded calls, and it does so before the close.
  RecordingPagePrinter* printer = nullptr;
  path().setBackend(PrinterKind::Page, [&](const PrinterRecord&, std::string_view, std::string&) {
    auto made = std::make_unique<RecordingPagePrinter>();
    printer = made.get();
    return made;
  });
  textPrinter();
  path().printer().kind = PrinterKind::Page;
  ASSERT_TRUE(openPrinter("x"));
  EXPECT_EQ(path().printer().pageLength, 65);  // the object's last row and column
  EXPECT_EQ(path().printer().pageWidth, 79);
  path().console().setTarget(ConsoleDevice::Target::Printer);
  path().write("ab");
  path().code(11);
  path().write("cd");
  path().code(12);
  EXPECT_EQ(printer->calls, (std::vector<std::string>{"TextOut(ab)", "Bold(800)", "TextOut(cd)", "Bold(0)"}));
  EXPECT_TRUE(closePrinter());
}

TEST_F(OutputPathTest, FailedJobIsReportedAtTheClose) {
  testing::FakeCups cups;
  // The queue's failure does not show at the opening or the write, so closePrinter's result must
  // be checked to learn that a job was lost.
  cups.failWith("lp: Unable to connect");
  writeDrivers();
  textPrinter();
  ASSERT_TRUE(openPrinter("x"));
  path().console().setTarget(ConsoleDevice::Target::Printer);
  path().write("line");
  EXPECT_FALSE(closePrinter());
  EXPECT_NE(dialogs.shown.back().find("Unable to connect"), std::string::npos);
}

TEST_F(OutputPathTest, FormsOpenKeepsCharsetAndFontAsTheyWere) {
  testing::FakeCups cups;
  writeDrivers();
  textPrinter();
  path().printer().charset = 238;
  ASSERT_TRUE(openPrinterForForms("x"));
  // The printer object works with charset 255 while the record keeps its 238, so opening for forms
  // does not alter the stored settings.
  EXPECT_EQ(path().printerObject()->charset(), 255);
  EXPECT_EQ(path().printer().charset, 238);
  EXPECT_EQ(path().printer().fontName, "Courier New CE");
  ASSERT_TRUE(closePrinter());
}

TEST_F(OutputPathTest, PrintFileNamesAndTheExistingFileQuestion) {
  EXPECT_EQ(printFileName("rap1"), "RAP1.PRN");
  EXPECT_EQ(printFileName("a.txt"), "A.TXT");
  // An extension of three letters is kept, but the four of "text" do not count as one, so .PRN is
  // added after it.
  EXPECT_EQ(printFileName("a.text"), "A.TEXT.PRN");
  testing::writeFile(file("RAP1.PRN"), "old\r\n");
  // Answers are positions in the list offered: 3 gives up, 2 appends to the old contents, and 1
  // deletes them, which leaves an empty file when nothing is written.
  dialogs.answers = {3};
  EXPECT_FALSE(directOutputToFile("RAP1.PRN", false));
  EXPECT_EQ(dialogs.offered.back(), (std::vector<std::string>{"Kasowanie", "Dopisywanie", "Rezygnacja"}));
  dialogs.answers = {2};
  ASSERT_TRUE(directOutputToFile("RAP1.PRN", false));
  path().console().setTarget(ConsoleDevice::Target::Printer);
  path().write("new");
  ASSERT_TRUE(endOutputToFile());
  EXPECT_EQ(testing::readFile(file("RAP1.PRN")), "old\r\nnew");
  dialogs.answers = {1};
  ASSERT_TRUE(directOutputToFile("RAP1.PRN", false));
  ASSERT_TRUE(endOutputToFile());
  EXPECT_EQ(testing::readFile(file("RAP1.PRN")), "");
}

TEST_F(OutputPathTest, FileAnotherReportWritesCannotBeTaken) {
  // This writer holds the file open until the test ends, standing for a report still being
  // printed.
  native::PrintFileWriter other;
  ASSERT_TRUE(native::PrintFileWriter::open(file("WYDRUK.PRN"), Mode::Replace, other).ok());
  // The user chooses to delete, but the file is held by the other writer, so the call fails with a
  // message and does not take it over.
  dialogs.answers = {1};
  EXPECT_FALSE(directOutputToFile("WYDRUK.PRN", false));
  EXPECT_EQ(dialogs.shown.back(), pl("Nie udało się skasować zbioru WYDRUK.PRN"));
  EXPECT_FALSE(directOutputToFile("WYDRUK.PRN", true));
  EXPECT_EQ(dialogs.shown.back(), pl("Brak praw dostępu do WYDRUK.PRN"));
}

}  // namespace
}  // namespace gm::output
