// The printer list and the printer settings driven through the headless
// console: a PDF emulator added with its identifier and saved, a queue
// that cannot be read not added, the default
// printer removed, every printer removed and one added, Esc bringing back
// the saved list, the warning and the start-up question without a default,
// names synchronised with their installed counterparts, settings kept on
// OK and left on Esc; the test page on a queue and its lines on a print
// file; on a page printer of the recording back end the margin assistant
// and the page size the settings show; the assistant's arithmetic and the
// margin check as tables.
#include "library/output/margin_assistant.h"
#include "library/output/print_target.h"
#include "library/output/printer_list_dialog.h"
#include "library/output/printer_settings_dialog.h"
#include "library/output/test_page.h"
#include "output_fixture.h"
#include "recording_page_printer.h"
#include "platform/native/mem_file_io.h"
#include "support/fake_cups.h"
#include "support/form_files.h"

namespace gm::output {
namespace {

namespace key = console::key;

// The fields before "Dopisz" and "Usuń" on an installed printer: the
// printer, the default, the three kinds, "Konfiguracja", "Test raportu",
// "Test formularza", "Zastąp systemowymi".
constexpr int kFieldsBeforeAdd = 9;

class PrinterListDialogTest : public test::OutputTest {
 protected:
  void down(int times) {
    for (int i = 0; i < times; ++i) keys({key::Down});
  }
  // The list as saved.
  static std::vector<PrinterRecord> saved() {
    std::vector<PrinterRecord> records;
    const xbase::Value stored = session::ParameterStore::current().value(session::kPrintersParameter);
    if (stored.isArray())
      for (const xbase::Value& record : stored.array()) records.push_back(PrinterRecord::fromValue(record));
    return records;
  }
  // The saved list holds that printer alone, and it is current.
  static void expectOnly(const std::string& name) {
    const std::vector<PrinterRecord> records = saved();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].target, name);
    EXPECT_EQ(records[0].listName, name);
    EXPECT_EQ(OutputPath::current().printerName, name);
  }
  bool said(const std::string& text) const {
    return std::find(dialogs.shown.begin(), dialogs.shown.end(), pl(text)) != dialogs.shown.end();
  }
};

TEST_F(PrinterListDialogTest, APdfEmulatorIsAddedWithItsIdentifierAndSaved) {
  textPrinter("TESTQ");
  PrinterList::current().installed.push_back(kPdfEmulatorName);
  down(kFieldsBeforeAdd);
  keys({key::Enter, key::Enter});  // "Dopisz", the emulator offered
  type("FAKTURY");
  keys({key::Enter, key::PgDn});  // the identifier, "Zapisz"
  editPrinterList(false);
  const std::vector<PrinterRecord> records = saved();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].listName, "Emulator drukarki PDF-FAKTURY");
  EXPECT_EQ(records[0].target, kPdfEmulatorName);
  EXPECT_EQ(records[0].kind, PrinterKind::Pdf);
  EXPECT_EQ(records[0].fontSize, 10);
  EXPECT_EQ((std::vector<std::string>{records[0].fontName, records[0].pdfBoldFont, records[0].pdfItalicFont}),
            (std::vector<std::string>{"Courier", "Courier-Bold", "Courier-Oblique"}));  // fonts the emulator holds
  EXPECT_FALSE(records[0].systemDefault);
  EXPECT_EQ(records[1].listName, "TESTQ");
  EXPECT_EQ(OutputPath::current().printerName, "TESTQ");
  const std::vector<std::string>& installed = PrinterList::current().installed;
  EXPECT_NE(std::find(installed.begin(), installed.end(), "Emulator drukarki PDF-FAKTURY"), installed.end());
}

TEST_F(PrinterListDialogTest, AQueueThatCannotBeReadIsNotAdded) {
  testing::FakeCups cups({"TESTQ"});
  textPrinter("TESTQ");
  PrinterList::current().installed.push_back("GONEQ");  // listed at the start, removed since
  down(kFieldsBeforeAdd);
  keys({key::Enter, key::Enter, key::PgDn});  // "Dopisz", GONEQ, "Zapisz"
  editPrinterList(false);
  EXPECT_TRUE(said("Błąd w trakcie odczytu danych z drukarki"));
  expectOnly("TESTQ");
}

TEST_F(PrinterListDialogTest, RemovingTheDefaultSaysSoAndTheOtherBecomesTheOnlyOne) {
  twoTextPrinters();
  down(kFieldsBeforeAdd + 1);
  keys({key::Enter, key::PgDn});  // "Usuń", then "Zapisz" on OTHERQ
  editPrinterList(false);
  EXPECT_TRUE(said("Usunięto drukarkę domyślną systemu QD-ARVO."));
  expectOnly("OTHERQ");
}

