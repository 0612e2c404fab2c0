// A document printed onto its form: the column header, a line per position
// with the follow-ups of a long name, a second name and a barcode, the
// rule, the totals and the amount in words fed into the form's
// item list fields; copies numbered; an item list longer than the
// fields left on the form goes to the attachment, the form saying so with
// the document's total.
#include <functional>

#include "library/catalogue/text_utilities.h"
#include "library/output/forms/form_print.h"
#include "library/output/print_target.h"
#include "library/output/output_fixture.h"
#include "support/form_files.h"
#include "warehouse/documents/printing/attachment.h"
#include "warehouse/documents/printing/document_form.h"
#include "warehouse/documents/printing/document_job.h"
#include "warehouse/documents/printing/price_columns.h"
#include "warehouse/documents/printing/item_list_feed.h"
#include "warehouse/documents/printing/production_sheet.h"

namespace gm::documents {
namespace {

using output::forms::FormMode;
using output::forms::FormOutcome;
using xbase::Value;

// GoogleTest builds a new fixture for each test, so a test may change document freely: the next
// one starts again from the two positions, and prints from zero.
class DocumentFormTest : public output::test::OutputTest {
 protected:
  DocumentFormTest() {
    folder = file("FORMY") + "/";
    std::filesystem::create_directories(folder);
    // The name column gets what the other columns leave of the 60: here 19, so "Śruba M8
    // ocynkowana" just fits and the index starts after 25 characters. Widening another column
    // narrows the name and moves its breaks, which changes the exact texts expected below.
    document.layout = {60, 6, 6, 4, 7, "999.99", "9999.99", "99999.99", "RW", true, false, "Cena", "", true};
    document.kindSymbol = "RW";
    document.number = "12";
    document.date = xbase::Date::fromYmd(2024, 3, 1);
    document.totalPicture = "99999.99";
    // The first position's name is longer than its column and it has a barcode, so it takes four
    // lines. The second has a short name and a remark, "pilne", so it takes two. Their values are
    // 2 x 12.50 = 25.00 and 10 x 0.35 = 3.50, which gives the 28.50 expected in the totals.
    document.positions = {
        {"   1", pl("Śruba M8 ocynkowana z łbem sześciokątnym"), "", "SR8", 2, "szt", 12.5, 0, "5901234123457", ""},
        {"   2", "Nakretka M8 stal", "", "NA8", 10, "szt", 0.35, 0, "", "pilne"}};
  }

  // A form of `itemListFields` item list lines between a heading
  // and a closing line.
  void writeForm(const std::string& name, int itemListFields) {
    // The heading is 21 characters long, so a copy number at column 23 leaves one space and ends
    // the line. The tests rely on that when they look for "nr 1" directly before the line break.
    std::vector<testing::TestFormLine> lines = {{"Rozchod wewnetrzny nr", ""}};
    std::vector<testing::TestFormField> fields = {{"NRKOPII", "9", 1, 23}};
    for (int i = 0; i < itemListFields; ++i) {
      lines.push_back({"", ""});
      fields.push_back({"", "", i + 2, 1, "SPE"});
    }
    lines.push_back({"Razem pozycji:", ""});
    // The count of positions comes from the document and not from the item list, so it still reads
    // 2 when the list has gone to the attachment.
    fields.push_back({"F_LP", "99", itemListFields + 2, 16});
    testing::writeTestForm(folder, name, 60, lines, fields);
  }

  // Prints the document into a file of its own and returns the bytes written. The outcome stays in
  // result, so a test checks it after this call. The checks are EXPECT_TRUE because the ASSERT
  // macros cannot be used in a function that returns a value.
  std::string print(const std::string& form, int copies = 1) {
    const std::string name = "DOK" + std::to_string(++prints) + ".PRN";
    // The counter gives each print of a test a new file name, so a second print does not meet the
    // first one's file.
    EXPECT_TRUE(output::directOutputToFile(name, false));
    result = printDocumentForm(folder, form, document, copies, FormMode::Full);
    // The redirection has to end before the file is read back.
    EXPECT_TRUE(output::endOutputToFile());
    return testing::readFile(file(name));
  }

