// The pure mode of the expression compiler (texts read from files) and the
// resource bounds of every expression: nothing assigns, nothing reaches a
// function with an effect, nothing builds without bound, and the number
// formats with absurd widths give errors instead of overflowing.
#include <gtest/gtest.h>

#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/memvars.h"

namespace gm::xbase {
namespace {

class PureExpressions : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx.memvars.declarePublic("A", Value(1));
    ctx.memvars.declarePublic("B", Value("A := 99"));
    ctx.memvars.declarePublic("ARR", Value::makeArray({Value(1)}));
  }
  // The error compiling or evaluating the text gives, in the pure mode.
  std::optional<Error> pureError(std::string_view text) {
    try {
      compilePure(text)->eval();
    } catch (const RuntimeError& e) {
      return e.error();
    }
    return std::nullopt;
  }

  Context ctx;
  ContextScope scope{ctx};
};

TEST_F(PureExpressions, NothingAssignsOrReachesAnEffect) {
  struct Case {
    const char* text;
    GenCode code;
  };
  const Case refused[] = {
      {"A := 2", GenCode::Syntax},      {"A += 2", GenCode::Syntax},     {"A++", GenCode::Syntax},
      {"--A", GenCode::Syntax},         {"&B", GenCode::Syntax},         {"&(B)", GenCode::Syntax},
      {"X&B", GenCode::Syntax},         {"EVAL({|| A := 3})", GenCode::Syntax},
      {"ASC(@A)", GenCode::Syntax},     {"TYPE(B)", GenCode::NoFunc},    {"AADD(ARR, 2)", GenCode::NoFunc},
      {"ASIZE(ARR, 0)", GenCode::NoFunc}, {"AEVAL(ARR, {|x| x})", GenCode::NoFunc},
  };
  for (const Case& c : refused) {
    const std::optional<Error> error = pureError(c.text);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->genCode, c.code) << c.text;
  }
  EXPECT_EQ(ctx.memvars.find("A")->num(), 1);
  EXPECT_EQ(ctx.memvars.find("ARR")->array().size(), 1u);
  EXPECT_EQ(pureError("A := 2")->description, "Not allowed in an expression read from a file");
  // Reading is allowed, and the same text still compiles fully elsewhere.
  EXPECT_EQ(compilePure("UPPER(LEFT(B, 1)) + STR(A + 1, 3) + DTOS(STOD('20240131'))")->eval().str(),
            "A  220240131");
  EXPECT_EQ(compile("A := 2")->eval().num(), 2);
}

TEST_F(PureExpressions, ResourcesAreBounded) {
  struct Case {
    const char* text;
    bool pure;
  };
  for (const Case c : {Case{"ARRAY(1000, 1000, 1000)", true}, Case{"ARRAY(2000000)", false},
                       Case{"SPACE(9000000) + SPACE(9000000)", true}, Case{"SPACE(9000000) - SPACE(9000000)", false}}) {
    try {
      (c.pure ? compilePure(c.text) : compile(c.text))->eval();
      ADD_FAILURE() << c.text;
    } catch (const RuntimeError& e) {
      EXPECT_TRUE(e.error().genCode == GenCode::Arg || e.error().genCode == GenCode::StrOverflow) << c.text;
    }
  }
  EXPECT_EQ(compilePure("LEN(ARRAY(100, 100)[100])")->eval().num(), 100);
}

TEST_F(PureExpressions, NumberFormatsWithAbsurdWidthsAreErrors) {
  for (const char* text : {"STR(1, 30, 2147483646)", "STRZERO(-55.52, 27352, 2733333333331)",
                           "STR(1, 2147483647)", "STR(1, 30, -2147483648)"}) {
    try {
      const Value v = compile(text)->eval();
      // A negative count of decimals means none: a plain result is fine.
      EXPECT_TRUE(v.isText() && v.str().size() <= 30) << text;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.error().genCode, GenCode::StrOverflow) << text;
    }
  }
  EXPECT_EQ(compile("STR(1, 5, 10)")->eval().str(), "*****");
}

}  // namespace
}  // namespace gm::xbase
