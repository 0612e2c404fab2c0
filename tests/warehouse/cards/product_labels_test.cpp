// Product labels: pages of a fixed count with the last one completed by
// blank labels, a label's texts from its product, and pages printed on a
// label form built by the test, into a print file.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/output/output_fixture.h"
#include "library/catalogue/catalogue_state.h"
#include "library/output/print_target.h"
#include "support/form_files.h"
#include "warehouse/cards/label_forms.h"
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

class LabelForms : public output::test::OutputTest {
 protected:
  LabelForms() {
    folder = file("FORMY") + "/";
    std::filesystem::create_directories(folder);
    catalogue::catalogueState().classDirectories.set("ZR_FMG", folder);
    // Two labels a line: the index, then the barcode; a page is two lines.
    testing::writeTestForm(folder, "sww4", 40, {{"", ""}, {"", ""}, {"", ""}, {"", ""}},
                           {{"TP[1][1]", "", 1, 1}, {"TP[2][1]", "", 1, 21}, {"TP[1][16]", "", 2, 1},
                            {"TP[2][16]", "", 2, 21}, {"TP[3][1]", "", 3, 1}, {"TP[4][1]", "", 3, 21},
                            {"TP[3][16]", "", 4, 1}, {"TP[4][16]", "", 4, 21}},
                           {{"F_LW", xbase::Value::number(4, 2, 0)}});
    textPrinter();
  }
  Label labelOf(const std::string& index, const std::string& barcode) {
    LabelProduct product = screws();
    product.index = index;
    return productLabel(product, 23, barcode, settings(false));
  }
  std::string folder;
};

TEST_F(LabelForms, EachPageIsOnePrintOfTheFormWithItsLabelsInTP) {
  std::vector<Label> labels;
  for (const char* index : {"A1", "B2", "C3", "D4", "E5"}) labels.push_back(labelOf(index, std::string("590") + index));
  ASSERT_TRUE(output::directOutputToFile("ETYK.PRN", false));
  keys({console::key::Enter});  // the printer list
  printLabelForms(labelPages(labels, 4), "sww4");
  ASSERT_TRUE(output::endOutputToFile());
  EXPECT_TRUE(script().scriptEmpty());
  std::string printed = testing::readFile(file("ETYK.PRN"));
  std::erase(printed, '\r');
  // Two prints of the form, each from a line of its own; the second page
  // holds E5 and three blank labels.
  EXPECT_EQ(printed,
            "\nA1                  B2\n590A1               590B2\nC3                  D4\n590C3               590D4\n"
            "\nE5\n590E5\n")
      << printed;
  for (const std::string& shown : dialogs.shown) ADD_FAILURE() << shown;
}

TEST_F(LabelForms, EscInThePrinterListOrAMissingFormPrintsNothing) {
  const std::vector<std::vector<Label>> pages = labelPages({labelOf("A1", "")}, 4);
  ASSERT_TRUE(output::directOutputToFile("ETYK.PRN", false));
  keys({console::key::Esc});
  printLabelForms(pages, "sww4");
  keys({console::key::Enter});
  printLabelForms(pages, "sww9");
  ASSERT_TRUE(output::endOutputToFile());
  EXPECT_EQ(testing::readFile(file("ETYK.PRN")), "");
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Brak zbioru {sww9.mem!"});
}

}  // namespace
}  // namespace gm::cards
