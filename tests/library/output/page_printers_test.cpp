// The printers that draw pages: the PDF emulator writes a report chosen in
// the chooser into a PDF file (its text read back with pdftotext), the page
// printer hands the drawing to a CUPS queue as one job; the grid, the width
// token, super- and subscript, the fonts refused, the frame pieces and the
// file names and margins the makers derive from the record.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "library/output/box_drawing.h"
#include "library/output/drawn_page_printer.h"
#include "library/output/output_chooser.h"
#include "library/output/page_backends.h"
#include "library/output/pdf_emulator.h"
#include "library/output/printer_session.h"
#include "library/output/queue_page_printer.h"
#include "library/output/test_page.h"
#include "library/output/virtual_printer.h"
#include "library/output/width_rules.h"
#include "platform/xbase/functions.h"
#include "report_fixture.h"
#include "support/bmp_files.h"
#include "support/fake_cups.h"

namespace gm::output {
namespace {

namespace key = console::key;

using test::havePoppler;
using test::outputLines;

// The height of an A4 sheet in points, 297 mm at 72 points an inch; the grid test works out its
// row counts from it.
constexpr double kA4Height = 841.89;

// The text pdftotext reads from the file, laid out; nullopt without it.
std::optional<std::string> pdfText(const std::string& file) {
  // The single quotes keep a path with spaces one word for the shell. With -layout the columns of
  // a report line stay side by side, so that a test can look for "A01 |" and the name after it in
  // one piece, and "-" sends the text to the pipe.
  const std::string command = "pdftotext -layout '" + file + "' - 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  // A missing pdftotext does not show here, since popen only starts a shell; it shows in the exit
  // status below.
  if (!pipe) return std::nullopt;
  std::string text;
  char buffer[4096];
  // A read may return less than the buffer holds, so just the bytes received are appended; a count
  // of 0 ends the loop.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  // The exit status decides: when pdftotext fails, text already read is dropped and the caller
  // gets nullopt. An empty string therefore means a PDF read without trouble that holds no text.
  return ::pclose(pipe) == 0 ? std::optional(text) : std::nullopt;
}

// Tests of the page printers work at two levels. Those that need a file or a job open a printer
// through the makers, the chooser or openPrinter and look at what comes out; those that need only
// the grid, the tokens or the text state take a printer from drawn() and ask it directly.
class PagePrintersTest : public test::ReportTest {
 protected:
  // GoogleTest builds the fixture anew for each test, so the page backends are connected to the
  // current output path before the body of a test opens a printer.
  PagePrintersTest() { connectPageBackends(OutputPath::current()); }

