// The errors the handler answers so that processing goes on: a lock held
// elsewhere, and the printer fault with its three choices.
#include <filesystem>

#include "error_fixture.h"
#include "library/catalogue/dbf_open.h"
#include "platform/codepage/unicode.h"
#include "platform/native/os_error.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"
#include "support/child_process.h"

namespace gm::session {
namespace {

using gm::testing::ChildProcess;
using gm::testing::Signal;
using testing::ErrorHandlerTest;
using xbase::ErrorAnswer;
using xbase::GenCode;
using xbase::Value;

class ErrorAnswersTest : public ErrorHandlerTest {
 protected:
  // canRetry is set in all these errors, so the handler's answers differ by code, osCode,
  // canDefault and the dialog choice.
  static xbase::Error errorOf(GenCode code, int osCode, bool canDefault) {
    xbase::Error error = xbase::makeError(code, "failure");
    error.osCode = osCode;
    error.canDefault = canDefault;
    error.canRetry = true;
    return error;
  }
  // The fixture's terminate stores the status instead of ending the process, so a stored value
  // means the handler asked for the end.
  bool endedTheProgram() const { return exitStatus_.has_value(); }
};

TEST_F(ErrorAnswersTest, LocksHeldElsewhereFailQuietlyWithTheNetworkFlag) {
  for (const auto& error : {errorOf(GenCode::Open, native::kOsSharingViolation, true),
                            errorOf(GenCode::AppendLock, 0, true)}) {
    // Cleared in each round, so the flag set by the first error cannot satisfy the check for the
    // second.
    errorSession().networkError = false;
    EXPECT_EQ(xbase::raise(error).action, ErrorAnswer::Action::Default);
    EXPECT_TRUE(errorSession().networkError);
  }
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_FALSE(endedTheProgram());
}

// Each case breaks one condition of the quiet answer: a sharing violation that may not be
// defaulted, an open failure with another system code, and an append lock that may not be
// defaulted.
TEST_F(ErrorAnswersTest, LockFailuresThatMayNotBeDefaultedEndTheProgram) {
  for (const auto& error : {errorOf(GenCode::Open, native::kOsSharingViolation, false),
                            errorOf(GenCode::Open, 2, true), errorOf(GenCode::AppendLock, 0, false)}) {
    exitStatus_.reset();
    EXPECT_THROW(xbase::raise(error), xbase::RuntimeError);
    EXPECT_TRUE(endedTheProgram());
  }
  EXPECT_FALSE(errorSession().networkError);
}

// Works without the fixture, whose constructor would already have installed the handler. The first
// division therefore throws, and the same expression yields 0 after ERRORSYS.
TEST(ErrorSys, InstallsTheHandlerInTheCurrentContext) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  EXPECT_THROW(xbase::evaluate("10 / 0"), xbase::RuntimeError);
  xbase::FunctionTable table;
  registerErrorHandlerFunctions(table);
  table.call("ERRORSYS", xbase::ValueList{});
  EXPECT_EQ(xbase::evaluate("10 / 0").num(), 0);
}

// Stands for the file name form. An empty answer means the user left it with Esc, and files lists
// what was really sent to a file.
class RecordingPrinter : public PrinterFallback {
 public:
  std::optional<std::string> askFileName(const PrintFileForm& form) override {
    asked = form;
    return answer;
  }
  void printToFile(const std::string& fileName) override { files.push_back(fileName); }
  std::optional<std::string> answer;
  std::optional<PrintFileForm> asked;
  std::vector<std::string> files;
};

TEST_F(ErrorAnswersTest, PrinterFaultRetriesPrintsIntoAFileOrLeavesTheModule) {
  RecordingPrinter printer;
  errorSession().printer = &printer;
  // Replaces the whole queue, so a call starts with its own choice and nothing left from the one
  // before.
  auto answerTo = [&](int choice) {
    dialogs_.answers = {choice};
    return xbase::raise(errorOf(GenCode::Print, 0, false)).action;
  };
  EXPECT_EQ(answerTo(1), ErrorAnswer::Action::Retry);
  EXPECT_EQ(answerTo(0), ErrorAnswer::Action::Retry);  // Esc
  EXPECT_FALSE(printer.asked);
  EXPECT_EQ(dialogs_.shown[0], codepage::pl852("BŁĄD WYDRUKU !;; sprawdź drukarkę (papier, włączenie)"));
  EXPECT_EQ(dialogs_.offered[0][1], "Do zbioru");

  printer.answer = "RAPORT";
  EXPECT_EQ(answerTo(2), ErrorAnswer::Action::Retry);
  ASSERT_TRUE(printer.asked);
  EXPECT_EQ(printer.asked->prompt, codepage::pl852("Podaj nazwę zbioru:"));
  EXPECT_EQ(printer.asked->initial, "NUL     ");
  printer.answer.reset();  // Esc in the form: retried, no file
  EXPECT_EQ(answerTo(2), ErrorAnswer::Action::Retry);
  // Choice 2 was made twice, but one entry is left: the cancelled form added none.
  EXPECT_EQ(printer.files, std::vector<std::string>{"RAPORT"});
  EXPECT_FALSE(endedTheProgram());

  // A table is left open before choice 3, to show that leaving the module closes it.
  table::WorkAreas::createTable(root_.file("T.DBF"), {{"A", 'C', 2, 0}});
  ASSERT_TRUE(areas().use({root_.file("T.DBF"), "T", false, false}));
  dialogs_.answers = {3};
  EXPECT_THROW(xbase::raise(errorOf(GenCode::Print, 0, false)), xbase::RuntimeError);
  EXPECT_EQ(exitStatus_, kErrorExitStatus);
  EXPECT_FALSE(areas().currentTable());
  EXPECT_FALSE(std::filesystem::exists(logFile()));  // leaving the module is not an error to log
}

TEST_F(ErrorAnswersTest, ATableHeldExclusivelyElsewhereEndsInTheWaitingOpenNotInTheErrorDialog) {
  table::WorkAreas::createTable(root_.file("QD/INSTAL/KC.DBF"), {{"SWW", 'C', 6, 0}});
  context_.memvars.declarePublic("PRNTF", Value(1));
  // held tells the parent that the child has the table, and release keeps the child alive, and
  // with it the exclusive open, until the parent is done.
  Signal held, release;
  ChildProcess child([&] {
    if (!areas().use({root_.file("QD/INSTAL/KC.DBF"), "HELD", true, false})) return false;
    held.post();
    return release.wait();
  });
  // Without this wait the parent could open the table before the child holds it, and the test
  // would depend on timing.
  ASSERT_TRUE(held.wait());
  catalogue::TableDescriptor stock;
  stock.number = 71;
  stock.alias = "KC";
  stock.directory = "\\QD\\INSTAL\\";
  stock.file = "KC.DBF";
  EXPECT_FALSE(catalogue::dbfOpen(stock, ""));
  // These are the opening words of the error dialog, so their absence shows that the refusal did
  // not go through it.
  EXPECT_FALSE(dialogs_.showed("Te informacje"));
  EXPECT_FALSE(endedTheProgram());

  table::AreaSelection other(areas(), 72);  // a plain open is answered quietly
  EXPECT_FALSE(areas().use({root_.file("QD/INSTAL/KC.DBF"), "KC2", false, false}));
  EXPECT_TRUE(errorSession().networkError);
  EXPECT_FALSE(endedTheProgram());
  // The child stays in release.wait() until this post, so it has to come before waiting for the
  // child to end.
  release.post();
  EXPECT_TRUE(child.wait());
}

}  // namespace
}  // namespace gm::session
