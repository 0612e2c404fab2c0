// A document printed onto its form: the column header, a line per position
// with the follow-ups of a long name, a second name and a barcode, the
// rule, the totals and the amount in words fed into the form's
// item list fields; copies numbered; an item list longer than the
// fields left on the form goes to the attachment, the form saying so with
// the document's total.
#include "library/output/forms/form_print.h"
#include "library/output/print_target.h"
#include "library/output/output_fixture.h"
#include "support/form_files.h"
#include "warehouse/documents/printing/attachment.h"
#include "warehouse/documents/printing/document_form.h"
#include "warehouse/documents/printing/price_columns.h"
#include "warehouse/documents/printing/item_list_feed.h"

namespace gm::documents {
namespace {

using output::forms::FormMode;
using output::forms::FormOutcome;
using xbase::Value;

class DocumentFormTest : public output::test::OutputTest {
 protected:
  DocumentFormTest() {
    folder = file("FORMY") + "/";
    std::filesystem::create_directories(folder);
    document.layout = {60, 6, 6, 4, 7, "999.99", "9999.99", "99999.99", "RW", true, false, "Cena", "", true};
    document.kindSymbol = "RW";
    document.number = "12";
    document.date = xbase::Date::fromYmd(2024, 3, 1);
    document.totalPicture = "99999.99";
    document.positions = {
        {"   1", pl("Śruba M8 ocynkowana z łbem sześciokątnym"), "", "SR8", 2, "szt", 12.5, 0, "5901234123457", ""},
        {"   2", "Nakretka M8 stal", "", "NA8", 10, "szt", 0.35, 0, "", "pilne"}};
  }

  // A form of `itemListFields` item list lines between a heading
  // and a closing line.
  void writeForm(const std::string& name, int itemListFields) {
    std::vector<testing::TestFormLine> lines = {{"Rozchod wewnetrzny nr", ""}};
    std::vector<testing::TestFormField> fields = {{"NRKOPII", "9", 1, 23}};
    for (int i = 0; i < itemListFields; ++i) {
      lines.push_back({"", ""});
      fields.push_back({"", "", i + 2, 1, "SPE"});
    }
    lines.push_back({"Razem pozycji:", ""});
    fields.push_back({"F_LP", "99", itemListFields + 2, 16});
    testing::writeTestForm(folder, name, 60, lines, fields);
  }

  std::string print(const std::string& form, int copies = 1) {
    const std::string name = "DOK" + std::to_string(++prints) + ".PRN";
    EXPECT_TRUE(output::directOutputToFile(name, false));
    result = printDocumentForm(folder, form, document, copies, FormMode::Full);
    EXPECT_TRUE(output::endOutputToFile());
    return testing::readFile(file(name));
  }

  static std::string lines(std::initializer_list<std::string> texts) {
    std::string joined;
    for (const std::string& text : texts) joined += "\r\n" + text;
    return joined + "\r\n";
  }