  // Makes a printer straight from the record, past the checks of fonts and file names in the
  // makers. Landscape, margins and size are read at the call, so a test must change the record
  // first; the grid comes back through the same record, which is passed by reference.
  std::unique_ptr<DrawnPagePrinter> drawn(PrinterRecord& record) {
    PageSetup setup;
    setup.landscape = record.landscape;
    setup.margins = record.margins;
    setup.fonts = {"Courier", "Courier-Bold", "Courier-Oblique"};
    setup.fontSize = record.fontSize;
    return DrawnPagePrinter::create(record, std::move(setup));
  }
};

TEST_F(PagePrintersTest, AReportThroughTheChooserBecomesAPdfWithItsPolishLetters) {
  makeReportTable({{"A01", pl("Żółć łąki"), 1}, {"A02", pl("Ćma Ęą"), 2}, {"A03", "Trzeci", 3}});
  PrinterRecord& record = pdfPrinter();
  // Opening a page printer writes its own grid into the record, so the width is kept here to show
  // that the chooser restores it.
  const int pageWidth = record.pageWidth;
  ChooserRequest request;
  request.report = {"Zestawienie", "T1", {}};
  request.identity = "ZestawienieTEST";
  // The whole script of keys is queued before chooseOutput, which reads it while it runs. The
  // snapshot falls between the opening of the file dialog and Ctrl+Y, so it still shows the
  // proposed name ending in "_raport.pdf"; the name typed next is the one the file gets.
  keys({key::Down, key::Enter, kSnapshot, key::CtrlY});  // "Drukarka": where to write is asked
  type("Zestawienie");
  keys({key::Enter, key::Esc});
  EXPECT_TRUE(chooseOutput(request));
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_NE(rowWith(0, "Wybór pliku PDF"), "");
  EXPECT_NE(rowWith(0, "_raport.pdf"), "");
  for (const std::string& shown : dialogs.shown) EXPECT_EQ(shown.find(pl("Błąd")), std::string::npos) << shown;
  const std::string pdf = testing::readFile(file("Zestawienie.pdf"));
  // rfind with position 0 can match at the start only, so this is a test for the prefix, and it
  // does not search the rest of the file.
  ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_EQ(OutputPath::current().printer().pageWidth, pageWidth);  // given back
  EXPECT_FALSE(OutputPath::current().printer().documentOpen);
  // The skip stands after the checks that need no outside program, so the file, the record and the
  // dialogs are still tested where poppler is missing.
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  const std::optional<std::string> text = pdfText(file("Zestawienie.pdf"));
  ASSERT_TRUE(text);
  for (const char* line : {"A01 |Żółć łąki", "A02 |Ćma Ęą", "A03 |Trzeci", "ZESTAWIENIE TESTOWE"})
    EXPECT_NE(text->find(line), std::string::npos) << line << "\n" << *text;
}

TEST_F(PagePrintersTest, BufferedImagesComeOnEveryPage) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  PrinterRecord& record = pdfPrinter();
  // The image: a page of an emulator's PDF, rendered small.
  openPdfEmulator(record, file("obraz"))->finish();
  // At 4 dots an inch an A4 page becomes a picture of roughly 33 by 47 pixels. With -singlefile
  // the page number is left out of the name, which gives the "obraz.png" used below.
  ASSERT_EQ(std::system(("pdftoppm -r 4 -png -singlefile '" + file("obraz.pdf") + "' '" + file("obraz") + "'").c_str()), 0);
  std::unique_ptr<PrinterObject> object = openPdfEmulator(record, file("strony"));
  // The maker returns the base type, while the image calls belong to DrawnPagePrinter. The object
  // keeps the ownership, so the reference is good only as long as the object lives.
  auto& printer = static_cast<DrawnPagePrinter&>(*object);
  printer.setImage(file("obraz.png"), 1, 1, 4, 4, true);
  printer.setImage(file("obraz.png"), 10, 1, 4, 4, false);
  // This file does not exist; it must add no image to the counts below and must not stop the
  // document.
  printer.setImage(file("brak.png"), 20, 1, 4, 4, false);
  printer.drawImage(file("obraz.png"), 30, 1, 4, 4);
  // Two new pages after the first make three, so that the buffered images have pages to return on.
  for (int page = 0; page < 2; ++page) printer.newPage();
  printer.endDocument();
  object->finish();
  std::map<int, int> imagesOnPage;
  const std::vector<std::string> listed = outputLines("pdfimages -list '" + file("strony.pdf") + "'");
  // The first two lines of the listing are its heading and a rule, so the images start at index 2.
  // Each begins with its page number, which atoi reads up to the next blank.
  for (std::size_t i = 2; i < listed.size(); ++i) ++imagesOnPage[std::atoi(listed[i].c_str())];
  // Page 1 has the two buffered images and the one from drawImage, 3 in all; pages 2 and 3 have
  // the two buffered ones. The last argument of setImage, true for one and false for the other,
  // makes no difference to the count.
  EXPECT_EQ(imagesOnPage, (std::map<int, int>{{1, 3}, {2, 2}, {3, 2}}));
}

TEST_F(PagePrintersTest, BmpPicturesAreDrawnWithTheirPixelsAndABadOneIsReported) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  // Three columns, so that the rows are padded; two rows, so that the
  // bottom-up order shows.
  const testing::BmpPicture picture = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                       {{255, 255, 255}, {0, 0, 0}, {128, 64, 32}}};
  // The pixels in the order of a binary PPM file: rows from the top, three bytes to a pixel,
  // without padding. For this picture that is 2 x 3 x 3 = 18 bytes.
  std::string expected;
  for (const auto& row : picture)
    for (const testing::BmpPixel& pixel : row) expected.append(pixel.begin(), pixel.end());
  const struct {
    const char* name;
    std::string bytes;
    // False for a file that is no bitmap and for a bitmap without pixels: both must end in a
    // message and leave the document usable. The upper-case extension of one good file must count
    // as well.
    bool drawn;
  } cases[] = {{"obraz24.bmp", testing::bmpFile(picture, 24), true},
               {"obraz8.BMP", testing::bmpFile(picture, 8), true},
               {"tekst.bmp", "To nie jest obrazek.", false},
               {"pusty.bmp", testing::bmpFile({}, 24), false}};
  PrinterRecord& record = pdfPrinter();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the messages of the case before must go, or the exact
    // comparisons below would see them.
    dialogs.shown.clear();
    testing::writeFile(file(c.name), c.bytes);
    std::unique_ptr<PrinterObject> object = openPdfEmulator(record, file("obraz"));
    static_cast<DrawnPagePrinter&>(*object).drawImage(file(c.name), 1, 1, 4, 4);
    // Text written after the picture shows that the document goes on, also when the picture was
    // refused.
    object->textOut("Dalej");
    object->finish();
    const std::optional<std::string> text = pdfText(file("obraz.pdf"));
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Dalej"), std::string::npos) << *text;
    const std::vector<std::string> listed = outputLines("pdfimages -list '" + file("obraz.pdf") + "'");
    if (!c.drawn) {
      // Two lines are the heading alone: no image got into the PDF.
      EXPECT_EQ(listed.size(), 2u);
      EXPECT_EQ(dialogs.shown, std::vector<std::string>{pl("Błąd wykonania : 4144;(BMP)")});
      continue;
    }
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(listed.size(), 3u);
    std::istringstream columns(listed[2]);
    std::string page, number, type, width, height, colour;
    columns >> page >> number >> type >> width >> height >> colour;
    EXPECT_EQ(type + " " + width + "x" + height + " " + colour, "image 3x2 rgb");
    ASSERT_EQ(std::system(("pdfimages '" + file("obraz.pdf") + "' '" + file("wyjete") + "'").c_str()), 0);
    const std::string ppm = testing::readFile(file("wyjete-000.ppm"));
    ASSERT_EQ(ppm.rfind("P6\n3 2\n255\n", 0), 0u) << ppm.substr(0, 16);
    // The pixels are the tail of the file after the header, so the last 18 bytes are compared.
    // Padding left in a row, rows in bottom-up order or swapped colours would each change them.
    EXPECT_EQ(ppm.substr(ppm.size() - expected.size()), expected);
  }
}

