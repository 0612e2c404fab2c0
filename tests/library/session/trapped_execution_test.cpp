/*
 * Checks that ERREXECUTE runs a code block and hands back its error instead of letting the
 * session's error handler act, and that S2B compiles text into a block. The fixture installs the
 * real handler with a recorded exit, so a test can tell whether an error got through to it.
 */
#include "library/session/trapped_execution.h"

#include <gtest/gtest.h>

#include "library/session/error_handler.h"
#include "library/session/error_session.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

using xbase::Value;

class TrappedExecutionTest : public ::testing::Test {
 protected:
  TrappedExecutionTest() {
    registerTrappedExecutionFunctions(table_);
    // Replaces ending the process, so an error that reaches the handler is noted here and the test
    // goes on.
    errorSession().terminate = [this](int status) { exitStatus_ = status; };
    installErrorHandler();
  }

  // ERREXECUTE(@result, block, args...): the returned error (or NIL) and the result.
  std::pair<Value, Value> execute(const std::string& blockText, xbase::ValueList args = {}) {
    // The first argument receives the result; its starting text shows whether the call really
    // replaced it, even with NIL.
    std::vector<Value> call{Value("unchanged"), Value(xbase::compileBlock(blockText))};
    call.insert(call.end(), args.begin(), args.end());
    Value error = table_.call("ERREXECUTE", std::span<Value>(call));
    return {error, call[0]};
  }

  static const xbase::Error& errorOf(const Value& v) {
    // The caller must have checked that the value is an object; the cast to a reference throws if
    // it is of another kind.
    return dynamic_cast<const xbase::ErrorObject&>(*v.object()).error;
  }

  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  xbase::FunctionTable table_;
  std::optional<int> exitStatus_;
};

TEST_F(TrappedExecutionTest, BlockValueGoesToTheResultAndNoErrorIsReturned) {
  auto [error, result] = execute("{|a, b| a * b + 1}", {Value(6), Value(7)});
  EXPECT_TRUE(error.isNil());
  // 6 * 7 + 1 = 43.
  EXPECT_EQ(result.num(), 43);
}

TEST_F(TrappedExecutionTest, AnErrorIsReturnedWithANilResultAndNeverReachesTheHandler) {
  auto [error, result] = execute("{|| UNDEFINED_FUNCTION_X()}");
  ASSERT_TRUE(error.isObject());
  EXPECT_EQ(errorOf(error).genCode, xbase::GenCode::NoFunc);
  EXPECT_TRUE(result.isNil());
  EXPECT_FALSE(exitStatus_);
}

// Inside the trap a division by zero is an error, not the handler's 0;
// outside it the session's handler is back and 10/0 yields 0 again.
TEST_F(TrappedExecutionTest, DivisionByZeroInsideIsReturnedAsAnErrorAndTheHandlerComesBack) {
  auto [error, result] = execute("{|x| 10 / x}", {Value(0)});
  ASSERT_TRUE(error.isObject());
  EXPECT_EQ(errorOf(error).genCode, xbase::GenCode::ZeroDiv);
  EXPECT_TRUE(result.isNil());
  // The handler's substitute value of 0 applies again, so the trap has restored it after the
  // error.
  EXPECT_EQ(xbase::evaluate("10 / 0").num(), 0);
}

TEST_F(TrappedExecutionTest, TextsCompileIntoBlocksOrNil) {
  const Value block = table_.call("S2B", {Value("x * 2 + y"), Value("x, y")});
  ASSERT_TRUE(block.isBlock());
  std::vector<Value> args{Value(4), Value(1)};
  EXPECT_EQ(block.block()->call(args).num(), 9);
  // The block's text is rebuilt from the parameter list and the expression.
  EXPECT_EQ(block.block()->text(), "{|x, y| x * 2 + y }");
  // Incomplete and blank texts give NIL, and the syntax error does not reach the handler.
  for (const char* text : {"1 +", "", "   ", "(1"}) EXPECT_TRUE(table_.call("S2B", {Value(text)}).isNil()) << text;
  EXPECT_TRUE(table_.call("S2B", {Value(5)}).isNil());
  EXPECT_FALSE(exitStatus_);
}

}  // namespace
}  // namespace gm::session