  std::string folder;
  DocumentForm document;
  DocumentFormResult result;
  int prints = 0;
};

TEST_F(DocumentFormTest, TwoPositionsFillTheItemListFields) {
  writeForm("RW", 14);
  const std::string header = pl("  Lp Nazwa               Indeks  Ilość J.M.    Cena  Wartość");
  EXPECT_EQ(print("RW"),
            lines({"Rozchod wewnetrzny nr 1", header, std::string(60, '='),
                   pl("   1 Śruba M8 ocynkowana SR8      2.00 szt    12.50    25.00"),
                   pl("     z łbem"), pl("     sześciokątnym"), "     5901234123457",
                   "   2 Nakretka M8 stal    NA8     10.00 szt     0.35     3.50",
                   "pilne",
                   std::string(25, ' ') + std::string(35, '-'),
                   std::string(25, ' ') + "Razem:  12.00" + std::string(17, ' ') + "28.50",
                   pl("Słownie: dwadzieścia osiem złotych pięćdziesiąt groszy"), "", "", "",
                   "Razem pozycji:  2"}));
  EXPECT_EQ(result.outcome, FormOutcome::Printed);
  EXPECT_FALSE(result.inAttachment);
}

TEST_F(DocumentFormTest, ADocumentDatedBefore1995HasItsAmountInWordsInTheOldCurrency) {
  EXPECT_EQ(amountWordsLine(document, 28.5), pl("Słownie: dwadzieścia osiem złotych pięćdziesiąt groszy"));
  document.date = xbase::Date::fromYmd(1994, 12, 31);
  const std::string old = amountWordsLine(document, 28.5);
  EXPECT_EQ(old.find(pl("złotych")), std::string::npos) << old;
  EXPECT_NE(old.find("50/100"), std::string::npos) << old;
}

TEST_F(DocumentFormTest, CopiesAreNumbered) {
  writeForm("RW", 14);
  const std::string printed = print("RW", 3);
  EXPECT_EQ(result.copiesPrinted, 3);
  for (const char* copy : {"nr 1\r\n", "nr 2\r\n", "nr 3\r\n"}) EXPECT_NE(printed.find(copy), std::string::npos) << copy;
}

TEST_F(DocumentFormTest, AnItemListThatDoesNotFitGoesToTheAttachment) {
  writeForm("RW", 10);  // 7 fields past the first body line: the body needs 9
  EXPECT_EQ(print("RW"), lines({"Rozchod wewnetrzny nr 1", pl("  Lp Nazwa               Indeks  Ilość J.M.    Cena  Wartość"),
                                std::string(60, '='), pl("SPECYFIKACJA DOKUMENTU RW nr 12 W ZAŁĄCZNIKU"),
                                pl("Razem wartość dokumentu:    28.50"), "", "", "", "", "", "", "Razem pozycji:  2"}));
  EXPECT_TRUE(result.inAttachment);
}

TEST(ItemListLines, AMarginIsTakenOffTheTotalBeforeTheWords) {
  ItemListLayout layout{60, 6, 6, 4, 7, "999.99", "9999.99", "99999.99", "WZ", true, false, "Cena", "", false};
  const std::vector<ItemListPosition> positions = {{"   1", "Szafa", "", "S1", 1, "szt", 1234.5, 0, "", ""}};
  const std::string indent(38, ' ');
  const struct {
    Margin margin;
    std::string marginLine, payLine;
    double payable;
  } cases[] = {
      {{10, 0}, indent + codepage::pl852("Marża 10.00 %   123.00"), indent + "Do zaplaty     1111.50", 1111.5},
      {{0, 34.5}, indent + codepage::pl852("Marża ") + std::string(8, ' ') + "   34.50", indent + "Do zaplaty     1200.00", 1200},
  };
  for (const auto& c : cases) {
    layout.margin = c.margin;
    const std::vector<std::string> lines = bodyLines(layout, positions, "");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.marginLine);
    EXPECT_EQ(lines.back(), c.payLine);
    EXPECT_DOUBLE_EQ(payableTotal(layout, totalsOf(positions)), c.payable);
  }
}

TEST(ItemListFeed, HeaderRuleBodyThenBlanks) {
  ItemListFeed feed({{"H1", "H2"}, {"B1", "B2"}, 4, "ZAL", "SUMA"}, 6);
  const std::vector<std::string> expected = {"H1", "H2", "====", "B1", "B2", "    "};
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(feed.text(n), expected[static_cast<std::size_t>(n - 1)]) << n;
  EXPECT_FALSE(feed.inAttachment());
  ItemListFeed tight({{"H1"}, {"B1", "B2", "B3"}, 4, "ZAL", "SUMA"}, 5);
  EXPECT_EQ(tight.text(3), "ZAL");
  EXPECT_EQ(tight.text(4), "SUMA");
  EXPECT_EQ(tight.text(5), "");
  EXPECT_TRUE(tight.inAttachment());
}

TEST(Attachment, PagesRepeatTheirHeadAndEndWithTheClosingLine) {
  AttachmentText text{"RW", "12", {"Magazyn:5 Główny"}, {"  Lp Nazwa"}, {"B1", "B2", "B3", "B4"}, 40, 8};
  const std::string rule(40, '=');
  const std::vector<std::vector<std::string>> expected = {
      {std::string(4, ' ') + codepage::pl852("ZAŁĄCZNIK DO DOKUMENTU RW nr 12"), "", "Magazyn:5 Główny",
       std::string(30, ' ') + "Strona:  1", rule, "  Lp Nazwa", rule, "B1"},
      {std::string(30, ' ') + "Strona:  2", rule, "  Lp Nazwa", rule, "B2", "B3", "B4", "",
       codepage::pl852("Koniec załącznika do dokumentu RW nr 12")}};
  EXPECT_EQ(attachmentPages(text), expected);
}

TEST(PriceColumns, KindsCustomersAndRightsDecideTheColumns) {
  const struct {
    const char* kind;
    const char* parameter;
    bool customerSeesPrices, hidden;
    char code1, code2;
  } cases[] = {
      {"WZ", "\x01\x02", true, false, '\x01', '\x02'}, {"WZ", "\x01\x02", false, false, ' ', ' '},
      {"PC", "", true, false, '\x03', '\x01'},          {"IW", "\x01", true, false, '\x03', ' '},
      {"RW", "\x03", true, false, '\x03', ' '},         {"RW", "\x03", true, true, ' ', ' '},
  };
  for (const auto& c : cases) {
    const PriceColumns columns = priceColumns(c.kind, c.parameter, c.customerSeesPrices, c.hidden);
    EXPECT_EQ(columns.code1, c.code1) << c.kind;
    EXPECT_EQ(columns.code2, c.code2) << c.kind;
  }
  EXPECT_EQ(priceColumnParameter("WZ"), "MEMFWZC1");
  EXPECT_EQ(priceColumnParameter("RW"), "MEMFRWC");
}

TEST(PriceColumns, PriceCodesTakeTheDocumentsPricesWithVatAndDiscounts) {
  DocumentPosition position;
  position.price = 8;
  position.salePrice = 10;
  position.discountPercent = 10;
  position.discountAmount = 0.5;
  const struct {
    char code;
    double price;
  } cases[] = {{'\x03', 8}, {'\x01', 10}, {'\x02', 12.3}, {'\x04', 8.5}, {'\x05', 10.46}, {'S', 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(positionPrice(c.code, position, 23), c.price) << int(c.code);
}

}  // namespace
}  // namespace gm::documents
