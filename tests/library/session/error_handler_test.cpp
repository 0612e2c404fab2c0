// The handler's answers that end the program: the error log record with its
// report, the dialog, ERRORS.TXT, the masking of secrets and the exit.
#include <filesystem>
#include <fstream>

#include "error_fixture.h"
#include "library/session/module_identity.h"
#include "library/session/secret_masking.h"
#include "platform/codepage/unicode.h"
#include "platform/native/io_seam.h"
#include "platform/native/registry.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/program_end.h"
#include "support/fault_seam.h"
#include "support/file_contents.h"

namespace gm::session {
namespace {

using codepage::pl852;
using testing::ErrorHandlerTest;
using xbase::Value;

// logRecords() fills this by position, so the order of the fields here must match its braces.
// Texts keep the padding of the table field.
struct LogRecord {
  std::string ns, time, error, location, operation, memo;
  xbase::Date date;
};

class ErrorLogTest : public ErrorHandlerTest {
 protected:
  // Both values show up in the results: the short name in the NS field, and name with version in
  // the dialog line "GM wersja: 7.10".
  ErrorLogTest() {
    moduleIdentity().shortName = "GM";
    moduleIdentity().version = "7.10";
  }

  // Raises the error inside MAINPROC(12) -> POSTDOC(34); expects it thrown on.
  void raiseInRoutines(xbase::Error error) {
    // The routine built last is the innermost, so POSTDOC (34) becomes the logged location and
    // heads the call stack, with MAINPROC (12) below it.
    xbase::Routine outer("MAINPROC", 12);
    xbase::Routine inner("POSTDOC", 34);
    EXPECT_THROW(xbase::raise(std::move(error)), xbase::RuntimeError);
  }

  std::vector<LogRecord> logRecords() {
    // Area 0 stands for an unused area, as in the xBase SELECT 0, so reading the log does not
    // replace a table that a test has open.
    table::AreaSelection free(areas(), 0);
    EXPECT_TRUE(areas().use({logFile(), "LOGREAD", false, true}));
    table::Table& log = *areas().currentTable();
    std::vector<LogRecord> records;
    auto text = [&](const char* name) { return log.field(log.layout().find(name)).str(); };
    for (log.first(); !log.eof(); log.skip())
      records.push_back({text("NS"), text("TIME"), text("ERROR"), text("LOCATION"), text("OPERATION"), text("MEMO"),
                         log.field(log.layout().find("DATE")).date()});
    areas().close(areas().current());
    return records;
  }

