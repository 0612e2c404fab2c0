// CALLPRINT: print blocks into a temporary print file shown in the viewer.
#include <filesystem>

#include "library/output/output_path.h"
#include "output_fixture.h"
#include "platform/xbase/native_block.h"

namespace gm::output {
namespace {

using xbase::Value;

// Calls CALLPRINT with blocks that write to the print target, and checks the viewer's screen, the
// returned sum and the temporary file. Keys are queued before the call, because the viewer reads
// them while the call is still running.
class TemporaryPrint : public test::OutputTest {
 protected:
  // A block that prints a line into the print file and gives `result`;
  // with `stop` it sets UCIECZKA.
  Value printingBlock(std::string line, double result, bool stop = false) {
    return Value(xbase::nativeBlock([this, line, result, stop](std::span<Value>) {
      ++blocksRun;
      OutputPath& output = OutputPath::current();
      output.console().setTarget(ConsoleDevice::Target::Printer);
      output.write(line);
      output.console().setTarget(ConsoleDevice::Target::Screen);
      // The variable is looked up and not created, so it must exist by the time the block runs.
      if (stop) *xbase::context().memvars.find("UCIECZKA") = Value(true);
      return Value(result);
    }));
  }
  static bool temporaryFileLeft() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().filename().string().starts_with("$ps")) return true;
    return false;
  }
  int blocksRun = 0;
};

TEST_F(TemporaryPrint, PrintedLinesAreShownThenTheFileIsErased) {
  const std::string target = OutputPath::current().printer().target;
  keys({kSnapshot, console::key::Esc});
  const Value sum = xbase::functions().call(
      "CALLPRINT", {Value::makeArray({printingBlock("Pierwsza linia", 1), printingBlock("Druga linia", 2)}),
                    Value(true), Value()});
  // The results of the blocks are added: 1 + 2.
  EXPECT_EQ(sum.num(), 3);
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_NE(rowWith(0, "Przeglądanie zbioru: ").find("$ps"), std::string::npos);
  // write() adds no line end, so both texts stand in one row.
  EXPECT_FALSE(rowWith(0, "Pierwsza liniaDruga linia").empty());
  EXPECT_FALSE(temporaryFileLeft());
  EXPECT_EQ(OutputPath::current().printer().target, target);
}

TEST_F(TemporaryPrint, NothingPrintedShowsNothingAndAnEscapeStopsTheBlocks) {
  // The block does write "x", but its result is 0, and with a sum of 0 the viewer is not opened.
  EXPECT_EQ(xbase::functions().call("CALLPRINT", {Value::makeArray({printingBlock("x", 0)}), Value(true), Value()}).num(), 0);
  EXPECT_TRUE(snapshots.empty());
  EXPECT_FALSE(temporaryFileLeft());

  keys({console::key::Esc});
  blocksRun = 0;
  const Value sum = xbase::functions().call(
      "CALLPRINT", {Value::makeArray({printingBlock("a", 1, true), printingBlock("b", 5)}), Value(true), Value()});
  // The second block is not run after UCIECZKA is set, so its 5 is missing.
  EXPECT_EQ(sum.num(), 1);
  EXPECT_EQ(blocksRun, 1);
}

}  // namespace
}  // namespace gm::output
