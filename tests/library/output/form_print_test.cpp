// User-defined forms: the definition and the code slots read from their
// texts, a line's fields and codes laid out, and whole forms printed into a
// print file (golden bytes) in the three print modes - fields with
// pictures, a field whose expression fails, item list fields from the
// caller, a line dropped when its "EMP" field is empty, the page length of
// the definition and the page-break code - and onto a text printer, whose
// codes go in between the line's characters. The definition's variables
// are values of the print only; expressions cannot assign. The graphics
// table's images come on every page of a PDF. Missing files give the
// messages and print nothing.
#include <cstdlib>
#include <map>

#include "library/output/forms/form_choice.h"
#include "library/output/forms/form_definition.h"
#include "library/output/forms/form_line.h"
#include "library/output/forms/form_print.h"
#include "library/output/page_backends.h"
#include "library/output/print_target.h"
#include "output_fixture.h"
#include "support/fake_cups.h"
#include "support/form_files.h"

namespace gm::output::forms {
namespace {

using testing::codeSlot;
using xbase::Value;

// Checks forms from the inside out: parseDefinition, codeSlots, slotCode, overlay and placeCodes
// get plain values first, then printForm runs on form files written into a temporary folder. The
// fixture's print helper turns the output path to a print file, lets printForm fill it, ends it
// and reads it back, so most results are compared byte for byte. Tests for printers call printForm
// directly and look at the queue's job or the PDF. They share the context's memory variables and
// the fixture's FAKT form, and a form's files must be written before the print that names them.
TEST(FormDefinition, FieldsComeFromTheDefinitionVariables) {
  const std::vector<xbase::MemVariable> variables = {
      {"F_ZMMAX", Value("3")},           {"F_ZM", Value("NAZWA\x01KWOTA*2\x01\x01")},
      {"F_PI", Value("@!\x01PICT\x01\x01")}, {"F_WI", Value("001002010")},
      {"F_KO", Value("005001030")},      {"F_DR", Value("   EMPSPE")},
      {"F_LW", Value::number(30, 2, 0)}, {"F_MAR", Value("2")}};
  // The lookup turns the name PICT into the picture 999.99, while "@!", for which it has nothing,
  // stays as written.
  const FormDefinition form = parseDefinition(variables, [](std::string_view name) -> std::optional<std::string> {
    if (name == "PICT") return "999.99";
    return std::nullopt;
  });
  ASSERT_EQ(form.fields.size(), 3u);
  EXPECT_EQ(form.fields[0].expression, "NAZWA");
  EXPECT_EQ(form.fields[0].picture, "@!");
  EXPECT_EQ(form.fields[1].picture, "999.99");
  EXPECT_EQ(form.fields[1].kind, FieldKind::DropWhenEmpty);
  EXPECT_EQ(form.fields[2].line, 10);
  EXPECT_EQ(form.fields[2].column, 30);
  EXPECT_EQ(form.fields[2].kind, FieldKind::ItemList);
  EXPECT_EQ(form.fields[2].expression, "");
  EXPECT_EQ(form.linesPerPage, 30);
  EXPECT_EQ(form.margin, 2);
  EXPECT_EQ(form.topFeed, 0);
}

TEST(FormDefinition, CodeSlotsEndAtColumnZeroAndNameTheirPosition) {
  // Column 0 ends the list, so of the four slots joined here the one for column 30 is not read.
  const std::vector<CodeSlot> slots = codeSlots(codeSlot(10, "\x0B") + codeSlot(20, "\xFF\xFF\x0C") + codeSlot(0, "\x05") +
                                                codeSlot(30, "\x0B"));
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[1].column, 20);
  // The position is the value of the control character, 0x0B giving 11, after leading 0xFF bytes
  // are passed over; what follows is the trailing text. "\x07" "123" is split because the hex
  // escape would otherwise take in the digits.
  const struct {
    std::string code;
    int position;
    std::string trailing;
  } cases[] = {{"\x0B", 11, ""}, {"\xFF\xFF\x0C", 12, ""}, {"\x07" "123", 7, "123"}, {"\x07" "1", 7, "1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(slotCode(c.code).position, c.position) << c.code;
    EXPECT_EQ(slotCode(c.code).trailing, c.trailing) << c.code;
  }
}

TEST(FormLine, TextsOverwriteFromTheirColumnsAndAreCutToTheWidth) {
  // Columns count from 1: "123" covers columns 5 to 7, and of the date just "2024-" fits into
  // columns 16 to 20.
  EXPECT_EQ(overlay("Nr:       Data:", {{5, "123"}, {16, "2024-01-31"}}, 20), "Nr: 123   Data:2024-");
  EXPECT_EQ(overlay("", {{3, "x"}}, 10), "  x");
}

TEST(FormLine, CodesGoInBetweenCharactersAndThePageBreakIsNotInserted) {
  // With codes for positions 5 and 11 alone, the slots at columns 10 and 20 produce a code, the
  // one at 25 (position 13) gives nothing, and the one at 28 (position 6) is the page break.
  const ControlCodeText codes = [](int position) { return position == 5 || position == 11 ? std::string("C") : std::string(); };
  const FormLine line = placeCodes("ABCDEFGHIJKLMNOPQRSTUVWXYZ    ",
                                   {{10, "\x0B"}, {20, "\x05"}, {25, "\x0D"}, {28, "\x06"}}, codes);
  ASSERT_EQ(line.codes.size(), 2u);  // position 13 has no code in force
  EXPECT_EQ(line.codes[0].offset, 9u);
  EXPECT_EQ(line.codes[1].offset, 19u);
  EXPECT_TRUE(line.breaksPage);
  // The blanks at the end are trimmed although the page-break slot stands at column 28 among them,
  // since it puts no code into the text.
  EXPECT_EQ(line.text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const FormLine blanks = placeCodes("      ", {{4, "\x0B"}}, codes);
  EXPECT_EQ(blanks.text, "   ");  // the blanks before a code stay
  EXPECT_FALSE(isEmpty(blanks));
  EXPECT_TRUE(isEmpty(placeCodes("   ", {}, codes)));
}

class FormPrintTest : public test::OutputTest {
 protected:
  FormPrintTest() {
    // The slash is part of the folder because file names are appended to it directly, as in folder
    // + "{FAKT.DBF".
    folder = file("FORMY") + "/";
    std::filesystem::create_directories(folder);
    xbase::MemvarStore& vars = xbase::context().memvars;
    vars.declarePublic("NAZWA", Value("Jan Nowak"));
    vars.declarePublic("KWOTA", Value::number(12.5, 10, 2));
    vars.declarePublic("UWAGI", Value(""));
    testing::writeTestForm(folder, "FAKT", 30,
                           {{"Odbiorca:", ""}, {"Kwota:", ""}, {"", ""}, {"Poz.", ""}, {"", ""}, {"Zle:", ""},
                            {"Koniec", ""}},
                           {{"NAZWA", "", 1, 11},
                            {"KWOTA", "999.99", 2, 8},
                            {"UWAGI", "", 3, 1, "EMP"},
                            {"", "", 4, 6, "SPE"},
                            {"", "", 5, 6, "SPE"},
                            {"1 +", "", 6, 6}});
  }

  // The form printed into a print file; its bytes.
  std::string print(const std::string& name, FormCallbacks callbacks = {}) {
    // A new name for each print keeps directOutputToFile from finding an existing file and asking
    // what to do with it.
    const std::string printFile = "FORM" + std::to_string(++prints) + ".PRN";
    EXPECT_TRUE(directOutputToFile(printFile, false));
    outcome = printForm({folder, name, false, "Formularz", std::move(callbacks)});
    EXPECT_TRUE(endOutputToFile());
    return testing::readFile(file(printFile));
  }

  FormCallbacks itemList(FormMode mode = FormMode::Full) {
    FormCallbacks callbacks;
    // The text carries the numbers passed in, so the expected bytes show which line, field and
    // counter each call received. The count of 2 matches FAKT's two SPE fields, which ties this
    // helper to that form.
    callbacks.itemList = [](int line, int field, int counter, int fields) {
      EXPECT_EQ(fields, 2);
      return "L" + std::to_string(line) + " F" + std::to_string(field) + " N" + std::to_string(counter);
    };
    // The mode comes by reference just before the print, and what is stored there decides which
    // parts are printed.
    callbacks.beforePrint = [mode](FormMode& chosen) { chosen = mode; };
    return callbacks;
  }

  static std::string lines(std::initializer_list<std::string> texts) {
    std::string joined;
    for (const std::string& text : texts) joined += "\r\n" + text;
    return joined + "\r\n";
  }

  std::string folder;
  FormOutcome outcome = FormOutcome::NotPrinted;
  int prints = 0;
};

TEST_F(FormPrintTest, EachModePrintsItsPartOfTheForm) {
  const struct {
    FormMode mode;
    std::string expected;
  } cases[] = {
      {FormMode::Full,
       lines({"Odbiorca: Jan Nowak", "Kwota:  12.50", "Poz. L4 F4 N1", "     L5 F5 N2", "Zle: 1 +", "Koniec"})},
      {FormMode::DataOnly, lines({"          Jan Nowak", "        12.50", "     L4 F4 N1", "     L5 F5 N2", "     1 +"})},
      {FormMode::Blank, lines({"Odbiorca:", "Kwota:", "", "Poz.", "", "Zle:", "Koniec"})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(print("FAKT", itemList(c.mode)), c.expected) << static_cast<char>(c.mode);
    EXPECT_EQ(outcome, FormOutcome::Printed);
  }
  // The expression that fails is shown in the print alone, without a message on the screen.
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FormPrintTest, AnEmptyFieldOfKindEmpKeepsItsLineOnlyWhenFilled) {
  xbase::context().memvars.find("UWAGI")->str() = "pilne";
  EXPECT_EQ(print("FAKT", itemList()),
            lines({"Odbiorca: Jan Nowak", "Kwota:  12.50", "pilne", "Poz. L4 F4 N1", "     L5 F5 N2", "Zle: 1 +", "Koniec"}));
}

TEST_F(FormPrintTest, PagesFollowTheFormsLengthTopFeedAndPageBreakCode) {
  // The byte 6 in B's code slot is the page break, and the LS field shows which page a line landed
  // on: 1 beside A, 2 beside D.
  testing::writeTestForm(folder, "STRONY", 10, {{"A", ""}, {"B", codeSlot(3, "\x06")}, {"C", ""}, {"D", ""}, {"E", ""}},
                         {{"LS", "9", 1, 3}, {"LS", "9", 4, 3}}, {{"F_LW", Value::number(4, 2, 0)}});
  // The page-break code sends B to line 4; past line 5 D opens page 2.
  EXPECT_EQ(print("STRONY"), "\r\nA 1\r\n\r\n\r\nB\r\nC\f\r\r\nD 2\r\nE\r\n");
  // P_WYSUW is read from the caller's public variables, and a value of 1 adds one line end before
  // the first line.
  xbase::context().memvars.declarePublic("P_WYSUW", Value::number(1, 2, 0));
  EXPECT_EQ(print("STRONY").substr(0, 7), "\r\n\r\nA 1");
}

TEST_F(FormPrintTest, MissingFilesAreToldAndNothingIsPrinted) {
  EXPECT_EQ(print("BRAK"), "");
  EXPECT_EQ(outcome, FormOutcome::NotPrinted);
  // The definition stays in place, so this print gets past the first message and fails at the
  // form's table instead.
  std::filesystem::remove(folder + "{FAKT.DBF");
  // The second answer declines to try again; the print then ends with nothing written.
  dialogs.answers = {2};
  EXPECT_EQ(print("FAKT"), "");
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Brak zbioru {BRAK.mem!", pl("Brak dostępu do zbioru {FAKT.;Próbować ponownie ?")}));
}

TEST_F(FormPrintTest, TextPrinterGetsTheCodesBetweenTheLinesCharacters) {
  testing::FakeCups cups;
  writeDrivers();
  textPrinter();
  // Bytes 11 and 12 switch bold on and off, which the EPSON driver writes as ESC E and ESC F.
  // Columns 10 and 20 put them before J and T.
  testing::writeTestForm(folder, "KODY", 26, {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", codeSlot(10, "\x0B") + codeSlot(20, "\x0C")}}, {});
  EXPECT_EQ(printForm({folder, "KODY", false, "Kody", {}}), FormOutcome::Printed);
  EXPECT_NE(cups.lastJob().find("\r\nABCDEFGHI\x1b" "EJKLMNOPQRS\x1b" "FTUVWXYZ\r\n"), std::string::npos) << cups.lastJob();
}

TEST_F(FormPrintTest, TheDefinitionsVariablesAreSeenByTheFieldsAndGoneAfterThePrint) {
  // F_STRK is missing from this definition and still yields 10, so the print supplies it. The
  // KOLUMNA form below defines it as 17, and that value wins.
  testing::writeTestForm(folder, "ZMIENNE", 20, {{"Firma:", ""}, {"Strona na:", ""}},
                         {{"F_FIRMA", "", 1, 8}, {"F_STRK", "99", 2, 12}},
                         {{"F_FIRMA", Value("ACME")}, {"F_OPIS", Value("@!")}});
  EXPECT_EQ(print("ZMIENNE"), lines({"Firma: ACME", "Strona na: 10"}));
  // The variables have to vanish whether the definition or the print itself brought them in, or
  // they would leak into the caller's session and the next form.
  for (const char* name : {"F_FIRMA", "F_OPIS", "F_STRK", "F_ZM", "F_LW"})
    EXPECT_EQ(xbase::context().memvars.find(name), nullptr) << name;
  testing::writeTestForm(folder, "KOLUMNA", 20, {{"Strona na:", ""}}, {{"F_STRK", "99", 1, 12}},
                         {{"F_STRK", Value::number(17, 2, 0)}});
  EXPECT_EQ(print("KOLUMNA"), lines({"Strona na: 17"}));
}

TEST_F(FormPrintTest, FieldExpressionsAreReadOnly) {
  // An assignment counts as a failed expression and prints its own text. The second field is
  // evaluated after it and would show X if the assignment had taken effect.
  testing::writeTestForm(folder, "ZMIANA", 30, {{"", ""}, {"", ""}},
                         {{"NAZWA := 'X'", "", 1, 1}, {"UPPER(NAZWA)", "", 2, 1}});
  EXPECT_EQ(print("ZMIANA"), lines({"NAZWA := 'X'", "JAN NOWAK"}));
  EXPECT_EQ(xbase::context().memvars.find("NAZWA")->str(), "Jan Nowak");
}

TEST_F(FormPrintTest, TheGraphicsTablesImagesAreDrawnOnEveryPageOfAPdf) {
  if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  // The back ends must be connected before the print, as the output path cannot open a PDF printer
  // without one.
  connectPageBackends(OutputPath::current());
  pdfPrinter();
  // The image: a blank page of the emulator, rendered small.
  EXPECT_EQ(printForm({folder, "FAKT", false, "obraz", {}}), FormOutcome::Printed);
  // The document's title names the PDF, hence obraz.pdf, and -singlefile keeps a page number out
  // of the name, so the result is obraz.png.
  ASSERT_EQ(std::system(("pdftoppm -r 4 -png -singlefile '" + file("obraz.pdf") + "' '" + file("obraz") + "'").c_str()), 0);
  // With F_LW at 1 the three lines spread over two pages, enough to show that the images are
  // repeated.
  testing::writeTestForm(folder, "LOGO", 20, {{"Pierwsza", ""}, {"Druga", ""}, {"Trzecia", ""}}, {},
                         {{"F_LW", Value::number(1, 2, 0)}});
  testing::writeTestFormImages(folder, "LOGO", {{file("obraz.png"), 10, 1, 4, 4, true}, {file("obraz.png"), 1, 1, 4, 4}});
  EXPECT_EQ(printForm({folder, "LOGO", false, "logo", {}}), FormOutcome::Printed);
  std::map<int, int> imagesOnPage;
  const std::vector<std::string> listed = test::outputLines("pdfimages -list '" + file("logo.pdf") + "'");
  // The first two lines of pdfimages -list are headings, and each later line begins with its page
  // number, which atoi reads; the map then counts images by page.
  for (std::size_t i = 2; i < listed.size(); ++i) ++imagesOnPage[std::atoi(listed[i].c_str())];
  EXPECT_EQ(imagesOnPage, (std::map<int, int>{{1, 2}, {2, 2}}));
  const std::vector<std::string> text = test::outputLines("pdftotext '" + file("logo.pdf") + "' -");
  std::string all;
  for (const std::string& line : text) all += line;
  for (const char* line : {"Pierwsza", "Druga", "Trzecia"}) EXPECT_NE(all.find(line), std::string::npos) << all;
}

TEST_F(FormPrintTest, ATextPrinterPrintsTheFormWithoutItsImages) {
  testing::FakeCups cups;
  writeDrivers();
  textPrinter();
  testing::writeTestForm(folder, "LOGO", 20, {{"Pierwsza", ""}}, {});
  // No brak.png is created, so the print must succeed without needing the image.
  testing::writeTestFormImages(folder, "LOGO", {{file("brak.png"), 1, 1, 4, 4}});
  EXPECT_EQ(printForm({folder, "LOGO", false, "logo", {}}), FormOutcome::Printed);
  EXPECT_NE(cups.lastJob().find("Pierwsza"), std::string::npos) << cups.lastJob();
}

TEST_F(FormPrintTest, FormsAreChosenAmongTheFolderFiles) {
  testing::writeTestForm(folder, "WZ1", 10, {{"A", ""}}, {});
  testing::writeTestForm(folder, "WZFAKTURA", 10, {{"A", ""}}, {});
  EXPECT_EQ(formFileNames(folder, "{WZ*.dbf"), (std::vector<std::string>{"{WZ1", "{WZFAKTURA"}));
  keys({console::key::Down, console::key::Enter});
  // Down and Enter pick the second file. Its name comes back without the brace and cut to eight
  // characters, so WZFAKTURA becomes WZFAKTUR.
  EXPECT_EQ(chooseForm(folder, "{WZ*.dbf"), "WZFAKTUR");
  // With no matching file there is no list to choose from, so no keys are queued for this call.
  EXPECT_EQ(chooseForm(folder, "{PZ*.dbf"), "");
  EXPECT_EQ(dialogs.shown.back(), "Brak formularza: " + folder + "{PZ*.dbf");
}

}  // namespace
}  // namespace gm::output::forms
