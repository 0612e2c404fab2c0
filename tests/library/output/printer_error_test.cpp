// A printer error that reaches the session's error handler: "Do zbioru"
// asks the chooser's file question and the output goes on in the file
// named, starting with what the refused print file held back; Esc in the
// question leaves the output where it was.
#include <cerrno>

#include "library/output/print_fault.h"
#include "library/output/print_target.h"
#include "library/session/error_handler.h"
#include "output_fixture.h"
#include "printer_error_port.h"
#include "support/fault_seam.h"

namespace gm::output {
namespace {

using Action = xbase::ErrorAnswer::Action;

class PrinterErrorTest : public test::OutputTest {
 protected:
  PrinterErrorTest() {
    session::installErrorHandler();
    connectPrinterFallback();
  }

  // The printer error as the runtime raises it, answered "Do zbioru" and
  // then the keys of the file question.
  Action raiseAnsweredToFile(const std::function<void()>& questionKeys) {
    test::OnPrinterError port(questionKeys);
    port.answers = {2};
    xbase::context().setDialogPort(&port);
    xbase::Error error = xbase::makeError(xbase::GenCode::Print, "printer error");
    error.canRetry = true;
    const Action action = xbase::raise(error).action;
    xbase::context().setDialogPort(&dialogs);
    return action;
  }
};

TEST_F(PrinterErrorTest, DoZbioruGoesOnInTheNamedFileWithWhatTheRefusedOneHeld) {
  OutputPath& path = OutputPath::current();
  testing::FaultSeam seam;
  const native::ScopedIoSeam installed(seam);
  seam.failCall(native::IoCall::Write, 1, ENOSPC, "PIERWSZY.PRN", true);
  ASSERT_TRUE(directOutputToFile("PIERWSZY.PRN", false));
  path.console().setTarget(ConsoleDevice::Target::Printer);
  path.write(pl("pierwsza część"));
  path.flush();
  ASSERT_TRUE(path.refused());

  // Esc in the question: the operation is retried on the same file.
  EXPECT_EQ(raiseAnsweredToFile([&] { keys({console::key::Esc}); }), Action::Retry);
  EXPECT_TRUE(path.refused());
  EXPECT_EQ(path.printer().target, "PIERWSZY.PRN");

  EXPECT_EQ(raiseAnsweredToFile([&] {
              type("drugi");
              keys({console::key::Enter});
            }),
            Action::Retry);
  EXPECT_FALSE(path.refused());
  EXPECT_EQ(path.printer().target, "DRUGI.PRN");
  path.write(pl(" i reszta"));
  path.console().setTarget(ConsoleDevice::Target::Screen);
  EXPECT_TRUE(endOutputToFile());
  EXPECT_EQ(testing::readFile(file("DRUGI.PRN")), pl("pierwsza część i reszta"));
  EXPECT_EQ(testing::readFile(file("PIERWSZY.PRN")), "");
}

}  // namespace
}  // namespace gm::output
