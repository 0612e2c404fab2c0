// The function table: built once through one entry point and frozen, with
// scoped stand-ins for tests; the request to end the program.
#include "platform/xbase/functions.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/program_end.h"

namespace gm::xbase {
namespace {

void registerLayerFunction(FunctionTable& table) {
  table.add("T_LAYER", [](Args&) { return Value("layer"); }, Reach::Expressions);
}
void registerLateFunction(FunctionTable& table) {
  table.add("T_LATE", [](Args&) { return Value("late"); }, Reach::Expressions);
}

GenCode failureOf(std::string_view text) {
  try {
    evaluate(text);
  } catch (const RuntimeError& e) {
    return e.error().genCode;
  }
  return GenCode::Arg;
}

TEST(FunctionTableTest, IsBuiltOnceAndThenRefusesAdditions) {
  constexpr FunctionRegistrar kLayers[] = {registerLayerFunction};
  buildFunctionTable(kLayers);
  EXPECT_TRUE(functions().frozen());
  EXPECT_TRUE(functions().find("LEN"));  // the standard functions come with the table
  EXPECT_EQ(functions().call("T_LAYER", ValueList{}).str(), "layer");
  constexpr FunctionRegistrar kLater[] = {registerLateFunction};
  buildFunctionTable(kLater);  // a second build does nothing
  EXPECT_FALSE(functions().find("T_LATE"));

  FunctionTable local;
  registerLateFunction(local);
  local.freeze();
  EXPECT_THROW(registerLayerFunction(local), std::logic_error);
}

TEST(FunctionTableTest, AnOverrideStandsInForItsScopeEvenInCompiledExpressions) {
  Context context;
  ContextScope scope(context);
  const ExpressionRef upper = compile("UPPER('a')");
  const ExpressionRef probe = compile("T_PROBE()");
  EXPECT_EQ(failureOf("T_PROBE()"), GenCode::NoFunc);
  {
    const FunctionOverride replaced("UPPER", [](Args&) { return Value("stand-in"); }, Reach::Expressions);
    const FunctionOverride added("T_PROBE", [](Args&) { return Value(7); }, Reach::Expressions);
    EXPECT_EQ(upper->eval().str(), "stand-in");
    EXPECT_EQ(probe->eval().num(), 7);  // the call now caches the entry
    EXPECT_TRUE(functions().find("T_PROBE"));
  }
  EXPECT_EQ(upper->eval().str(), "A");
  EXPECT_FALSE(functions().find("T_PROBE"));
  EXPECT_THROW(probe->eval(), RuntimeError);  // withdrawn, also for the call that cached it
  EXPECT_THROW(functions().call("T_PROBE", ValueList{}), RuntimeError);
}

TEST(ProgramEndTest, IsThrownAndRememberedUntilTheEntryTakesIt) {
  EXPECT_FALSE(pendingProgramEnd());
  try {
    endProgram({3, ProgramEnd::Cause::Error});
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 3);
  }
  ASSERT_TRUE(pendingProgramEnd());
  EXPECT_EQ(pendingProgramEnd()->cause, ProgramEnd::Cause::Error);
  EXPECT_THROW(endProgram({143, ProgramEnd::Cause::Signal}), ProgramEnd);
  EXPECT_EQ(pendingProgramEnd()->exitStatus, 3);  // the first request stands
  clearPendingProgramEnd();
  EXPECT_FALSE(pendingProgramEnd());
}

}  // namespace
}  // namespace gm::xbase