TEST_F(PagePrintersTest, TheEmulatorWidensEveryLineByItsLength) {
  const struct {
    PrinterKind kind;
    bool landscape;
    int length;
    // Three kinds of expectation: a number is the width token itself, nullopt means that no token
    // is given, and 0 is a mark that the answer must equal pageWidthToken for the same record. The
    // same 132 characters need 17 an inch upright but 12 on the longer side of the sheet.
    std::optional<int> perInch;
  } cases[] = {{PrinterKind::Pdf, false, 132, 17}, {PrinterKind::Pdf, true, 132, 12},
               {PrinterKind::Pdf, false, 40, 5},   {PrinterKind::Page, false, 40, std::nullopt},
               {PrinterKind::Page, false, 300, 0}};
  for (const auto& c : cases) {
    PrinterRecord& record = pdfPrinter();
    record.kind = c.kind;
    record.landscape = c.landscape;
    const auto printer = drawn(record);
    ASSERT_TRUE(printer);
    const std::optional<Token> token = printer->widthToken(c.length);
    if (c.perInch == 0) {  // the page printers' rule over the record
      EXPECT_EQ(token, pageWidthToken(record, c.length));
      ASSERT_TRUE(token);
      continue;
    }
    EXPECT_EQ(token, c.perInch ? std::optional(Token::width(*c.perInch)) : std::nullopt) << c.length;
  }
}

