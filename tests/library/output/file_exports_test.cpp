// The cells and files of the spreadsheet exports: which cells read as
// numbers and how they are written, the CSV quoting, the XML rows.
#include <gtest/gtest.h>

#include "library/output/export_cells.h"
#include "library/output/file_exports.h"
#include "platform/codepage/unicode.h"

namespace gm::output {
namespace {

TEST(ExportCells, NumbersAndTexts) {
  struct Case {
    const char* cell;
    const char* number;  // nullptr: a text
  } cases[] = {{"1.234,56", "1234.56"}, {" 2,5 ", "2.5"},       {"-7", "-7"},          {"+3", "3"},
               {"17.000", "17.000"},    {"1.234.567", "1234567"}, {"0.00", "0.00"},
               {"5-3", nullptr},        {"12+", nullptr},       {"1,2,3", nullptr},    {"24.12.31", nullptr},
               {"01.05.2026", nullptr}, {",5", nullptr},        {"5,", nullptr},       {"", nullptr},
               {"A1", nullptr},         {"1,234.5", nullptr},
               {"10.71.11.0", nullptr}, {"1.23.456", nullptr},  {"12.34,5", nullptr},   {"1234.567,8", nullptr}};
  for (const Case& c : cases) {
    const std::optional<std::string> number = cellNumber(c.cell);
    if (c.number == nullptr) {
      EXPECT_FALSE(number) << c.cell;
    } else {
      EXPECT_EQ(number.value_or("(text)"), c.number) << c.cell;
    }
  }
  EXPECT_EQ(xmlEscaped("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d&apos;");
}

TEST(FileExports, CsvCellsNeverSplitTheirRow) {
  CsvExport plain(';', false);
  // A cell holding the separator or a quote is put in quotes, with its own quotes doubled. Text
  // goes in as code page 852 and comes out as Windows-1250, where Ł is A3.
  plain.writeCells({"a;b", "1.234,56", "x\"y", codepage::pl852("Łódź"), "10.71.11.0"});
  // A value written outside the cells leaves no trace in the CSV, while the XML export below turns
  // it into an empty row.
  plain.writeValue(xbase::Value("a header"));
  EXPECT_EQ(plain.bytes(), "\"a;b\";1234.56;\"x\"\"y\";\xA3\xF3\x64\x9F;10.71.11.0\r\n");
  CsvExport comma(',', true);
  comma.writeCells({"1.234,56", "2"});
  EXPECT_EQ(comma.bytes(), "1234,56,2\r\n");
}

TEST(FileExports, XmlRowsCellsAndEmptyRows) {
  XmlExport xml;
  xml.writeValue(xbase::Value("a header"));
  xml.writeCells({"1.234,56", codepage::pl852("Śruba <M6>"), "10.71.11.0"});
  const std::string bytes = xml.bytes();
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n", 0), 0u);
  const std::string row = "<Row ss:AutoFitHeight=\"0\" ss:Height=\"12.8409\">\r\n";
  // The empty row must stand directly before the row of cells, so the order of writing is checked
  // along with the Number type.
  EXPECT_NE(bytes.find(row + "</Row>\r\n" + row + "<Cell>\r\n<Data ss:Type=\"Number\">1234.56</Data>\r\n</Cell>\r\n"),
            std::string::npos)
      << bytes;
  // The 852 text has become UTF-8, as the first line of the XML declares, and its angle brackets
  // are escaped.
  EXPECT_NE(bytes.find("<Data ss:Type=\"String\">Śruba &lt;M6&gt;</Data>"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("<Data ss:Type=\"String\">10.71.11.0</Data>"), std::string::npos) << "a code stays text";
  // bytes() gives a complete document, with the table, sheet and workbook closed.
  EXPECT_TRUE(bytes.ends_with("</Table>\r\n</ss:Worksheet>\r\n</Workbook>\r\n"));
}

}  // namespace
}  // namespace gm::output
