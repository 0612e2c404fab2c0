// The printer record, the print tokens and the control-code tables: what a
// stored record completes to, which entries the table in force gives, the
// width codes of page and text printers, the driver file, the drawing calls
// of each token on a page printer and the character sets of printed text.
#include <gtest/gtest.h>

#include "library/output/control_codes.h"
#include "library/output/output_path.h"
#include "library/output/print_tokens.h"
#include "library/output/printer_object.h"
#include "library/output/printer_record.h"
#include "library/output/raw_drivers.h"
#include "library/output/width_rules.h"
#include "recording_page_printer.h"

namespace gm::output {
namespace {

using xbase::Value;

// Feeds fixed inputs to the record, code-table, width, driver-file and character-set functions and
// compares the results with exact values, mostly bytes. A token's table position links the tests:
// it selects an entry in a ControlCodes table, gives the token's eight-character text, and decides
// the drawing calls a page printer receives. Positions count from 1, while the arrays that fill a
// table count from 0. Tests share no state; each builds its own records and tables.
TEST(PrinterRecord, StoredRecordIsCompletedAndRoundTrips) {
  // Three elements stand for a short stored array: the first is read as the target and the third
  // as the page length. The fields after them take defaults, and writing back gives the full 29.
  const PrinterRecord short_ = PrinterRecord::fromValue(Value::makeArray({Value("KYOCERA"), Value("EPSON"), Value(72)}));
  EXPECT_EQ(short_.target, "KYOCERA");
  EXPECT_EQ(short_.pageLength, 72);
  EXPECT_EQ(short_.pageWidth, 80);
  EXPECT_EQ(short_.fontName, "Courier New CE");
  EXPECT_EQ(short_.kind, PrinterKind::Page);
  EXPECT_EQ(short_.toValue().array().size(), 29u);

  PrinterRecord record;
  record.kind = PrinterKind::RawText;
  record.margins = {1, 2, 3, 4};
  record.pdfFolder = "/tmp/pdf";
  const PrinterRecord back = PrinterRecord::fromValue(record.toValue());
  EXPECT_EQ(back.kind, PrinterKind::RawText);
  EXPECT_EQ(back.margins[3], 4);
  EXPECT_EQ(back.pdfFolder, "/tmp/pdf");
  // Field 30 lies past the 29 stored ones and reads as nil. Text offered for the numeric page
  // length is refused, and the default of 66 stays.
  EXPECT_TRUE(record.field(30).isNil());
  EXPECT_FALSE(record.setField(3, Value("x")));
  EXPECT_EQ(record.pageLength, 66);
}

// The width rules divide by cpi, so a stored 0 is replaced while reading: 80 characters / 10 per
// inch = 8.0 inches.
TEST(PrinterRecord, ZeroCharactersPerInchReadsAsTenSoNoRuleDividesByZero) {
  PrinterRecord stored;
  stored.cpi = 0;
  const PrinterRecord read = PrinterRecord::fromValue(stored.toValue());
  EXPECT_EQ(read.cpi, 10);
  EXPECT_DOUBLE_EQ(read.printableInches(), 8.0);
}

// With codes disabled, the line end (5) and page end (6) still come through, as does an entry 1
// set by hand, while width entry 7 turns empty. Position 31 is outside the table and gives an
// empty string, not an error.
TEST(ControlCodes, DisabledCodesLeaveLineAndPageEnds) {
  ControlCodes codes = ControlCodes::printerTokens();
  EXPECT_EQ(codes.entry(7, false), "");
  EXPECT_EQ(codes.entry(5, false), "~~NL    ");
  EXPECT_EQ(codes.entry(6, false), "~~NP    ");
  EXPECT_EQ(codes.entry(7, true), "~~W10   ");
  codes.setEntry(1, "DRV");
  EXPECT_EQ(codes.entry(1, false), "DRV");
  EXPECT_EQ(codes.entry(31, true), "");
  const ControlCodes file = ControlCodes::fileValues();
  EXPECT_EQ(file.entry(5, true), "\r\n");
  EXPECT_EQ(file.entry(6, true), "\f\r");
  EXPECT_EQ(file.entry(11, true), "");
}

TEST(PrintTokens, TextFormsAreEightCharacters) {
  EXPECT_EQ(Token::at(11).text(), "~~BON   ");
  EXPECT_EQ(Token::at(20).text(), "~~SPSOFF");
  EXPECT_EQ(Token::width(18).text(), "~~W18   ");
  // The values travel as raw bytes, 12 as \x0C and 17 as \x11. The explicit length 8 matters for
  // the colour below, whose zero green byte would otherwise end the string early.
  EXPECT_EQ(Token::fontSize(12, 17).text(), std::string("~~SF\x0C\x11  ", 8));
  EXPECT_EQ(Token::colour(255, 0, 10).text(), std::string("~~CF\xFF\x00\x0A ", 8));
  EXPECT_EQ(Token::at(7).position(), 7);
  // A width token made from characters per inch belongs to no table entry, so its position is 0.
  EXPECT_EQ(Token::width(14).position(), 0);
}

TEST(WidthRules, PagePrinterAndTextPrinterCodes) {
  PrinterRecord page;  // 80 characters at 10 per inch: 8.0 in
  // 137 characters / 8.0 in = 17.1, rounded up to 18 per inch. For 300 the quotient 37.5 is held
  // at 30, and 80 characters already fit, so no token is needed.
  EXPECT_EQ(pageWidthToken(page, 137), Token::width(18));
  EXPECT_EQ(pageWidthToken(page, 300), Token::width(30));
  EXPECT_EQ(pageWidthToken(page, 80), std::nullopt);

  std::array<std::string, 30> entries{};
  // Index 6 is entry 7 and index 8 is entry 9; entry 8 between them stays empty.
  entries[6] = "\x12";    // 10 CPI
  entries[8] = "\x0F";    // 17 CPI
  const ControlCodes tenAndSeventeen = ControlCodes::rawDriver(entries);
  // 97 columns on an 80-column page need 97 * 10 / 80 = 12.1 per inch, so the 17 CPI entry is
  // taken. 96 columns need exactly 12, and the result is entry 7.
  EXPECT_EQ(rawWidthToken(tenAndSeventeen, 80, 97), Token::at(9));
  EXPECT_EQ(rawWidthToken(tenAndSeventeen, 80, 96), Token::at(7));

  // The limit is the page width scaled from 10 CPI to the densest pitch: 80 * 30 / 10 = 240 for a
  // page printer, 80 * 17 / 10 = 136 with this driver, 80 * 20 / 10 = 160 for PDF. The file table
  // has no width codes, so 80 stays.
  EXPECT_EQ(maxLineWidth(PrinterKind::Page, 80, ControlCodes::printerTokens()), 240);
  EXPECT_EQ(maxLineWidth(PrinterKind::RawText, 80, tenAndSeventeen), 136);
  EXPECT_EQ(maxLineWidth(PrinterKind::Pdf, 80, ControlCodes::printerTokens()), 160);
  EXPECT_EQ(maxLineWidth(PrinterKind::RawText, 80, ControlCodes::fileValues()), 80);
}

TEST(RawDrivers, ControlStringsAndDriverLines) {
  // Numbers are decimal character codes, and a part that is not a number is taken as it stands.
  // The literal is split because E is a hex digit and would otherwise join the \x1b escape.
  EXPECT_EQ(parseControlString("27 69"), "\x1b" "E");
  EXPECT_EQ(parseControlString("27 E"), "\x1b" "E");
  EXPECT_EQ(parseControlString("27 x"), "\x1bx");
  EXPECT_EQ(parseControlString(""), "");
  const std::vector<RawDriver> drivers = parseDriverFile(
      "; comment\r\n1,2,3\r\nlabels\r\nEPSON LQ , Epson , 27 64 , 27 64 18\r\n;x\r\nIBM,IBM Proprinter,27 91\r\n");
  // Comment lines and the two lines ahead of the EPSON one yield no driver. Spaces around the
  // commas are trimmed, and codes start at the third field.
  ASSERT_EQ(drivers.size(), 2u);
  EXPECT_EQ(drivers[0].name, "EPSON LQ");
  EXPECT_EQ(drivers[0].codes, (std::vector<std::string>{"\x1b@", "\x1b@\x12"}));
  // The start of a name is enough to match. The result points into the vector, so it is valid only
  // while the vector lives unchanged.
  EXPECT_EQ(findDriver(drivers, "IB"), &drivers[1]);
  EXPECT_EQ(findDriver(drivers, "HP"), nullptr);
  const ControlCodes table = driverTable(drivers[0]);
  // The table keeps the file's columns: name at 1, first code at 3. Columns the line does not
  // reach read as empty.
  EXPECT_EQ(table.at(1), "EPSON LQ");
  EXPECT_EQ(table.at(3), "\x1b@");
  EXPECT_EQ(table.at(5), "");
}

TEST(PageTokens, EachTokenBecomesItsDrawingCalls) {
  struct Case {
    Token token;
    // Expected calls in order; empty for a token that draws nothing. Superscript and subscript
    // exclude each other, so tokens 19 and 21 first switch the other one off.
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {Token::at(5), {"NewLine"}},
      {Token::at(6), {"NewPage"}},
      {Token::at(9), {"Width(17)"}},
      {Token::width(14), {"Width(14)"}},
      {Token::at(11), {"Bold(800)"}},
      {Token::at(12), {"Bold(0)"}},
      {Token::at(13), {"DoubleWidth(on)"}},
      {Token::at(16), {"Underline(off)"}},
      {Token::at(17), {"Italic(on)"}},
      {Token::at(19), {"Sub(off)", "Super(on)"}},
      {Token::at(21), {"Super(off)", "Sub(on)"}},
      {Token::at(22), {"Sub(off)"}},
      {Token::at(23), {}},
      {Token::at(25), {}},
      {Token::at(26), {"Quality(300)"}},
      {Token::fontSize(9, 17), {"Size(9,17)"}},
      {Token::colour(255, 128, 0), {"Fill(255,128,0)"}},
      {Token::at(29), {"DefaultFont"}},
      {Token::at(30), {"Fill(0,0,0)"}},
  };
  for (const Case& c : cases) {
    // A fresh printer per case keeps earlier calls out of the comparison.
    RecordingPagePrinter printer;
    printer.perform(c.token);
    EXPECT_EQ(printer.calls, c.calls) << c.token.text();
  }
}

TEST(CharacterSets, PolishLetterReachesEachCharset) {
  const std::string a = "\xA5";  // PL852 a with ogonek
  EXPECT_EQ(textForCharset(a, 238), "\xB9");
  EXPECT_EQ(textForCharset(a, 255), a);
  EXPECT_EQ(textForCharset(a, 2), a);
  // This charset builds the letter by overstriking: a, backspace, comma. One letter becomes three
  // bytes, whereas pictureTextForCharset below gives a single byte for the same charset.
  EXPECT_EQ(textForCharset(a, 257), std::string("a\b,"));
  EXPECT_EQ(textForCharset(a, 256), "\x86");
  EXPECT_EQ(pictureTextForCharset(a, 257), "\xB9");
  EXPECT_EQ(pictureTextForCharset(a, 255), a);
}

}  // namespace
}  // namespace gm::output