TEST_F(PagePrintersTest, TheGridFollowsSizeAndMarginsAndIsWrittenIntoTheRecord) {
  const struct {
    int size;
    std::array<double, 4> margins;  // left, right, top, bottom
    // The top margin counts twice in these figures: a top of 20 takes 40 points, and 10 with a
    // bottom of 30 takes 50. In the last case 791.89 / 12 is 65.99, which makes 65 rows, as a part
    // of a row is dropped.
    int rows;
    // At size 10 a cell is 6 points wide, and 595.28 / 6 gives 99 whole columns. At size 12 it is
    // 7.2 points, and the 523.28 points between the side margins give 72.
    int columns;  // of "A" 0.6 size wide on 595.28 points less the sides
  } cases[] = {{10, {0, 0, 20, 0}, static_cast<int>((kA4Height - 40) / 10), 99},
               {10, {0, 0, 0, 0}, static_cast<int>(kA4Height / 10), 99},
               {12, {36, 36, 10, 30}, static_cast<int>((kA4Height - 50) / 12), 72}};
  for (const auto& c : cases) {
    PrinterRecord& record = pdfPrinter();
    record.fontSize = c.size;
    record.margins = c.margins;
    const auto printer = drawn(record);
    ASSERT_TRUE(printer);
    // maxRow and maxCol are the last positions counted from 0, hence the 1 added for a count. The
    // record takes the last positions themselves, as the checks below show.
    EXPECT_EQ(printer->maxRow() + 1, c.rows) << c.size;
    EXPECT_EQ(printer->maxCol() + 1, c.columns) << c.size;
    EXPECT_EQ(record.pageLength, printer->maxRow());
    EXPECT_EQ(record.pageWidth, printer->maxCol());
    // Twice the width per inch fits twice the columns.
    printer->setFontWidth(static_cast<int>(72 / (0.6 * c.size) * 2 + 0.5));
    // The margin of 2 is for the dropped parts of columns: at size 12 the width is 20 an inch, a
    // cell is 3.6 points and 145 columns fit, not 2 x 72 = 144.
    EXPECT_NEAR(printer->maxCol() + 1, 2 * c.columns, 2) << c.size;
  }
}

TEST_F(PagePrintersTest, ScriptsShrinkTheTextAndTheBaselineComesBack) {
  PrinterRecord& record = pdfPrinter();
  const auto printer = drawn(record);
  ASSERT_TRUE(printer);
  // The steps run in this order on one printer, each starting from the state the last one left. A
  // script is drawn at three quarters of size 10 and moved by a quarter of it. Superscript
  // switched on within subscript replaces it, and switching it off returns to plain text, not to
  // the subscript; the last step switches off what is no longer on.
  const struct {
    TokenCode code;
    double rise;
    double size;
  } steps[] = {{TokenCode::SuperscriptOn, 2.5, 7.5},  {TokenCode::SuperscriptOff, 0, 10},
               {TokenCode::SubscriptOn, -2.5, 7.5},   {TokenCode::SuperscriptOn, 2.5, 7.5},
               {TokenCode::SuperscriptOff, 0, 10},    {TokenCode::SubscriptOff, 0, 10}};
  for (const auto& step : steps) {
    printer->perform(Token::at(static_cast<int>(step.code)));
    printer->textOut("x");
    EXPECT_DOUBLE_EQ(printer->textRise(), step.rise) << static_cast<int>(step.code);
    EXPECT_DOUBLE_EQ(printer->drawnSize(), step.size) << static_cast<int>(step.code);
  }
  // The scripts move only the drawn text: the printer is still on its first row and the line
  // height is still that of the full size.
  EXPECT_EQ(printer->row(), 0);
  EXPECT_EQ(printer->metrics().lineHeight, 10);
}

TEST_F(PagePrintersTest, FontsThatCannotBeHadPrintNothing) {
  // The first two cases cannot find a font, by name or by path, and give the same message. The
  // third has a good base font but no bold one, which is reported as an incomplete set.
  const struct {
    const char* base;
    const char* bold;
    const char* message;
  } cases[] = {{"Nieznany", "Courier-Bold", "Brak lub błąd odczytu plików z fontami."},
               {"/brak/font.ttf", "/brak/font.ttf", "Brak lub błąd odczytu plików z fontami."},
               {"Courier", "", "Brak określenia wszystkich odmian fontów."}};
  for (const auto& c : cases) {
    PrinterRecord& record = pdfPrinter();
    record.fontName = c.base;
    record.pdfBoldFont = c.bold;
    dialogs.shown.clear();
    // The maker returns null after exactly one message and leaves the record without an open
    // document, so a caller has nothing to close.
    EXPECT_FALSE(openPdfEmulator(record, "Raport"));
    ASSERT_EQ(dialogs.shown.size(), 1u) << c.base;
    EXPECT_EQ(dialogs.shown.front(), pl(c.message));
    EXPECT_FALSE(record.documentOpen);
  }
}

