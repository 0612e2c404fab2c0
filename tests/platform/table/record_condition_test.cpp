// FOR conditions read from a record's bytes: for conditions of fields,
// literals and operators, the value (or the error) is the evaluator's on
// records of every field type, blank ones included and under either SET
// EXACT; any other condition is left to the evaluator.
#include "platform/table/record_condition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::Value;

enum Field { kT, kA, kQ, kR, kD, kL, kM };
const FieldList kFields = {{"T", 'C', 1, 0}, {"A", 'C', 5, 0}, {"Q", 'N', 8, 3}, {"R", 'N', 6, 0},
                           {"D", 'D', 8, 0}, {"L", 'L', 1, 0}, {"M", 'M', 10, 0}};

// What an evaluation gives: its value's text, or the error's description.
std::string outcome(const std::function<Value()>& evaluate) {
  try {
    const Value v = evaluate();
    if (v.isLogical()) return v.logical() ? ".T." : ".F.";
    if (v.isNumber()) return std::to_string(v.num());
    return "'" + (v.isText() ? v.str() : std::string("?")) + "'";
  } catch (const xbase::RuntimeError& e) {
    return "error: " + e.error().description + " " + e.error().operation;
  }
}

class RecordConditionTest : public TableTest {};

TEST_F(RecordConditionTest, ReadsWhatTheEvaluatorReads) {
  Table& t = create("cond", kFields);
  add(t, {Value("N"), Value("ab"), Value(0.5), Value(2), Value(xbase::Date::fromYmd(2024, 2, 29)), Value(true)});
  add(t, {Value("T"), Value("abcde"), Value(-1.25), Value(0), Value(xbase::Date()), Value(false)});
  add(t, {Value(" "), Value(""), Value(3), Value(-4), Value(xbase::Date::fromYmd(1999, 12, 31)), Value(false)});
  ASSERT_TRUE(t.appendBlank());  // every field blank
  const std::vector<std::string> conditions = {
      "FIELD->T==\"N\".OR.FIELD->Q>0",
      "(FIELD->Q-FIELD->R-FIELD->Q+FIELD->R*2)>0",
      "T = \"N\" .AND. A = \"ab\"",
      "A == \"ab\"",
      "A + T == \"ab   N\"",
      "A - T <> \"abN\"",
      "!L .AND. .NOT. (Q < R)",
      "L .OR. D > D",
      "D = D",
      "Q / R >= 0.25",
      "Q % 2 <= 1 .AND. Q ** 2 > 0",
      "T + Q > 0",
      "Q > 0 .AND. T",
      "A $ \"xabcdex\"",
      "A != \"ab\" .AND. A # \"x\"",
  };
  for (const bool exact : {false, true}) {
    ctx_.settings.exact = exact;
    for (std::uint32_t recno = 1; recno <= t.recordCount(); ++recno) {
      t.goTo(recno);
      for (const std::string& text : conditions) {
        SCOPED_TRACE(text + " on record " + std::to_string(recno) + (exact ? " exact" : ""));
        const xbase::ExpressionRef condition = xbase::compilePure(text);
        const std::optional<RecordCondition> onBytes = RecordCondition::compile(*condition, t.layout());
        ASSERT_TRUE(onBytes.has_value());
        EXPECT_EQ(outcome([&] { return onBytes->value(t.recordBytes()); }),
                  outcome([&] { return t.evaluate(*condition); }));
      }
    }
  }
}

TEST_F(RecordConditionTest, LeavesAnyOtherConditionToTheEvaluator) {
  Table& t = create("other", kFields);
  for (const char* text : {"!EMPTY(T)", "LEFT(A, 1) == \"a\"", "M->Q > 0", "OTHER->Q > 0", "-Q > 0", "+Q > 0",
                           "IIF(L, Q, R) > 0", "M == \"x\"", "NOSUCH > 0", "(Q, R) > 0", "{|| L}"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(RecordCondition::compile(*xbase::compilePure(text), t.layout()).has_value());
  }
}

}  // namespace
}  // namespace gm::table