  // The subsystem and subcode appear together as "DBFNTX/1001" in the log and the dialog. osCode
  // is not set here, which the tests rely on for the form without a system part.
  static xbase::Error openError() {
    xbase::Error error = xbase::makeError(xbase::GenCode::Open, "Open error", "USE");
    error.subSystem = "DBFNTX";
    error.subCode = 1001;
    error.fileName = "KC.DBF";
    return error;
  }
};

TEST_F(ErrorLogTest, AnErrorInARoutineIsLoggedWithItsCallStackShownAndEndsTheProgram) {
  xbase::Error error = openError();
  error.args = {Value("KC"), Value(12.5), Value()};
  raiseInRoutines(error);

  EXPECT_EQ(exitStatus_, kErrorExitStatus);
  const auto records = logRecords();
  ASSERT_EQ(records.size(), 1u);
  const LogRecord& log = records[0];
  // The field is three characters wide, so "GM" comes back with one blank.
  EXPECT_EQ(log.ns, "GM ");
  EXPECT_EQ(log.time.size(), 8u);
  EXPECT_EQ(log.time[2], ':');
  EXPECT_EQ(log.error, "DBFNTX/1001 (21)    ");  // no operating-system part
  EXPECT_EQ(log.location, "POSTDOC    (34)     ");
  EXPECT_EQ(log.operation.substr(0, 15), "USE Open error ");
  EXPECT_NE(log.memo.find("CallStack:\r\n  1. POSTDOC     (34)  \r\n  2. MAINPROC    (12)  \r\n"), std::string::npos)
      << log.memo;
  EXPECT_NE(log.memo.find("Arguments:\r\n         1 Character: KC\r\n         2   Numeric: 12.5\r\n"
                          "         3       NIL\r\n"),
            std::string::npos);
  EXPECT_NE(log.memo.find("Severity:    Error\r\n"), std::string::npos);
  EXPECT_NE(log.memo.find("fileName:     KC.DBF\r\n"), std::string::npos);
  EXPECT_NE(log.memo.find(std::string(70, '*') + "\r\nRjestr\r\n"), std::string::npos);

  // Two messages come in a fixed order, the note that the log was written and then the error
  // dialog. A test that scripts the second must queue an answer for the first as well.
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[0], pl852("Opis błędu zapisany w ERRORLOG"));
  const std::string& dialog = dialogs_.shown[1];
  // rfind with position 0 returning 0 means that the text starts with these words.
  EXPECT_EQ(dialog.rfind(pl852("Te informacje oraz wydruk wraz z opisem wykonywanej operacji;przekaż do firmy"), 0), 0u);
  EXPECT_NE(dialog.find(";GM wersja: 7.10;" + pl852("Błąd otwarcia zbioru") + " KC.DBF USE (" + pl852("Błąd") +
                        " DBFNTX/1001); (DOS 0);;POSTDOC               (34)  ;MAINPROC              (12)  "),
            std::string::npos)
      << dialog;
  EXPECT_EQ(dialogs_.offered[1], (std::vector<std::string>{"Koniec", "Wydruk"}));
  EXPECT_EQ(dialogs_.colourRoles[1], "W/N");  // the private fallback while the roles are unset
  // The colour role was present during the dialog and is gone afterwards, so the fallback does not
  // leak into the session's variables.
  EXPECT_FALSE(context_.memvars.exists("C_K"));
}

TEST_F(ErrorLogTest, TheOperatingSystemPartIsWrittenWhenThereIsOneAndTextsAreCut) {
  xbase::Error error = openError();
  error.osCode = 32;
  error.description = std::string(60, 'D');
  raiseInRoutines(error);
  const auto records = logRecords();
  ASSERT_EQ(records.size(), 1u);
  // The ERROR field holds 20 characters. "DBFNTX/1001 (21)" takes 16 and "32 " three more, which
  // leaves room for a single character of what follows.
  EXPECT_EQ(records[0].error, "DBFNTX/1001 (21)32 D");
  // OPERATION is cut at 40 characters: "USE " and 36 of the 60 letters.
  EXPECT_EQ(records[0].operation, "USE " + std::string(36, 'D'));
}

TEST_F(ErrorLogTest, SignsTheUserOutReleasesLocksAndReportsTheSession) {
  int signedOut = 0, released = 0;
  ErrorSession& session = errorSession();
  session.user = SessionUser{3, "JK", "Jan Kos", "ADMIN", 0};
  // The empty line is skipped in the report, where the third entry follows directly on the first.
  session.companyLines = {"Firma A", "", "ul. Polna 1"};
  session.loggedInUsers = [] { return std::vector<SessionUser>{{3, "JK", "Jan Kos", "", 0}, {5, "AB", "Ala", "", 0}}; };
  session.signOutUser = [&] { ++signedOut; };
  session.releaseLockRows = [&] { ++released; };
  native::registry::write("HKCU\\Software\\RUVIZIZ\\GM\\Printer", Value("LPT1"));
  // Masked in the report because of the entry's name, while the Printer value beside it is written
  // out.
  native::registry::write("HKCU\\Software\\RUVIZIZ\\GM\\Password", Value("Sezam123"));
  raiseInRoutines(openError());
  EXPECT_EQ(signedOut, 1);
  EXPECT_EQ(released, 1);
  const std::string memo = logRecords().at(0).memo;
  EXPECT_EQ(memo.rfind(std::string(70, '*') + "\r\nFirma A\r\nul. Polna 1\r\nUprawnienia:ADMIN\r\n", 0), 0u) << memo;
  EXPECT_NE(memo.find("Rjestr\r\nHKCU\\Software\\RUVIZIZ\\\r\nHKCU\\Software\\RUVIZIZ\\GM\\\r\n"
                      "Password=*****\r\nPrinter=LPT1\r\n"),
            std::string::npos)
      << memo;
  EXPECT_NE(memo.find(pl852("Pracujący użytkownicy:") + "\r\n3*JK*Jan Kos\r\n5*AB*Ala\r\n"), std::string::npos);
}

// The secrets come from several places: the number in the user record, the session's own list, and
// public variables with telling names. Masking has to work on their values, since two of them
// stand inside the error description and others among the arguments.
TEST_F(ErrorLogTest, PasswordsKeysAndTheCheckNumberNeverReachTheLogOrTheFile) {
  errorSession().user = SessionUser{3, "JK", "Jan Kos", "ADMIN", 918273645};
  errorSession().secrets = {"tok-ABCDEF"};
  context_.memvars.declarePublic("cHaslo", Value("Tajne#77"));
  context_.memvars.declarePublic("API_KEY", Value("k3y"));
  xbase::Error error = openError();
  error.description = "bad password Tajne#77 for tok-ABCDEF";
  error.args = {Value("Tajne#77"), Value(918273645), Value("k3y"), Value("plain")};
  // ERRORS.TXT is written to the current directory, so the test moves into the temporary one and
  // returns before checking.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(root_.path());
  dialogs_.answers = {1, 2};  // the log message, then "Wydruk"
  raiseInRoutines(error);
  std::filesystem::current_path(cwd);

  const std::string written = gm::testing::readFile(root_.file("ERRORS.TXT"));
  const LogRecord log = logRecords().at(0);
  for (const std::string& text : {log.memo, log.operation, written, dialogs_.shown.back()}) {
    // The short value "k3y" is searched with its argument label, so the check is about the
    // argument line and not a chance match elsewhere in the text.
    for (const char* secret : {"Tajne#77", "918273645", "tok-ABCDEF", "Character: k3y"})
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
  }
  // An ordinary argument stays readable, which shows that masking picks out values and does not
  // blank the whole list.
  EXPECT_NE(log.memo.find("         4 Character: plain\r\n"), std::string::npos);
  EXPECT_NE(log.memo.find("         3 Character: *****\r\n"), std::string::npos);
  EXPECT_NE(written.find(pl852("Opis błędu wysłany do: ")), std::string::npos);
  EXPECT_NE(written.find("CallStack:"), std::string::npos);
}

TEST_F(ErrorLogTest, WithoutTheLogTableTheDialogIsStillShownAndTheProgramEnds) {
  // remove deletes a directory only when it is empty, as this one is. The plain file then put
  // under its name makes it impossible to create the log inside.
  std::filesystem::remove(root_.file("QD/INSTAL"));
  std::ofstream(root_.file("QD/INSTAL")) << "not a directory";
  raiseInRoutines(openError());
  EXPECT_FALSE(dialogs_.showed(pl852("Opis błędu zapisany")));
  EXPECT_EQ(dialogs_.shown.back().rfind(pl852("Te informacje"), 0), 0u);
  EXPECT_EQ(exitStatus_, kErrorExitStatus);
}

TEST_F(ErrorLogTest, TheProgramEndsByUnwindingToItsEntryAndLaterErrorsAreNotHandledAgain) {
  // A fresh ErrorSession carries the default terminate. It replaces the fixture's recording one,
  // so the end of the program arrives as a ProgramEnd exception.
  errorSession().terminate = ErrorSession(context_).terminate;  // the program's own
  try {
    xbase::raise(openError());
    ADD_FAILURE() << "the error did not end the program";
  } catch (const xbase::ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, kErrorExitStatus);
    EXPECT_EQ(end.cause, xbase::ProgramEnd::Cause::Error);
  }
  // Counted after the first error, so an equal count later proves that the second one brought no
  // dialog.
  const std::size_t dialogs = dialogs_.shown.size();
  EXPECT_THROW(xbase::raise(openError()), xbase::RuntimeError);  // while ending: thrown, no dialog
  EXPECT_EQ(dialogs_.shown.size(), dialogs);
  EXPECT_EQ(logRecords().size(), 1u);
  // Ends the pending state that made the second error go unhandled, so it does not outlast this
  // test.
  xbase::clearPendingProgramEnd();
}

