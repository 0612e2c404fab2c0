// The output chooser driven through the headless console: the entries the
// caller and the user's rights allow, Esc on the first menu and after an
// output, "Zbiór" into a print file, "Drukarka" through a CUPS queue, a
// printer that refuses the report sent on into a print file, a remembered
// choice, and a printer bound to the report under its identity.
#include <unistd.h>

#include <filesystem>

#include "library/output/output_chooser.h"
#include "platform/xbase/functions.h"
#include "printer_error_port.h"
#include "recording_page_printer.h"
#include "report_fixture.h"
#include "support/fake_cups.h"

namespace gm::output {
namespace {

namespace key = console::key;

// Tests queue their keys first and then call chooseOutput, which runs the menu on the headless
// console until those keys lead out of it. After an output the menu comes back, which is why most
// key lists end with Esc; Esc on the first menu gives false. Printers, the user's rights and the
// public variables are shared through current objects, so a test sets them before the call and
// checks afterwards what was put back.
class ChooserTest : public test::ReportTest {
 protected:
  ChooserTest() {
    makeReportTable({{"A01", "Pierwszy", 1}, {"A02", "Drugi", 2}, {"A03", "Trzeci", 3}});
  }
  // The identity is kept apart from the report's title, as printers are bound to the identity.
  ChooserRequest request() const {
    ChooserRequest r;
    r.report = {"Zestawienie", "T1", {}};
    r.identity = "ZestawienieTEST";
    return r;
  }
  // Whether the last snapshot shows the entry.
  bool shown(const std::string& entry) const { return !rowWith(snapshots.size() - 1, entry).empty(); }
  // Two text printers with their driver; the first is the default.
  void twoPrinters() {
    writeDrivers();
    twoTextPrinters();
  }
};

TEST_F(ChooserTest, EntriesFollowTheCallerAndTheFolder) {
  // The snapshot comes before Esc, while the menu is still on the screen.
  keys({kSnapshot, key::Esc});
  EXPECT_FALSE(chooseOutput(request()));
  for (const char* entry : {"Ekran", "Drukarka", "Zbiór", "Zbiór XML", "Zbiór CSV", "Drukarki...", "Dostosowanie..."})
    EXPECT_TRUE(shown(entry)) << entry;
  // The folder holds no print file yet; the OLD.PRN written next brings this entry in.
  EXPECT_FALSE(shown("Obsługa zbiorów wydrukowych"));

  testing::writeFile(file("OLD.PRN"), "x");
  ChooserRequest hiding = request();
  // Hiding the spreadsheet takes away the CSV entry but leaves XML, and hiding the printer also
  // takes away "Dostosowanie...".
  hiding.hideSpreadsheet = true;
  hiding.hidePrinter = true;
  keys({kSnapshot, key::Esc});
  chooseOutput(hiding);
  EXPECT_FALSE(shown("Zbiór CSV"));
  EXPECT_FALSE(shown("Drukarka"));
  EXPECT_FALSE(shown("Dostosowanie..."));
  EXPECT_TRUE(shown("Zbiór XML"));
  EXPECT_TRUE(shown("Obsługa zbiorów wydrukowych"));
  // The entry now goes although OLD.PRN is still in the folder: the caller's wish outweighs what
  // the folder holds.
  hiding.hidePrintFiles = true;
  keys({kSnapshot, key::Esc});
  chooseOutput(hiding);
  EXPECT_FALSE(shown("Obsługa zbiorów wydrukowych"));
}

TEST_F(ChooserTest, AnExportRunsUnderItsOwnDateFormat) {
  // The format is asked for when none is kept or when DODASKFRM is set. In the third case Enter is
  // pressed with nothing typed, which accepts the kept format as proposed.
  const struct {
    const char* kept;  // DODCALCFRM
    bool askEach;      // DODASKFRM
    const char* typed;
    bool asked;
    const char* during;
  } cases[] = {{"", false, "dd-mm-yyyy", true, "dd-mm-yyyy"},
               {"yyyy-mm-dd", false, "", false, "yyyy-mm-dd"},
               {"yyyy-mm-dd", true, "", true, "yyyy-mm-dd"}};
  for (const auto& c : cases) {
    xbase::context().settings.dateFormat = "yy.mm.dd";
    xbase::context().memvars.declarePublic("DODCALCFRM");
    xbase::context().memvars.declarePublic("DODASKFRM");
    xbase::context().memvars.assign("DODCALCFRM", xbase::Value(c.kept));
    xbase::context().memvars.assign("DODASKFRM", xbase::Value(c.askEach));
    std::string during;
    // The hook runs in the middle of the export, the one moment when the export's own format is in
    // force. After chooseOutput returns, the session's format is back and the difference could not
    // be seen.
    hooks.add("STARTWYDR", [&during](xbase::Args&) {
      during = xbase::context().settings.dateFormat;
      return xbase::Value();
    });
    keys({key::Down, key::Down, key::Down, key::Enter});  // "Zbiór XML"
    if (c.asked) {
      keys({kSnapshot});
      type(c.typed);
      keys({key::Enter});
    }
    keys({key::Enter, key::Esc});  // the file name proposed
    const std::size_t before = snapshots.size();
    chooseOutput(request());
    // The count is compared first because shown() looks at the last snapshot. In the second case,
    // which takes none, that would still be the question from the first case.
    EXPECT_EQ(snapshots.size() > before && shown("Format daty dla wybranego wydruku"), c.asked) << c.kept;
    EXPECT_EQ(during, c.during) << c.kept;
    EXPECT_EQ(xbase::context().settings.dateFormat, "yy.mm.dd") << "the session's format is back";
  }
}

TEST_F(ChooserTest, AWrittenXmlFileIsHandedToTheChosenViewerWithoutAShell) {
  const std::string viewer = file("viewer.sh");
  const std::string seen = file("seen.txt");
  // Each argument is printed with a closing bar, so the split between arguments can be seen. The
  // output goes to a .part file and is then renamed, so the wait below cannot find a half-written
  // one.
  testing::writeFile(viewer, "#!/bin/sh\nprintf '%s|' \"$@\" > " + seen + ".part && mv " + seen + ".part " + seen + "\n");
  std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
  const std::pair<const char*, xbase::Value> settings[] = {
      {"DODXMLOPEN", xbase::Value(true)}, {"DODXMLEXE", xbase::Value(viewer)},
      {"DODXMLPAR", xbase::Value("-v \"%F%\" ;rm -rf x")}, {"DODCALCFRM", xbase::Value("yyyy-mm-dd")},
      {"DODASKFRM", xbase::Value(false)}};
  for (const auto& [name, value] : settings) xbase::context().memvars.declarePublic(name, value);
  keys({key::Down, key::Down, key::Down, key::Enter, key::CtrlY});  // "Zbiór XML"
  type("wynik.xml");
  keys({key::Enter, key::Esc});
  chooseOutput(request());
  // The viewer may still be running when chooseOutput returns, so its file is awaited, at most 500
  // times 10 ms, or 5 seconds.
  for (int wait = 0; wait < 500 && !std::filesystem::exists(seen); ++wait) ::usleep(10'000);
  // The quotes group and are dropped, %F% becomes the full path, and the rest is split at blanks.
  // A shell would have ended the command at the semicolon, but here ";rm" is just the third of
  // five arguments.
  EXPECT_EQ(testing::readFile(seen), "-v|" + file("wynik.xml") + "|;rm|-rf|x|");

  // No such program exists, so starting it fails with error 2, the system's "no such file". The
  // message shows the parameters as they were set, with %F% not replaced.
  xbase::context().memvars.assign("DODXMLEXE", xbase::Value(file("brak")));
  keys({key::Down, key::Down, key::Down, key::Enter, key::Enter, key::Esc});
  chooseOutput(request());
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back(), pl("Wywołanie programu:;") + file("brak") + pl(";z parametrami:;-v \"%F%\" ;rm -rf x") +
                                      pl(";zakończyło sie błędem o numerze:   2"));
}

TEST_F(ChooserTest, ACsvFileThatCannotBeWrittenIsAskedAgainAndTheKeptSeparatorIsProposed) {
  for (const auto& [name, value] : {std::pair{"DODCALCFRM", xbase::Value("yyyy-mm-dd")}, {"DODASKFRM", xbase::Value(false)}})
    xbase::context().memvars.declarePublic(name, value);
  // The call sets a new separator and returns the one before it, so this line both sets the bar
  // and checks the default comma. The last line of the test uses it the same way to put the comma
  // back, as the setting outlasts the test.
  EXPECT_EQ(xbase::functions().call("SETCSVSEPARATOR", {xbase::Value("|")}).strOr(""), ",");
  // A folder of that name makes opening the file for writing fail, whatever rights the tests run
  // under.
  std::filesystem::create_directory(file("folder.csv"));
  keys({key::Down, key::Down, key::Down, key::Down, key::Enter, key::CtrlY});  // "Zbiór CSV"
  type("folder.csv");
  keys({key::Enter, key::CtrlY});  // refused: asked again
  type("wynik.csv");
  keys({key::Enter, key::Enter, key::Esc});  // the separator proposed
  chooseOutput(request());
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.front().rfind(pl("Brak dostępu do zbioru: folder.csv;"), 0), 0u) << dialogs.shown.front();
  const std::string written = testing::readFile(file("wynik.csv"));
  EXPECT_NE(written.find("A01|Pierwszy"), std::string::npos) << written;
  EXPECT_EQ(xbase::functions().call("SETCSVSEPARATOR", {xbase::Value(",")}).strOr(""), "|");
}

TEST_F(ChooserTest, WithoutThePrintRightOnlyTheScreenIsOffered) {
  // Every one of the 26 print rights is refused.
  session::UserSession::current().user.printRights = std::string(26, '0');
  keys({kSnapshot, key::Esc});
  chooseOutput(request());
  EXPECT_TRUE(shown("Ekran"));
  for (const char* entry : {"Drukarka", "Zbiór", "Drukarki...", "Dostosowanie..."}) EXPECT_FALSE(shown(entry)) << entry;
}

TEST_F(ChooserTest, PrintFileTypedAsRap1AndEscAfterItIsTrue) {
  // The report walks the whole table, so the position is moved off the first record to show that
  // it is restored afterwards.
  reportTable().goTo(2);
  keys({key::Down, key::Down, key::Enter});
  // The name is typed in small letters without an extension and must become RAP1.PRN.
  type("rap1");
  keys({key::Enter, key::Esc});
  EXPECT_TRUE(chooseOutput(request()));
  const std::string printed = testing::readFile(file("RAP1.PRN"));
  EXPECT_NE(printed.find("A01 |Pierwszy"), std::string::npos);
  EXPECT_NE(printed.find("KONIEC ZESTAWIENIA"), std::string::npos);
  EXPECT_EQ(reportTable().recno(), 2u);  // the work area as it was
  EXPECT_FALSE(OutputPath::current().console().hasPrintFile());
}

TEST_F(ChooserTest, EmptyPrintFileNameIsRefused) {
  // The space makes the name blank, and Enter on it brings the refusal. The first Esc leaves the
  // name and the second the menu.
  keys({key::Down, key::Down, key::Enter, ' ', key::Enter, key::Esc, key::Esc});
  EXPECT_TRUE(chooseOutput(request()));
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{pl("Zbiór wyjściowy musi zostać podany !")}));
}

