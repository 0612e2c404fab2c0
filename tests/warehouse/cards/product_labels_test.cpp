// Product labels: pages of a fixed count with the last one completed by
// blank labels, a label's texts from its product, and a golden print file
// of a page written through the output path.
#include <gtest/gtest.h>

#include "library/output/output_fixture.h"
#include "library/output/print_target.h"
#include "warehouse/cards/label_layout.h"
#include "warehouse/cards/product_labels.h"

namespace gm::cards {
namespace {

LabelProduct screws() {
  LabelProduct p;
  p.index = "A1                  ";
  p.name = codepage::pl852("Śruby M8");
  p.secondName = "ocynkowane";
  p.unit = "szt";
  p.prices = {10.00, 11.00, 11.50, 12.30, 9.00};
  p.referencePrice = 0;
  return p;
}

LabelSettings settings(bool hidden) {
  LabelSettings s;
  s.pricePicture = "9999.99";
  s.pricesHidden = hidden;
  return s;
}

TEST(LabelPages, LastPageIsCompletedWithBlankLabels) {
  const Label label = productLabel(screws(), 23, "5901234", settings(false));
  const auto pages = labelPages(std::vector<Label>(20, label), 14);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 14u);
  ASSERT_EQ(pages[1].size(), 14u);
  for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(pages[1][i] == blankLabel(), i >= 6) << i;
  EXPECT_EQ(blankLabel(), Label(kLabelElements, std::string(kLabelWidth, ' ')));
  EXPECT_TRUE(labelPages({}, 14).empty());
  EXPECT_TRUE(labelPages({label}, 0).empty());
}

TEST(LabelPages, LabelHoldsIndexNamesBarcodeAndBothPricesUnlessHidden) {
  const Label shown = productLabel(screws(), 23, "5901234", settings(false));
  EXPECT_EQ(shown[0], "A1");
  EXPECT_EQ(shown[1], codepage::pl852("Śruby M8"));
  EXPECT_EQ(shown[15], "5901234");
  EXPECT_EQ(shown[13], "  12.30");  // level 4, stored without VAT
  EXPECT_EQ(shown[19], "  15.13");  // the same with 23 % VAT
  EXPECT_EQ(shown[21], "23");
  const Label hidden = productLabel(screws(), 23, "5901234", settings(true));
  for (int element : {10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 22}) EXPECT_EQ(hidden[element], "") << element;
}

class LabelPrintFile : public output::test::OutputTest {};

TEST_F(LabelPrintFile, PagesGoThroughTheOutputPathOnSheetsOfTheirOwn) {
  const Label label = productLabel(screws(), 23, "5901234", settings(false));
  const auto pages = labelPages({label, label, label}, 2);
  std::vector<std::vector<std::string>> printed;
  for (const auto& page : pages) printed.push_back(labelPageLines(page));
  ASSERT_TRUE(output::directOutputToFile("ETYK.PRN", false));
  writeLabelPages(printed);
  ASSERT_TRUE(output::endOutputToFile());
  const std::string gap(5, ' ');
  const auto pair = [&gap](const std::string& left, const std::string& right) {
    return left + std::string(kLabelWidth - left.size(), ' ') + gap + right;
  };
  const std::string labelPair =
      pair("A1  szt", "A1  szt") + "\r\n" + pair(pl("Śruby M8"), pl("Śruby M8")) + "\r\n" +
      pair("ocynkowane", "ocynkowane") + "\r\n" + pair("5901234", "5901234") + "\r\n" +
      pair("12.30 / 15.13", "12.30 / 15.13") + "\r\n";
  // Two labels side by side, then the line of the reference price (none
  // here) and the gap; the third label on a sheet of its own.
  const std::string expected = labelPair + "\r\n\f\r" + "A1  szt\r\n" + pl("Śruby M8") +
                               "\r\nocynkowane\r\n5901234\r\n12.30 / 15.13\r\n\r\n";
  EXPECT_EQ(testing::readFile(file("ETYK.PRN")), expected);
}

}  // namespace
}  // namespace gm::cards
