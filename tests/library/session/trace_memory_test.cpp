/*
 * Checks the numbered trace slots through their registered functions, then writes them to a file
 * and reads that back. Slots count from 1, may hold values of different types and stay in memory
 * until saveTraceMemory writes the whole array.
 */
#include "library/session/trace_memory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/native/typed_file.h"
#include "platform/xbase/functions.h"
#include "support/temp_dir.h"

namespace gm::session {
namespace {

using xbase::Value;
using xbase::ValueList;

TEST(TraceMemory, SlotsStartEmptyHoldAnyValueAndAreWrittenAtTheEnd) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  xbase::FunctionTable table;
  registerTraceMemoryFunctions(table);

  EXPECT_FALSE(table.call("TRACEEXIST", ValueList{Value(1)}).logical());
  table.call("TRACESET", ValueList{Value(1), Value(33)});
  table.call("TRACESET", ValueList{Value(3), Value("K0001")});
  EXPECT_EQ(table.call("TRACEGET", ValueList{Value(3)}).str(), "K0001");
  EXPECT_TRUE(table.call("TRACEEXIST", ValueList{Value(1)}).logical());
  // NIL instead of a number appends a slot; the memory starts with 50, so the new one is 51.
  EXPECT_EQ(table.call("TRACESET", ValueList{Value(), Value(true)}).num(), 51);  // appended
  EXPECT_TRUE(table.call("TRACEGET", ValueList{Value(51)}).logical());
  EXPECT_TRUE(table.call("TRACEGET", ValueList{Value(99)}).isNil());

  testing::TempDir dir;
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const bool written = saveTraceMemory();
  // The file goes to the current directory, so that is switched for the save and restored before
  // the assertion, which could otherwise leave the test early in the wrong place.
  std::filesystem::current_path(saved);
  ASSERT_TRUE(written);
  Value back;
  ASSERT_TRUE(native::readArray(dir.file(kTraceFile), back));
  ASSERT_EQ(back.array().size(), 51u);
  // Slot 1 is element 0 of the array.
  EXPECT_EQ(back.array()[0].num(), 33);
  EXPECT_EQ(back.array()[2].str(), "K0001");

  table.call("TRACEINIT", ValueList{});
  EXPECT_FALSE(table.call("TRACEEXIST", ValueList{Value(3)}).logical());
  // TRACEINIT also drops the appended slot.
  EXPECT_TRUE(table.call("TRACEGET", ValueList{Value(51)}).isNil());
}

}  // namespace
}  // namespace gm::session