TEST_F(ChooserTest, PrinterEntryPrintsThroughTheQueue) {
  testing::FakeCups cups;
  writeDrivers();
  textPrinter();
  keys({key::Down, key::Enter, key::Esc});
  EXPECT_TRUE(chooseOutput(request()));
  EXPECT_EQ(cups.jobCount(), 1);
  // The job is queued as raw because the text already carries the driver's control codes.
  EXPECT_EQ(cups.lastArguments(), (std::vector<std::string>{"-d", "TESTQ", "-o", "raw", "-t", "Zestawienie"}));
  const std::string job = cups.lastJob();
  EXPECT_EQ(job.rfind("\x1b@", 0), 0u);  // the driver's initialisation first
  EXPECT_NE(job.find("A03 |Trzeci"), std::string::npos);
}

TEST_F(ChooserTest, APrinterThatRefusesTheReportSendsTheRestIntoAPrintFile) {
  RecordingPagePrinter* printer = nullptr;
  // The output path owns the printer made here. The outer pointer just records that one was made
  // and is compared with null, not followed, as the object may be gone after the report.
  OutputPath::current().setBackend(PrinterKind::Page, [&](const PrinterRecord&, std::string_view, std::string&) {
    auto made = std::make_unique<RecordingPagePrinter>();
    made->textsTaken = 6;  // into the second record's line
    printer = made.get();
    return made;
  });
  writeDrivers();
  textPrinter();
  // textPrinter() registers a text printer; its kind is changed so that the output path picks the
  // page backend set above.
  PrinterList::current().printers.front().kind = PrinterKind::Page;
  // The keys after "Drukarka" are typed at the question, so that the
  // report's watch for Esc does not take them first; the second Esc leaves
  // the chooser when the watch has taken the first (asking, answered "Nie").
  test::OnPrinterError port([&] {
    type("RESZTA");
    keys({key::Enter, key::Esc, key::Esc});
  });
  xbase::context().setDialogPort(&port);
  port.answers = {2};  // "Do zbioru"
  keys({key::Down, key::Enter});
  EXPECT_TRUE(chooseOutput(request()));
  // The port is local to this test, so the fixture's own is put back before the context could be
  // left with a pointer to a destroyed object.
  xbase::context().setDialogPort(&dialogs);
  ASSERT_NE(printer, nullptr);
  ASSERT_FALSE(port.shown.empty());
  EXPECT_EQ(port.shown.front(), pl("BŁĄD WYDRUKU !;; sprawdź drukarkę (papier, włączenie)"));
  // The printer stopped in the second record's line, so the third record and the closing line must
  // be in the print file.
  const std::string rest = testing::readFile(file("RESZTA.PRN"));
  EXPECT_NE(rest.find("A03 |Trzeci"), std::string::npos) << rest;
  EXPECT_NE(rest.find("KONIEC ZESTAWIENIA"), std::string::npos) << rest;
  EXPECT_FALSE(OutputPath::current().console().hasPrintFile());  // ended with the report
}