TEST_F(PagePrintersTest, ThePagePrinterHandsOnePdfJobToTheQueue) {
  testing::FakeCups cups;
  PrinterRecord& record = pdfPrinter();
  record.kind = PrinterKind::Page;
  record.target = "TESTQ";
  record.margins = {10, 10, 10, 10};
  // Opened only for its page size: no job.
  std::unique_ptr<PrinterObject> printer = openQueuePagePrinter(record, "Strona");
  ASSERT_TRUE(printer);
  // finish returns an empty text on success and the message of the queue on failure. Without
  // startDocument there is nothing to send, so this is a success with no job.
  EXPECT_EQ(printer->finish(), "");
  EXPECT_EQ(cups.jobCount(), 0);

  printer = openQueuePagePrinter(record, pl("Zestawienie żółte"));
  ASSERT_TRUE(printer);
  printer->startDocument("Zestawienie");
  printer->textOut(pl("Łódź"));
  EXPECT_EQ(printer->finish(), "");
  EXPECT_EQ(cups.jobCount(), 1);
  // The job carries the name given when the printer was opened, not the one passed to
  // startDocument, and its letters arrive in UTF-8.
  EXPECT_EQ(cups.lastArguments(), (std::vector<std::string>{"-d", "TESTQ", "-t", "Zestawienie żółte"}));
  EXPECT_EQ(cups.lastJob().rfind("%PDF", 0), 0u);

  cups.failWith("lp: The printer or class does not exist.");
  printer = openQueuePagePrinter(record, "Drugi");
  ASSERT_TRUE(printer);
  printer->startDocument("Drugi");
  EXPECT_EQ(printer->finish(), "lp: The printer or class does not exist.");
}