TEST_F(PrinterListDialogTest, RemovingEveryPrinterAndAddingOneLeavesAListOfOne) {
  testing::FakeCups cups({"TESTQ", "OTHERQ"});
  twoTextPrinters();
  for (int i = 0; i < 2; ++i) {
    down(kFieldsBeforeAdd + 1);
    keys({key::Enter});  // "Usuń"
  }
  keys({key::Down, key::Enter, key::Enter, key::PgDn});  // "Dopisz", TESTQ, "Zapisz"
  editPrinterList(false);
  EXPECT_TRUE(said("W systemie brak zdefiniowanych drukarek."));
  expectOnly("TESTQ");
}

TEST_F(PrinterListDialogTest, AChangeToOrFromAPagePrinterSetsTheCharacterSet) {
  const struct {
    int radio;  // 1 page printer, 2 text printer, 3 PDF emulator
    PrinterKind kind;
    int charset;
  } cases[] = {{1, PrinterKind::Page, charset::kEastEurope},
               {2, PrinterKind::RawText, charset::kMazovia},
               {3, PrinterKind::Pdf, charset::kMazovia}};
  for (const auto& c : cases) {
    textPrinter("TESTQ");
    PrinterList::current().printers.front().charset = charset::kMazovia;
    down(1 + c.radio);  // past the printer and the default
    keys({' ', key::PgDn});
    editPrinterList(false);
    const std::vector<PrinterRecord> records = saved();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, c.kind) << c.radio;
    EXPECT_EQ(records[0].charset, c.charset) << c.radio;
  }
}

TEST_F(PrinterListDialogTest, EscBringsBackTheSavedList) {
  twoTextPrinters();
  savePrinterList();
  down(kFieldsBeforeAdd + 1);
  keys({key::Enter, key::Esc});  // "Usuń", then Esc
  editPrinterList(false);
  EXPECT_EQ(PrinterList::current().printers.size(), 2u);
  EXPECT_EQ(OutputPath::current().printerName, "TESTQ");
}

TEST_F(PrinterListDialogTest, WithoutADefaultTheWarningFollowsEachPass) {
  twoTextPrinters();
  for (PrinterRecord& record : PrinterList::current().printers) record.systemDefault = false;
  keys({key::PgDn});
  editPrinterList(false);
  EXPECT_TRUE(said("Nie zdefiniowano drukarki domyślnej dla systemu QD-ARVO"));
  EXPECT_TRUE(OutputPath::current().printerName.empty());
}

TEST_F(PrinterListDialogTest, WithoutADefaultTheStartAsksWhatToDo) {
  testing::FakeCups cups({"TESTQ", "OTHERQ"});  // TESTQ is the system's default
  twoTextPrinters();
  for (PrinterRecord& record : PrinterList::current().printers) record.systemDefault = false;
  savePrinterList();
  dialogs.answers = {4};  // "Z Windows"
  loadPrinterList();
  EXPECT_EQ(dialogs.offered.back(), (std::vector<std::string>{"Kontynuacja", pl("Kontynuacja bez ostrzeżeń"),
                                                              pl("Parametry wydruków"), "Z Windows"}));
  EXPECT_EQ(OutputPath::current().printerName, "TESTQ");

  dialogs.answers = {2};  // "Kontynuacja bez ostrzeżeń"
  loadPrinterList();
  EXPECT_TRUE(OutputPath::current().printerName.empty());
  EXPECT_FALSE(warnsWithoutDefault());
  const std::optional<std::vector<xbase::MemVariable>> kept = native::readMemFile("DODPAR.MEM");
  ASSERT_TRUE(kept.has_value());
  const auto flag = std::find_if(kept->begin(), kept->end(), [](const xbase::MemVariable& v) { return v.name == "DODPRNDFLT"; });
  ASSERT_NE(flag, kept->end());
  EXPECT_FALSE(flag->value.logicalOr(true));
  const std::size_t asked = dialogs.shown.size();
  loadPrinterList();
  EXPECT_EQ(dialogs.shown.size(), asked) << "no warning any more";
}

TEST_F(PrinterListDialogTest, AConfiguredNameTakesItsInstalledCounterpartWhenSynchronised) {
  testing::FakeCups cups({"HP LaserJet (5)"});
  PrinterRecord record = textPrinter("HP LaserJet (3)");
  PrinterList::current().printers.front() = record;
  savePrinterList();
  xbase::context().memvars.declarePublic("FLAGPRNSNCHR", xbase::Value(true));
  loadPrinterList();
  expectOnly("HP LaserJet (5)");
}