TEST_F(ChooserTest, RememberedChoicePrintsWithoutTheMenuAndIsStoredBack) {
  testing::FakeCups cups;
  twoPrinters();
  // The choice names the menu entry and the printer's queue. No keys are queued, so a menu that
  // opened would have nothing to answer it.
  RememberedChoice remembered{entry::kPrinter, xbase::Value("OTHERQ")};
  ChooserRequest r = request();
  r.remembered = &remembered;
  EXPECT_TRUE(chooseOutput(r));
  EXPECT_EQ(cups.lastArguments()[1], "OTHERQ");
  EXPECT_EQ(remembered.code, entry::kPrinter);
  EXPECT_EQ(remembered.printer.str(), "OTHERQ");
  // The remembered printer holds for this one output.
  EXPECT_EQ(OutputPath::current().printerName, "TESTQ");  // the default again
}

TEST_F(ChooserTest, PrinterBoundToTheReportIsUsedUntilCleared) {
  testing::FakeCups cups;
  twoPrinters();
  // "Dostosowanie...": the second printer, its settings as they are; then "Drukarka".
  keys({key::End, key::Enter, key::Down, key::Enter, key::PgDn, key::Home, key::Down, key::Enter, key::Esc});
  EXPECT_TRUE(chooseOutput(request()));
  // The argument at index 1 follows "-d" and is the queue's name.
  EXPECT_EQ(cups.lastArguments()[1], "OTHERQ");
  // A later call of the same report finds the binding.
  keys({key::Down, key::Enter, key::Esc});
  chooseOutput(request());
  EXPECT_EQ(cups.lastArguments()[1], "OTHERQ");
  // Another report does not.
  ChooserRequest other = request();
  // The title is still the same, so the default queue shows that the binding goes by identity
  // alone.
  other.identity = "InneTEST";
  keys({key::Down, key::Enter, key::Esc});
  chooseOutput(other);
  EXPECT_EQ(cups.lastArguments()[1], "TESTQ");
  // "Wyczyść ustawienia" removes it.
  keys({key::End, key::Enter, key::End, key::Enter, key::Home, key::Down, key::Enter, key::Esc});
  chooseOutput(request());
  EXPECT_EQ(cups.lastArguments()[1], "TESTQ");
}

TEST(ReportIdentity, ReportNameAndCallerWithoutLines) {
  EXPECT_EQ(reportIdentity("Karty", "RAPKA"), "KartyRAPKA");
  // The dot, the backslash and the slash each become an underscore, so ".a\b/c" gives "_a_b_c".
  EXPECT_EQ(reportIdentity(".a\\b/c", "F"), "_a_b_cF");
}

}  // namespace
}  // namespace gm::output