TEST_F(PagePrintersTest, MarginsInMillimetresLieOnWholeDots) {
  const struct {
    // Margins are rounded to dots before they become points: 10 mm at 300 dots an inch is 118.11
    // dots, taken as 118, which is 28.32 points and not 28.35.
    double millimetres;
    int dotsPerInch;
    double points;
  } cases[] = {{0, 300, 0}, {25.4, 300, 72}, {10, 300, 118 * 72 / 300.0}, {10, 600, 236 * 72 / 600.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(marginPoints(c.millimetres, c.dotsPerInch), c.points) << c.millimetres;
}

TEST_F(PagePrintersTest, TheTestPageRulesTheWholeSheetWithoutSideMargins) {
  PrinterRecord& record = pdfPrinter();
  record.margins = {72, 72, 0, 0};
  const TestPrintout printout = printTestPage(record);
  EXPECT_TRUE(printout.printed);
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  // The units rows of the rulers in 10 characters an inch: where each starts
  // and how many columns it has.
  std::vector<std::pair<double, std::size_t>> rulers;
  for (const std::string& line : outputLines("pdftotext -bbox '" + file(pl("Strona testowa.pdf")) + "' - 2>/dev/null")) {
    // With -bbox each word stands on its own line as an element with its coordinates. The match
    // begins at the quote that closes the last attribute, so the digits start two characters on,
    // and the length up to the next "<" is the number of columns.
    const std::size_t word = line.find("\">1234567890");
    const std::size_t x = line.find("xMin=\"");
    if (word == std::string::npos || x == std::string::npos) continue;
    const std::size_t end = line.find('<', word);
    rulers.emplace_back(std::stod(line.substr(x + 6)), end - word - 2);
  }
  ASSERT_FALSE(rulers.empty());
  // The last ruler found is the one over the whole sheet. It must start at the edge of the paper
  // although the record asks for 72 points at each side.
  const auto [sheetX, sheetColumns] = rulers.back();
  EXPECT_LT(sheetX, 1.0);
  EXPECT_GT(rulers.front().first, 71.0);  // the first ruler inside the margins
  EXPECT_EQ(sheetColumns, 82u);           // an A4 sheet (595 points) of 7.2-point cells (10 an inch)
}

TEST_F(PagePrintersTest, IspdfIsTrueOnlyWhileAnEmulatorDocumentIsOpen) {
  pdfPrinter();
  // The function is called anew at each check, so the three answers follow the opening and closing
  // of the document.
  const auto isPdf = [] { return xbase::functions().call("ISPDF", xbase::ValueList{}).logicalOr(true); };
  EXPECT_FALSE(isPdf());
  ASSERT_TRUE(openPrinter("Dokument"));
  EXPECT_TRUE(isPdf());
  EXPECT_TRUE(closePrinter());
  EXPECT_FALSE(isPdf());
}

TEST_F(PagePrintersTest, ADocumentNameBecomesASafeFileName) {
  // Characters that file names cannot carry everywhere become "_", one for one, while blanks stay.
  // A "/" is kept as a folder, a backslash is not. ".pdf" is added unless the name has it already
  // in either case, so "WYDRUK.PRN" gets a second extension.
  const struct {
    const char* document;
    const char* file;
  } cases[] = {{"Zestawienie", "Zestawienie.pdf"},
               {"Stan: *?<>|\"", "Stan_ ______.pdf"},
               {"wydruki/Raport.PDF", "wydruki/Raport.PDF"},
               {"WYDRUK.PRN", "WYDRUK.PRN.pdf"},
               {"wydruki/Rap\\1", "wydruki/Rap_1.pdf"}};
  for (const auto& c : cases) EXPECT_EQ(pdfFileOfDocument(c.document), c.file) << c.document;
  EXPECT_EQ(pdfFileOfDocument(pl("Wydruki z obrotów")), "Wydruki z obrotów.pdf");  // a UTF-8 file name
}

// A form's document is named by its kind and number, whose "/" is part of
// the name: the PDF is written beside the others, not into a folder "WZ26".
TEST_F(PagePrintersTest, AFormsDocumentNumberNamesItsPdfFile) {
  pdfPrinter();
  // Unlike pdfFileOfDocument, which keeps "/" as a folder, opening for forms turns it into "_"
  // before the file is named.
  ASSERT_TRUE(openPrinterForForms("WZ26/0000090"));
  EXPECT_TRUE(closePrinter());
  EXPECT_EQ(testing::readFile(file("WZ26_0000090.pdf")).rfind("%PDF", 0), 0u);
}

TEST_F(PagePrintersTest, TheVirtualPrinterWritesTheFileTheUserNames) {
  writeDrivers();
  PrinterRecord& record = pdfPrinter();
  record.kind = PrinterKind::RawText;
  record.target = "Drukarka wirtualna 1";
  record.driver = "EPSON";
  record.charset = charset::kHtml;
  OutputPath::current().printerName = record.target;
  // The answer to the question for a file name is queued first, because openPrinter asks it before
  // it returns.
  type("wirtualny");
  keys({key::Enter});
  ASSERT_TRUE(openPrinter("Zestawienie"));
  startPrintDocument("Zestawienie");
  OutputPath::current().console().setTarget(ConsoleDevice::Target::Printer);
  // The three bytes are a frame corner, a line and a corner in PL852, next to letters in the same
  // code page, so that one write covers both ways of converting.
  OutputPath::current().write(pl("Łąka ") + "\xDA\xC4\xBF");
  EXPECT_TRUE(closePrinter());
  // The driver's initialisation, then the text as a web page's.
  EXPECT_EQ(testing::readFile(file("wirtualny.HTML")), "\x1b@" + codepage::recode(pl("Łąka "), codepage::CodePage::Pl852,
                                                                                  codepage::CodePage::Windows1250) +
                                                           "&#9484;&#9472;&#9488;");
}

TEST(VirtualPrinterTest, HtmlHasReferencesForTheFramesAndWindowsLetters) {
  const struct {
    // A std::string and not a character pointer, because one case holds a zero byte in the middle;
    // the conversion must drop it and keep the "b" after it.
    std::string pl852;
    std::string html;
  } cases[] = {{"\xC9\xCD\xBB", "&#9556;&#9552;&#9559;"},
               {"\xBA" + codepage::pl852("ż") + "\xBA", "&#9553;\xBF&#9553;"},
               {std::string("a\0b", 3), "ab"},
               {"<script>\"A&B\"</script>", "&lt;script&gt;&quot;A&amp;B&quot;&lt;/script&gt;"},
               {"\xC5", "?"}};  // a crossing has no reference
  // Each input byte is converted once. The letter ż becomes 0xBF in Windows-1250, the very byte
  // that is a frame corner in PL852, so a second pass over the result would turn the letter into a
  // reference.
  for (const auto& c : cases) EXPECT_EQ(htmlConverted(c.pl852), c.html) << c.pl852;
  EXPECT_TRUE(isVirtualPrinter("Drukarka wirtualna HTML"));
  EXPECT_FALSE(isVirtualPrinter("Drukarka"));
}

TEST(BoxDrawingTest, TheFramePiecesOfPl852AreDrawnAndNothingElse) {
  // PL852 has letters where code page 437 has corners that mix single and double lines, 0xB5 for
  // example. Such bytes must not count as pieces, or text would be drawn as frames.
  const std::set<int> pieces = {0xB3, 0xB4, 0xB9, 0xBA, 0xBB, 0xBC, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3,
                                0xC4, 0xC5, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xD9, 0xDA};
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    const std::optional<BoxPiece> piece = boxPiece(static_cast<unsigned char>(byte));
    EXPECT_EQ(piece.has_value(), pieces.count(byte) == 1) << byte;
    if (!piece) continue;
    const char32_t unicode = codepage::toUnicode(codepage::CodePage::Pl852, static_cast<unsigned char>(byte));
    // The range is the box drawing block of Unicode; the shades and solid blocks lie after it and
    // are not pieces.
    EXPECT_TRUE(unicode >= 0x2500 && unicode <= 0x257F) << byte;
    // Each arm reaches the edge of the cell.
    const PieceLines lines = pieceLines(*piece, 0.1, 0.1);
    const int arms = (piece->up != Stroke::None) + (piece->down != Stroke::None) + (piece->left != Stroke::None) +
                     (piece->right != Stroke::None);
    int reachingEdges = 0;
    for (int i = 0; i < lines.count; ++i) {
      const CellLine& l = lines.lines[static_cast<std::size_t>(i)];
      // Only the far end of a line is tested, as lines run outwards from near the centre. A double
      // arm has two lines, so the count may exceed the number of arms.
      reachingEdges += l.x2 == 0 || l.x2 == 1 || l.y2 == 0 || l.y2 == 1;
    }
    EXPECT_GE(reachingEdges, arms) << byte;
  }
}

TEST(BoxDrawingTest, DoubleLinesMeetInInnerAndOuterCorners) {
  using Lines = std::multiset<std::array<double, 4>>;
  const struct {
    unsigned char byte;
    // Start and end of each line as parts of the cell, with y growing upwards, so an arm down ends
    // at y = 0. With a gap of 0.1 the two lines of a double arm lie at 0.4 and 0.6.
    Lines lines;
  } cases[] = {
      {0xC9,  // ╔: outer lines reach over the centre, inner ones stop short
       {{0.4, 0.6, 0.4, 0}, {0.6, 0.4, 0.6, 0}, {0.4, 0.6, 1, 0.6}, {0.6, 0.4, 1, 0.4}}},
      {0xCD, {{0.5, 0.6, 0, 0.6}, {0.5, 0.4, 0, 0.4}, {0.5, 0.6, 1, 0.6}, {0.5, 0.4, 1, 0.4}}},  // ═
      {0xCB,  // ╦: the top line runs through
       {{0.4, 0.4, 0.4, 0}, {0.6, 0.4, 0.6, 0}, {0.6, 0.6, 0, 0.6}, {0.4, 0.4, 0, 0.4}, {0.4, 0.6, 1, 0.6},
        {0.6, 0.4, 1, 0.4}}},
      {0xC5, {{0.5, 0.5, 0.5, 1}, {0.5, 0.5, 0.5, 0}, {0.5, 0.5, 0, 0.5}, {0.5, 0.5, 1, 0.5}}}};  // ┼
  for (const auto& c : cases) {
    const PieceLines lines = pieceLines(*boxPiece(c.byte), 0.1, 0.1);
    Lines drawn;
    for (int i = 0; i < lines.count; ++i) {
      const CellLine& l = lines.lines[static_cast<std::size_t>(i)];
      // Sums such as 0.5 + 0.1 are not exact in binary and the sets compare exactly, so both sides
      // must hold plain hundredths.
      const auto rounded = [](double v) { return std::round(v * 100) / 100; };
      drawn.insert({rounded(l.x1), rounded(l.y1), rounded(l.x2), rounded(l.y2)});
    }
    EXPECT_EQ(drawn, c.lines) << int(c.byte);
  }
}

}  // namespace
}  // namespace gm::output