TEST_F(PrinterListDialogTest, TheSettingsAreKeptOnOkAndLeftAsTheyWereOnEsc) {
  writeDrivers();
  const struct {
    int lastKey;
    int width;
  } cases[] = {{key::PgDn, 132}, {key::Esc, 80}};
  for (const auto& c : cases) {
    PrinterRecord record = textPrinter("TESTQ");
    keys({key::Down, key::Down});  // the driver, the character set
    type("132");
    keys({c.lastKey});
    EXPECT_EQ(editPrinterSettings(record), c.lastKey == key::PgDn);
    EXPECT_EQ(record.pageWidth, c.width);
  }
}

TEST_F(PrinterListDialogTest, TheTestPageGoesToThePrinterAndTheCurrentPrinterStays) {
  testing::FakeCups cups({"TESTQ", "OTHERQ"});
  writeDrivers();
  twoTextPrinters();
  const TestPrintout printout = printTestPage(PrinterList::current().printers[1]);
  EXPECT_TRUE(printout.printed);
  EXPECT_FALSE(printout.metrics.has_value());
  EXPECT_EQ(printout.lastRow, 65);
  EXPECT_EQ(cups.lastArguments()[1], "OTHERQ");
  const std::string job = cups.lastJob();
  EXPECT_EQ(job.rfind("\x1b@", 0), 0u);  // the driver's initialisation first
  for (const char* line : {"001) Początek testu", "Koniec testu", ">>>Ustawiony dolny margines"})
    EXPECT_NE(job.find(pl(line)), std::string::npos) << line;
  EXPECT_EQ(OutputPath::current().printerName, "TESTQ");
}

// A page printer of the recording back end: 66 rows of 80 columns, 6 by
// 12 units a character at 72 units an inch.
class PagePrinterTest : public PrinterListDialogTest {
 protected:
  PagePrinterTest() {
    OutputPath::current().setBackend(PrinterKind::Page, [](const PrinterRecord&, std::string_view, std::string&) {
      return std::make_unique<RecordingPagePrinter>();
    });
    record.target = record.listName = "LASER";
  }

  PrinterRecord record;
};

TEST_F(PagePrinterTest, TheAssistantSuggestsTheMarginsOfTheColumnsAndRowsNamed) {
  const struct {
    int confirm;
    std::optional<std::array<double, 4>> margins;
  } cases[] = {{key::PgDn, std::array<double, 4>{3, 5, 0, 0}}, {key::Esc, std::nullopt}};
  for (const auto& c : cases) {
    type("002078");  // a full field goes on to the next
    keys({key::PgDn, c.confirm});  // the columns and rows; the suggestions
    EXPECT_EQ(runMarginAssistant(record), c.margins);
  }
}

TEST_F(PagePrinterTest, TheSettingsShowThePageSizeTheBackEndGives) {
  keys({kSnapshot, key::Esc});
  EXPECT_FALSE(editPrinterSettings(record));
  EXPECT_FALSE(rowWith(0, " wyliczona wys. str. w znakach: 66").empty());
  EXPECT_FALSE(rowWith(0, "wyliczona szer. str. w znakach: 80").empty());
}