// The table layer's own text and the file's full path go to the log; the
// user reads what failed in the program's words, with the file's name.
TEST_F(ErrorLogTest, ATableErrorIsShownInTheProgramsWordsAndLoggedWithTheEnginesDetail) {
  const std::string table = root_.file("KC.DBF");
  table::WorkAreas::createTable(table, {{"SWW", 'C', 6, 0}});
  areas().select(5);
  ASSERT_TRUE(areas().use({table, "KC", false, false}));
  table::Table& kc = *areas().currentTable();
  ASSERT_TRUE(kc.appendBlank());
  // The appended record can be written until its lock is dropped. Without this call the setField
  // below would succeed and there would be no error to show.
  kc.unlockAll();
  kc.goTo(1);
  EXPECT_THROW(kc.setField(0, Value("A1")), xbase::RuntimeError);  // written without its lock
  areas().close(5);

  const std::string& dialog = dialogs_.shown.back();
  EXPECT_NE(dialog.find(";GM wersja: 7.10;" + pl852("Zapis rekordu bez blokady w zbiorze KC.DBF (Błąd DBFNTX/??" "?)")),
            std::string::npos)
      << dialog;
  EXPECT_EQ(dialog.find(root_.path()), std::string::npos) << dialog;
  const LogRecord log = logRecords().at(0);
  // The leading blank separates the operation name from the description. This error has no name,
  // so the text starts with the blank, where openError() gives "USE Open error".
  EXPECT_EQ(log.operation.rfind(" record 1 is not locked", 0), 0u) << log.operation;
  EXPECT_NE(log.memo.find("fileName:     " + table + "\r\n"), std::string::npos) << log.memo;
}

