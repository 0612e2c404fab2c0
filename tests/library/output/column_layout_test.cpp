// The column formatter of report lines and the page sums built on it:
// layouts and their width, cells of every kind, an amount that does not fit
// its column, the cells an export receives, and the three sum lines.
#include <gtest/gtest.h>

#include "library/output/column_layout.h"
#include "library/output/page_sums.h"
#include "platform/xbase/context.h"

namespace gm::output {
namespace {

using xbase::Value;

// A layout is an array with one item per column: a number, where a minus means right-aligned, or a
// pair of width and alignment.
Value layoutOf(std::initializer_list<Value> columns) { return Value::makeArray(columns); }

TEST(ColumnLayout, WidthsAlignmentsAndTheStoredForm) {
  const ColumnLayout layout = ColumnLayout::fromValue(layoutOf({Value(5), Value(-4)}));
  // The width counts one character between columns: 5 + 4 + 1 = 10.
  EXPECT_EQ(layout.width(), 10);
  const ColumnLayout pairs = ColumnLayout::fromValue(
      layoutOf({Value::makeArray({Value(3), Value("")}), Value::makeArray({Value(6), Value("R")}), Value(0)}));
  // A column of width 0 still has its separator, so three columns add two characters and give 11.
  EXPECT_EQ(pairs.width(), 3 + 6 + 0 + 2);
  EXPECT_FALSE(pairs.columns()[0].rightAligned);
  EXPECT_TRUE(pairs.columns()[1].rightAligned);
  EXPECT_EQ(ColumnLayout::fromValue(pairs.toValue()).width(), pairs.width());
}

TEST(ColumnLayout, CellsOfEveryKind) {
  // The test runs in a context of its own, so dates follow the default format and not one left by
  // other tests.
  xbase::Context context;
  xbase::ContextScope scope(context);
  const ColumnLayout layout = ColumnLayout::fromValue(layoutOf({Value(5), Value(-4)}));
  struct Case {
    xbase::ValueList values;
    std::string separator;
    std::string line;
  };
  // Text too long for its column is cut, but a number becomes asterisks, because a cut amount
  // would read as a different one. A number is set to the column's width and not its own, and NIL
  // fills its cell with the separator, so two of them joined by "-" give a line of ten.
  const Case cases[] = {
      {{Value("abcdefg"), Value("12")}, "|", "abcde|  12"},
      {{Value("ab"), Value::number(12, 10, 0)}, "|", "ab   |  12"},
      {{Value("ab"), Value("  7  ")}, " ", "ab       7"},
      {{Value(), Value()}, "-", "----------"},
      {{Value("a")}, "", "a         "},  // a missing value is a rule line of the separator, a blank
      {{Value("x"), Value("12345")}, "|", "x    |****"},
      {{Value("x"), Value::number(1234567.89, 12, 2)}, "|", "x    |****"},
      {{Value(xbase::Date::fromYmd(2024, 11, 5)), Value("1")}, "|", "24.11|   1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layout.format(c.values, c.separator).joined(), c.line);
  }
}

TEST(ColumnLayout, ExportsGetTheCells) {
  const ColumnLayout layout = ColumnLayout::fromValue(layoutOf({Value(5), Value(-4)}));
  const FormattedLine line = layout.format({Value("ab"), Value("12")}, "|");
  // The cells keep their padding and carry no separator.
  EXPECT_EQ(line.cells, (std::vector<std::string>{"ab   ", "  12"}));
  EXPECT_EQ(line.trimmedCells(), (std::vector<std::string>{"ab", "12"}));
}

TEST(ColumnLayout, PicturesJoined) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  // There is no layout here: the picture sets the width, so 1.5 under "999.99" takes six
  // characters.
  EXPECT_EQ(formatWithPictures({Value("@!"), Value("999.99")}, {Value("ab"), Value(1.5)}, "|"), "AB|  1.50");
}

TEST(PageSums, PageBroughtAndCarriedForward) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  // name | quantity | value | unit | amount
  const ColumnLayout layout = ColumnLayout::fromValue(layoutOf({Value(10), Value(-6), Value(-9), Value(3), Value(-9)}));
  // The sums sit in columns 2 and 4, counted from zero, while add() numbers the sums themselves 0
  // and 1. The label fills the columns before the first sum, 10 + 1 + 6 = 17 characters, and is
  // cut there.
  PageSums sums(layout, {{2, "999999.99"}, {4, "999999.99"}});
  sums.add(0, 10.5);
  sums.add(1, 2);
  std::array<FormattedLine, 3> lines = sums.lines('|');
  EXPECT_EQ(lines[0].joined(), "Obroty strony    |    10.50|   |     2.00");
  EXPECT_EQ(lines[1].joined(), "Obroty z przenies|     0.00|   |     0.00");
  EXPECT_EQ(lines[2].joined(), "Obroty do przenie|    10.50|   |     2.00");
  EXPECT_EQ(static_cast<int>(lines[0].joined().size()), layout.width());
  // Closing the page moves its sums to the brought forward line and starts the page again from
  // zero.
  sums.closePage();
  sums.add(0, 1e7);
  lines = sums.lines('|');
  EXPECT_EQ(lines[0].joined(), "Obroty strony    |******.**|   |     0.00");  // the picture's overflow
  EXPECT_EQ(lines[1].joined(), "Obroty z przenies|    10.50|   |     2.00");
  // The asterisks are a matter of printing; the sum itself stays whole, 10.5 + 10000000.
  EXPECT_DOUBLE_EQ(sums.carriedForward(0), 10000010.5);
  // The boundary: with 1 and 12 given, 10 asks for a break and 9 does not.
  EXPECT_TRUE(PageSums::needsPageBreak(10, 1, 12));
  EXPECT_FALSE(PageSums::needsPageBreak(9, 1, 12));
}

}  // namespace
}  // namespace gm::output