TEST(PrinterNames, CounterpartsDifferInTheLastWordOnly) {
  const std::vector<std::string> installed{"HP LaserJet (2)", "HP LaserJet (5)", "HP DeskJet (2)", "HP LaserJet",
                                           "Canon (2)"};
  const struct {
    const char* configured;
    std::vector<std::string> counterparts;
  } cases[] = {
      {"HP LaserJet (3)", {"HP LaserJet (2)", "HP LaserJet (5)"}},
      {"HP LaserJet (2)", {"HP LaserJet (5)"}},
      {"Canon (7)", {"Canon (2)"}},
      {"Canon", {}},
      {"Epson (2)", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(nameCounterparts(c.configured, installed), c.counterparts) << c.configured;
}

TEST(MarginAssistant, SuggestionsAreRoundedUpMillimetres) {
  // 6 by 12 units a character at 72 units an inch: 80 columns, 66 rows.
  const PageMetrics metrics{6, 12, 72, 480, 792};
  const struct {
    PrintedArea area;
    std::array<double, 4> margins;
  } cases[] = {
      {{1, 80, 1, 66}, {0, 0, 0, 0}},
      {{2, 80, 1, 66}, {3, 0, 0, 0}},    // 6 units = 2.1 mm
      {{1, 78, 1, 66}, {0, 5, 0, 0}},    // 12 units = 4.2 mm
      {{1, 80, 3, 66}, {0, 0, 9, 0}},    // 24 units = 8.5 mm
      {{1, 80, 1, 60}, {0, 0, 0, 26}},   // 72 units = 25.4 mm
      {{1, 81, 1, 67}, {0, 0, 0, 0}},    // beyond the page: nothing
      {{11, 70, 6, 56}, {22, 22, 22, 43}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(suggestedMargins(metrics, c.area), c.margins)
        << c.area.leftColumn << " " << c.area.rightColumn << " " << c.area.topRow << " " << c.area.bottomRow;
  }
}

TEST(MarginCheck, SidesOutsideThePageAreNamed) {
  const PageMetrics a4{6, 12, 72, 595, 842};  // 209.9 by 297.0 mm
  const struct {
    std::array<double, 4> margins;
    const char* warning;  // "" for none
  } cases[] = {
      {{10, 10, 10, 10}, ""},
      {{100, 110, 0, 0}, "Margines prawy może leżeć poza obszarem drukowania."},
      {{-1, 0, 150, 150}, "Marginesy lewy, dolny mogą leżeć poza obszarem drukowania."},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> sides = marginsOutside(c.margins, a4);
    EXPECT_EQ(sides.empty() ? std::string() : marginWarning(sides), codepage::pl852(c.warning)) << c.warning;
  }
}

class TestPageTest : public test::OutputTest {};

TEST_F(TestPageTest, TheLinesOfATextPrinterOnAPrintFile) {
  PrinterRecord record = textPrinter("TESTQ");
  record.pageLength = 40;
  record.pageWidth = 20;
  useRecord(record);
  ASSERT_TRUE(directOutputToFile("TEST.PRN", false));
  OutputPath::current().console().setTarget(ConsoleDevice::Target::Printer);
  writeTestPage(record, {"01.02.2026 10:11:12", "JK", "stanowisko1"}, 39, 0);
  ASSERT_TRUE(endOutputToFile());
  const std::string printed = testing::readFile(file("TEST.PRN"));
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < printed.size();) {
    const std::size_t end = printed.find("\r\n", start);
    lines.push_back(printed.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? printed.size() : end + 2;
  }
  const std::vector<std::string> expected{
      ">>>Ustawiony górny margines",
      "001) Początek testu",
      "002) Data i godzina: 01.02.2026 10:11:12",
      "003) Drukarka: TESTQ, użytkownik: JK, stanowisko: stanowisko1",
      "004) Zestaw znaków: CP 852, czcionka: Courier New CE, 14 pkt, 10 znaków na cal",
      "005) Sterownik: EPSON",
      "006) 10 znaków na cal",
      "007) 12 znaków na cal",
      "008) 17 znaków na cal",
      "009) 20 znaków na cal",
      "010) Wyliczona maksymalna szerokość strony: 20",
      "011)  Wyliczona maksymalna wysokość strony: 40",
      "====================",
      "         1         2",
      "12345678901234567890",
      "====================",
      "         1         2",
      "12345678901234567890",
      "========================",
      "         1         2    ",
      "123456789012345678901234",
      "==================================",
      "         1         2         3    ",
      "1234567890123456789012345678901234",
      "========================================",
      "         1         2         3         4",
      "1234567890123456789012345678901234567890",
      "====================",
      "012)  Polskie czcionki, tabulacja i wyrównanie",
      "013) ĄĆĘŁŃÓŚŹŻ   ąćęłńóśźż           1,00",
      "014) ĄĆĘŁŃÓŚŹŻ   ąćęłńóśźż          12,50",
      "015) ĄĆĘŁŃÓŚŹŻ   ąćęłńóśźż       1 234,56",
  };
  ASSERT_GE(lines.size(), expected.size() + 2);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], pl(expected[i])) << i;
  // Numbered empty lines down to the last row, then the end and the mark.
  EXPECT_EQ(lines[expected.size()], "016) ");
  EXPECT_EQ(lines[38], "022) Koniec testu");
  EXPECT_EQ(lines[39], pl(">>>Ustawiony dolny margines"));
}

TEST_F(PrinterListDialogTest, TheTestFormPrintsTheInstallationsFormOnTheEditedPrinter) {
  testing::writeTestForm(file("") , "frmtest", 30, {{"Formularz testowy", ""}}, {});
  writeDrivers();
  textPrinter("TESTQ");
  PrinterRecord device = PrinterList::current().printers.front();
  device.target = file("DRUKARKA.OUT");
  testing::writeFile(device.target, "");
  printTestForm(device);
  EXPECT_NE(testing::readFile(device.target).find("Formularz testowy"), std::string::npos)
      << ::testing::PrintToString(dialogs.shown);
  EXPECT_EQ(OutputPath::current().printerName, "TESTQ");  // the current printer as it was
}

}  // namespace
}  // namespace gm::output