// An error log is made whole or not at all: a full disk leaves none
// behind, and the first error once there is room again is logged.
TEST_F(ErrorLogTest, AFullDiskLeavesNoLogAndTheNextErrorIsLoggedOnceThereIsRoom) {
  {
    gm::testing::FaultSeam disk;
    // With a limit of 0 the disk counts as full from the start. The seam is in force until the
    // block ends, so the second error below finds room again.
    disk.fillDiskAfter(0);
    native::ScopedIoSeam seam(disk);
    raiseInRoutines(openError());
  }
  EXPECT_FALSE(dialogs_.showed(pl852("Opis błędu zapisany")));
  // A partly written table left here would stand in the way of the next error, which has to create
  // the log itself.
  EXPECT_FALSE(std::filesystem::exists(logFile()));
  raiseInRoutines(openError());
  EXPECT_TRUE(dialogs_.showed(pl852("Opis błędu zapisany w ERRORLOG")));
  EXPECT_EQ(logRecords().size(), 1u);
}

// A log the table layer cannot read is set aside with its memo file under
// the next free name and a new one takes the record.
TEST_F(ErrorLogTest, ADamagedLogIsSetAsideAndMadeAnew) {
  const std::string installation = root_.file("QD/INSTAL/");
  // The second round finds ERRORLOG_1 taken by the first and so has to move on to ERRORLOG_2.
  for (const char* aside : {"ERRORLOG_1", "ERRORLOG_2"}) {
    // In the second round this overwrites the good log made by the first with content that is no
    // table.
    std::ofstream(logFile(), std::ios::trunc) << "cut";
    // The memo text names the round, so a memo file moved under the wrong name would be noticed.
    std::ofstream(installation + "ERRORLOG.DBT", std::ios::trunc) << "memo of " << aside;
    dialogs_.shown.clear();
    raiseInRoutines(openError());
    EXPECT_TRUE(dialogs_.showed(pl852("Opis błędu zapisany w ERRORLOG"))) << aside;
    EXPECT_EQ(logRecords().size(), 1u) << aside;
    EXPECT_EQ(gm::testing::readFile(installation + aside + ".DBF"), "cut");
    EXPECT_EQ(gm::testing::readFile(installation + aside + ".DBT"), std::string("memo of ") + aside);
  }
}

TEST_F(ErrorLogTest, DivisionByZeroYieldsZeroWithoutAMessage) {
  EXPECT_EQ(xbase::evaluate("10 / 0").num(), 0);
  // The substituted zero goes back into the running expression, so the addition is still carried
  // out and gives 5.
  EXPECT_EQ(xbase::evaluate("(10 / 0) + 5").num(), 5);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_FALSE(exitStatus_);
  EXPECT_FALSE(std::filesystem::exists(logFile()));
}

}  // namespace
}  // namespace gm::session