  // Joins expected lines as the printer file holds them: a line break before each text and one
  // after the last. The texts a and b become "\r\na\r\nb\r\n", so the print must also begin with a
  // line break.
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

// The 14 fields take one header line, one rule and nine body lines: four for the first position,
// two for the second, then the rule, the totals and the words. The three fields left over print as
// empty lines before the closing line.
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

TEST_F(DocumentFormTest, TheFormSeesTotalWeightAndVolumeAndTheBarcodeOfTheLineGiven) {
  // The form prints sums over the quantities, not the unit figures: 2 x 0.25 + 10 x 0.1 = 1.500
  // for the weight and 10 x 0.002 = 0.020 for the volume.
  document.positions[0].weight = 0.25;
  document.positions[1].weight = 0.1;
  document.positions[1].volume = 0.002;
  std::vector<testing::TestFormLine> lines;
  std::vector<testing::TestFormField> fields;
  for (int line = 1; line <= 14; ++line) {
    lines.push_back({"", ""});
    fields.push_back({"", "", line, 1, "SPE"});
  }
  lines.push_back({"Waga:", ""});
  fields.push_back({"S_KODPASKOWY", "", 3, 62});  // after the first position's line
  fields.push_back({"NWAGA", "99.999", 15, 7});
  fields.push_back({"NKUBATURA", "9.999", 15, 14});
  testing::writeTestForm(folder, "WAGA", 80, lines, fields);
  const std::string printed = print("WAGA");
  EXPECT_NE(printed.find(pl("\r\n   1 Śruba M8 ocynkowana SR8      2.00 szt    12.50    25.00 5901234123457\r\n")), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("\r\nWaga:  1.500 0.020\r\n"), std::string::npos) << printed;
}

// The same amount is put into words on both sides of the limit. The second date is the last day
// before 1995, so a limit moved by one day earlier would show here.
TEST_F(DocumentFormTest, ADocumentDatedBefore1995HasItsAmountInWordsInTheOldCurrency) {
  EXPECT_EQ(amountWordsLine(document, 28.5), pl("Słownie: dwadzieścia osiem złotych pięćdziesiąt groszy"));
  document.date = xbase::Date::fromYmd(1994, 12, 31);
  const std::string old = amountWordsLine(document, 28.5);
  EXPECT_EQ(old.find(pl("złotych")), std::string::npos) << old;
  // The old wording gives the 0.50 as a fraction, 50/100, instead of in words.
  EXPECT_NE(old.find("50/100"), std::string::npos) << old;
}

TEST_F(DocumentFormTest, CopiesAreNumbered) {
  writeForm("RW", 14);
  const std::string printed = print("RW", 3);
  EXPECT_EQ(result.copiesPrinted, 3);
  // The line break belongs to the searched text, so the number has to be the last thing on the
  // heading line.
  for (const char* copy : {"nr 1\r\n", "nr 2\r\n", "nr 3\r\n"}) EXPECT_NE(printed.find(copy), std::string::npos) << copy;
}

// The header and the rule stay on the form even when the body does not. The two notice lines take
// the place of the body's first two lines, and the remaining six of the ten fields stay empty, so
// the closing line keeps its place.
TEST_F(DocumentFormTest, AnItemListThatDoesNotFitGoesToTheAttachment) {
  writeForm("RW", 10);  // 7 fields past the first body line: the body needs 9
  EXPECT_EQ(print("RW"), lines({"Rozchod wewnetrzny nr 1", pl("  Lp Nazwa               Indeks  Ilość J.M.    Cena  Wartość"),
                                std::string(60, '='), pl("SPECYFIKACJA DOKUMENTU RW nr 12 W ZAŁĄCZNIKU"),
                                pl("Razem wartość dokumentu:    28.50"), "", "", "", "", "", "", "Razem pozycji:  2"}));
  EXPECT_TRUE(result.inAttachment);
}

TEST(ItemListLines, AMarginIsTakenOffTheTotalBeforeTheWords) {
  // The amount in words is off in this layout, which leaves the margin and the sum to pay as the
  // last two body lines.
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
  // A margin is given as a percentage or as an amount. Ten per cent of 1234.50 is 123.45, but it
  // is taken as a whole 123.00, leaving 1111.50. The amount of 34.50 is taken as it stands,
  // leaving 1200.00, and its line has blanks where the percentage would be.
  for (const auto& c : cases) {
    layout.margin = c.margin;
    const std::vector<std::string> lines = bodyLines(layout, positions, "");
    // Stops the test before size() - 2 can wrap round on a shorter list.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.marginLine);
    EXPECT_EQ(lines.back(), c.payLine);
    // The sum to pay is also computed apart from the printed lines, and the two must agree.
    EXPECT_DOUBLE_EQ(payableTotal(layout, totalsOf(positions)), c.payable);
  }
}

// The columns and follow-ups the settings switch on, each with the header
// and body lines it gives one position (the totals left out).
TEST(ItemListLines, ColumnsAndFollowUpsOfTheSettings) {
  // The widths of the lot, serial, PKWiU and location columns are set for each case, but the
  // columns appear only when a case switches them on. The total width stays 100, so what a column
  // takes comes off the name: the index starts at offset 45 with the alternative unit and at 50
  // with the quantity issued.
  const auto layout = [](const char* kind) {
    ItemListLayout l{100, 6, 10, 4, 7, "9999999.99", "9999.99", "99999.99", kind, true, false, "Cena", "", false};
    l.batchWidth = 5;
    l.serialWidth = 5;
    l.pkwiuWidth = 8;
    l.locationWidth = 4;
    return l;
  };
  ItemListPosition position{"   1", "Klej", "", "K1", 12, "szt", 1.5, 0, "", ""};
  position.alternativeQuantity = 2;
  position.alternativeUnit = "op";
  position.batch = "P7";
  position.serial = "S9";
  position.validUntil = "31.12.24";
  position.location = "R1";
  position.pkwiu = "20.52";
  position.vatPercent = 23;
  position.operationKind = "SPR";
  // The second header line starts one character before the index column, as "Ind.odb." is written
  // with a leading space. That is why these are 44 and 49 for index columns at 45 and 50.
  const std::string b44(44, ' '), b49(49, ' ');
  const struct {
    const char* name;
    std::function<void(ItemListLayout&)> set;
    std::vector<std::string> header, body;
  } cases[] = {
      {"alternative unit", [](ItemListLayout& l) { l.alternativeUnit = true; },
       {"  Lp Nazwa" + std::string(35, ' ') + "Indeks    Ilość J J.M.      Ilość J.M.    Cena  Wartość", b44 + " Ind.odb."},
       {"   1 Klej" + std::string(36, ' ') + "K1           2.00 op        12.00 szt     1.50    18.00"}},
      {"quantity issued", [](ItemListLayout& l) { l.issuedColumn = true; },
       {"  Lp Nazwa" + std::string(40, ' ') + "Indeks      Ilość J.M.    Cena  Wartość  Il.wydana", b49 + " Ind.odb."},
       {"   1 Klej" + std::string(41, ' ') + "K1          12.00 szt     1.50    18.00 .........."}},
      {"lot, location, PKWiU and operation",
       [](ItemListLayout& l) { l.lots = l.locations = l.taxColumns = l.operationKinds = true; },
       {"  Lp Nazwa                   Indeks      Ilość J.M.    Cena  Wartość",
        std::string(28, ' ') + " Ind.odb.                  Parti Seria D.ważn.  Loka PKWiU    %VAT R.Op."},
       {"   1 Klej                    K1          12.00 szt     1.50    18.00",
        std::string(55, ' ') + "P7    S9    31.12.24 R1   20.52    23.0 SPR"}},
      {"barcode header, location order", [](ItemListLayout& l) { l.barcodeHeader = l.locationOrder = true; },
       {"Lokal. Nazwa" + std::string(49, ' ') + "Indeks      Ilość J.M.    Cena  Wartość", std::string(58, ' ') + " Ind.odb.",
        "     Kod Paskowy"},
       {"R1     Klej" + std::string(50, ' ') + "K1          12.00 szt     1.50    18.00"}},
  };
  // Trailing blanks are cut so that the expected texts need no padding. This test therefore says
  // nothing about the full length of a line.
  const auto trimmedLines = [](std::vector<std::string> lines) {
    for (std::string& line : lines) line = catalogue::rightTrimmed(line);
    return lines;
  };
  for (const auto& c : cases) {
    // Each case starts from a new layout, so switches set by one case do not carry over to the
    // next.
    ItemListLayout l = layout("WZ");
    c.set(l);
    std::vector<std::string> header;
    // The expected headers contain Polish letters and must be converted to the code page of the
    // generated lines before comparing. The expected bodies are plain ASCII and need no
    // conversion.
    for (const std::string& line : c.header) header.push_back(codepage::pl852(line));
    EXPECT_EQ(trimmedLines(headerLines(l)), header) << c.name;
    std::vector<std::string> body = bodyLines(l, {position}, "");
    // Drops the totals behind the position's own lines. Taking the smaller size keeps a body that
    // came out too short from being filled up with empty lines, so it still fails the comparison.
    body.resize(std::min(body.size(), c.body.size()));
    EXPECT_EQ(trimmedLines(body), c.body) << c.name;
  }
}

// The barcode stands in the name column of the follow-up line and the second name in the index
// column. Position 1 so needs two lines, not three, and position 2 starts at body[2].
TEST(ItemListLines, AShortBarcodeTakesTheEmptySecondNameOfTheFollowUp) {
  ItemListLayout l{70, 6, 6, 4, 7, "999.99", "9999.99", "99999.99", "PZ", true, false, "Cena", "", false};
  const std::vector<ItemListPosition> positions = {
      {"   1", "Klej", "DOST-1", "K1", 12, "szt", 1.5, 0, "590123", ""},
      {"   2", "Klej", "", "K1", 12, "szt", 1.5, 0, "590123", ""}};
  const std::vector<std::string> body = bodyLines(l, positions, "");
  ASSERT_GE(body.size(), 3u);
  // Padding to nameWidth puts the second name under the index whatever width the layout leaves for
  // the name.
  EXPECT_EQ(catalogue::rightTrimmed(body[1]), "     " + catalogue::padded("590123", static_cast<std::size_t>(nameWidth(l))) + " DOST-1");
  EXPECT_EQ(catalogue::rightTrimmed(body[3]), "     590123");
}

TEST(ItemListLines, APriceChangeShowsOldAndNewPricesAndValuesTheChange) {
  ItemListLayout l{70, 6, 6, 4, 7, "999.99", "9999.99", "99999.99", "PC", true, true, "", "", false};
  // This picture is one character wider than the value column's, so the rule and the totals line
  // reach 71 characters while the position lines have 70.
  l.totalPicture = "999999.99";
  ItemListPosition plus{"   1", "Klej", "", "K1", 10, "szt", 2, 3, "", ""};
  plus.plusSide = true;
  plus.newIndex = "K2";
  plus.newPrice = 3;
  ItemListPosition minus = plus;
  minus.number = "   2";
  minus.plusSide = false;
  const std::string gap(25, ' ');  // the name's column: 29 wide, what the form's width leaves
  EXPECT_EQ(headerLines(l), (std::vector<std::string>{
                                codepage::pl852("  Lp Nazwa" + gap + "Indeks  Ilość J.M.    Cena  Wartość"),
                                std::string(35, ' ') + "Przec.i" + std::string(12, ' ') + "Przec.c"}));
  const std::vector<std::string> body = bodyLines(l, {plus, minus}, "");
  EXPECT_EQ(body, (std::vector<std::string>{
                      "   1 Klej" + gap + " K1      10.00 szt     2.00    20.00",
                      std::string(35, ' ') + "K2    " + std::string(13, ' ') + "   3.00",
                      "   2 Klej" + gap + " K1      10.00 szt     2.00    10.00",
                      std::string(35, ' ') + "K2    " + std::string(13, ' ') + "   3.00",
                      std::string(42, ' ') + std::string(29, '-'),
                      std::string(42, ' ') + " 20.00" + std::string(14, ' ') + "    30.00"}));
  // The second argument asks for the price change's way of valuing, so the sum has to match the
  // printed 30.00.
  EXPECT_DOUBLE_EQ(totalsOf({plus, minus}, true).value1, 30);
  // Without the columns (the prices hidden from the user) the same lines,
  // with the quantities' total asked, keep the quantities and leave every
  // price and value blank.
  l.column1 = l.column2 = false;
  l.quantityTotal = true;
  const std::vector<std::string> hidden = bodyLines(l, {plus, minus}, "");
  const std::vector<std::string> left = {"   1 Klej" + gap + " K1      10.00 szt", std::string(35, ' ') + "K2",
                                         "   2 Klej" + gap + " K1      10.00 szt", std::string(35, ' ') + "K2",
                                         std::string(42, ' ') + std::string(29, '-'), std::string(42, ' ') + " 20.00"};
  ASSERT_EQ(hidden.size(), left.size());
  for (std::size_t i = 0; i < hidden.size(); ++i) {
    EXPECT_EQ(catalogue::rightTrimmed(hidden[i]), left[i]);
    // Hidden prices are replaced by blanks of the same width. Equal lengths show that the lines
    // keep their full width even though the texts above were compared trimmed.
    EXPECT_EQ(hidden[i].size(), body[i].size()) << hidden[i];
  }
}

TEST(ItemListLines, TheAlternativeQuantityIsCutToTheQuantityDecimals) {
  // A conversion of 0 leaves the quantity unchanged instead of dividing by it. Otherwise the
  // quotient is cut at the given decimals: 10 / 3 gives 3.33 with two and 3 with none. A negative
  // one is cut towards zero, so -10 / 3 gives -3.3 and not -3.4.
  const struct {
    double quantity, conversion;
    int decimals;
    double expected;
  } cases[] = {{12, 0, 2, 12}, {12, 5, 2, 2.4}, {10, 3, 2, 3.33}, {10, 3, 0, 3}, {-10, 3, 1, -3.3}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(alternativeQuantity(c.quantity, c.conversion, c.decimals), c.expected) << c.quantity << "/" << c.conversion;
}

TEST(ItemListLines, WeightAndVolumeAreSummedOverTheQuantities) {
  ItemListPosition a{"   1", "A", "", "A", 2, "szt", 0, 0, "", ""}, b{"   2", "B", "", "B", 3, "szt", 0, 0, "", ""};
  a.weight = 1.5;
  a.volume = 0.25;
  b.weight = 2;
  // The weight is 2 x 1.5 + 3 x 2 = 9. The second position has no volume and adds nothing, leaving
  // 2 x 0.25 = 0.5. The prices are zero, so the sums cannot depend on values.
  const ItemListTotals totals = totalsOf({a, b});
  EXPECT_DOUBLE_EQ(totals.weight, 9);
  EXPECT_DOUBLE_EQ(totals.volume, 0.5);
}

TEST(ProductionSheet, ComponentsUnderTheHeadingThenTheRuleAndTheTotal) {
  const ProductionSheetLayout layout{6, 7, "9999.99"};
  // The quantities add up to 12 + 2.5 = 14.50, although they belong to different components. The
  // name is padded to 40 characters, which brings the component lines to 60.
  const std::vector<std::string> lines =
      productionSheetLines(layout, {{"   1", "SR8", "Sruba M8", 12}, {"   2", "NA8", "Nakretka M8", 2.5}});
  const std::vector<std::string> expected = {
      codepage::pl852("  Lp Indeks Nazwa") + std::string(36, ' ') + codepage::pl852("  Ilość"),
      "   1 SR8    " + catalogue::padded("Sruba M8", 40) + "   12.00",
      "   2 NA8    " + catalogue::padded("Nakretka M8", 40) + "    2.50",
      std::string(47, ' ') + std::string(13, '-'),
      "Razem:" + std::string(55, ' ') + "14.50"};
  EXPECT_EQ(lines, expected);
}

TEST(ItemListFeed, HeaderRuleBodyThenBlanks) {
  // Two header lines, the rule and two body lines take five of the six fields. The sixth gives
  // blanks of the width 4, the same width as the rule.
  ItemListFeed feed({{"H1", "H2"}, {"B1", "B2"}, 4, "ZAL", "SUMA"}, 6);
  const std::vector<std::string> expected = {"H1", "H2", "====", "B1", "B2", "    "};
  // Fields are numbered from 1, hence n - 1 for the vector.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(feed.text(n), expected[static_cast<std::size_t>(n - 1)]) << n;
  EXPECT_FALSE(feed.inAttachment());
  // The three body lines would exactly fill fields 3 to 5, yet they go to the attachment: the body
  // has to fit into the fields after its first line, here two. In the case above two lines meet
  // two such fields and stay on the form.
  ItemListFeed tight({{"H1"}, {"B1", "B2", "B3"}, 4, "ZAL", "SUMA"}, 5);
  // Field 3 is asked for without fields 1 and 2 before it, so a field's text does not depend on
  // the earlier ones having been read.
  EXPECT_EQ(tight.text(3), "ZAL");
  EXPECT_EQ(tight.text(4), "SUMA");
  // Past the notice a field gives an empty text, not the blanks that follow a body which fits.
  EXPECT_EQ(tight.text(5), "");
  EXPECT_TRUE(tight.inAttachment());
}

TEST(Attachment, PagesRepeatTheirHeadAndEndWithTheClosingLine) {
  // The last two numbers are the line width and the lines on a page. The title has 31 characters,
  // so centring it in 40 puts 4 blanks before it.
  AttachmentText text{"RW", "12", {"Magazyn:5 Główny"}, {"  Lp Nazwa"}, {"B1", "B2", "B3", "B4"}, 40, 8};
  const std::string rule(40, '=');
  // The first page's head takes seven of the eight lines and leaves room for B1 alone. The second
  // page has neither title nor warehouse line, so its head takes four and the other three body
  // lines follow. The blank and the closing line come after them and are not held to the eight,
  // making nine lines there.
  const std::vector<std::vector<std::string>> expected = {
      {std::string(4, ' ') + codepage::pl852("ZAŁĄCZNIK DO DOKUMENTU RW nr 12"), "", "Magazyn:5 Główny",
       std::string(30, ' ') + "Strona:  1", rule, "  Lp Nazwa", rule, "B1"},
      {std::string(30, ' ') + "Strona:  2", rule, "  Lp Nazwa", rule, "B2", "B3", "B4", "",
       codepage::pl852("Koniec załącznika do dokumentu RW nr 12")}};
  EXPECT_EQ(attachmentPages(text), expected);
}

TEST_F(DocumentFormTest, ATransfersAttachmentNamesTheReceivingSideByItsUnit) {
  DocumentHeader header;
  header.key = {"M", "  1", "MM", "-", "12", "", "  2"};
  // Only the counter unit changes between the two runs, so the different word for the receiving
  // side can come from nothing else.
  for (const auto& [counterUnit, heading] : {std::pair{"M", "Magazyn wydał:                  Magazyn przyjął:"},
                                             std::pair{"S", "Magazyn wydał:                  Sklep przyjął:"}}) {
    header.key.counterUnit = counterUnit;
    const AttachmentText text = attachmentOf(header, document);
    // Stops the test before the first element of an empty list is read.
    ASSERT_FALSE(text.warehouseLines.empty());
    EXPECT_EQ(text.warehouseLines[0], pl(heading)) << counterUnit;
  }
}

// For WZ and RW the codes come from the parameter's characters, and a missing second character
// gives a blank column. PC and IW have fixed codes: IW is given \x01 and still answers \x03. A WZ
// customer who may not see prices, or prices hidden from the user, blank both columns.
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
  // The discounts apply to the sale price, the percentage first and then the amount: 10 less 10 %
  // is 9, less 0.50 is 8.50. The other order would give 8.55. With 23 % VAT, 8.50 becomes 10.455,
  // rounded to 10.46.
  DocumentPosition position;
  position.price = 8;
  position.salePrice = 10;
  position.discountPercent = 10;
  position.discountAmount = 0.5;
  const struct {
    char code;
    double price;
  } cases[] = {{'\x03', 8}, {'\x01', 10}, {'\x02', 12.3}, {'\x04', 8.5}, {'\x05', 10.46}, {'S', 0}};
  // The code is printed as a number because the control characters among the codes would not be
  // readable in a failure message.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(positionPrice(c.code, position, 23), c.price) << int(c.code);
}

TEST(PriceColumns, PriceKindSymbolsTakeTheCardsNetOrGrossPrice) {
  CardPrices card;
  // The three arrays run in parallel, so an entry's place ties its price, its symbol and its gross
  // flag together. The last price is stored with VAT, the others without.
  card.prices = {10, 20, 30, 40, 61.5};
  card.symbols = {'Z', 'H', 'B', 'D', 'M'};
  card.gross = {false, false, false, false, true};
  // A capital letter asks for the net price and a small one for the gross. VAT is added or taken
  // off only when the card holds the other kind: d gives 40 x 1.23 = 49.20, M gives 61.50 / 1.23 =
  // 50, and m returns 61.50 as stored. A symbol the card lacks gives 0.
  const struct {
    char code;
    double price;
  } cases[] = {{'Z', 10}, {'z', 12.3}, {'H', 20}, {'d', 49.2}, {'M', 50}, {'m', 61.5}, {'Q', 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(positionPrice(c.code, DocumentPosition{}, 23, card), c.price) << c.code;
}

}  // namespace
}  // namespace gm::documents
