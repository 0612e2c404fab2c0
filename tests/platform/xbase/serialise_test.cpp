/*
 * Checks the typed text form of values: a2s writes it, s2a reads it back and readTyped reads one
 * value from the front of a longer text. A value starts with a letter for its kind; numbers, texts
 * and arrays add a width, length or count and a blank before their content, so array elements
 * follow each other without separators. Damaged text and arrays that contain themselves must end
 * in an error, and an optional block is called as values are handled.
 */
#include "platform/xbase/serialise.h"

#include <gtest/gtest.h>

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::xbase {
namespace {

class CountingBlock final : public Block {
 public:
  Value call(std::span<Value>) const override {
    ++calls;
    return Value();
  }
  const std::string& text() const override { return text_; }
  // Mutable because call is const, yet has to count.
  mutable int calls = 0;

 private:
  std::string text_;
};

class SerialiseTest : public ::testing::Test {
 protected:
  Context ctx;
  ContextScope scope{ctx};
};

TEST_F(SerialiseTest, WritesTheTypedTextOfEachKind) {
  const Value nested = Value::makeArray({Value(12), Value("ab"), Value(true)});
  struct Case {
    Value value;
    std::string text;
  };
  // Lengths count bytes, so a zero byte inside a text survives; its row gives explicit sizes (4,
  // and 7 with the "C4 " prefix) because a plain literal would end at the zero. A memo is written
  // with the same letter as a text, so its kind does not survive the trip.
  const Case cases[] = {
      {Value(12), "N2 12"},
      {Value::number(-1.5, 5, 2), "N5 -1.50"},
      {Value(""), "C0 "},
      {Value(std::string("a \0b", 4)), std::string("C4 a \0b", 7)},
      {Value::memo("m"), "C1 m"},
      {Value(Date::fromYmd(2024, 5, 15)), "D2024.05.15"},
      {Value(Date()), "D    .  .  "},
      {Value(false), "LF"},
      {Value::makeArray(), "A0 "},
      {nested, "A3 N2 12C2 abLT"},
      {Value(), "U"},
  };
  for (const Case& c : cases) EXPECT_EQ(a2s(c.value), c.text);
}

// Besides "U", a lone "B" and an empty text also read as Nil without an error.
TEST_F(SerialiseTest, ReadsBackWhatItWrote) {
  EXPECT_FALSE(s2a("LF").logical());
  EXPECT_TRUE(s2a("LT").logical());
  const Value n = s2a("N5 -1.50");
  EXPECT_DOUBLE_EQ(n.num(), -1.5);
  EXPECT_EQ(n.number().decimals, 2);
  EXPECT_EQ(s2a("D2024.05.15").date(), Date::fromYmd(2024, 5, 15));
  EXPECT_TRUE(s2a("D    .  .  ").date().empty());
  EXPECT_TRUE(s2a("U").isNil());
  EXPECT_TRUE(s2a("B").isNil());
  EXPECT_TRUE(s2a("").isNil());

  const Value deep = Value::makeArray(
      {Value("x y"), Value::makeArray({Value(Date::fromYmd(1999, 12, 31)), Value::makeArray()}), Value(3.25), Value()});
  const std::string text = a2s(deep);
  const Value back = s2a(text);
  ASSERT_TRUE(back.isArray());
  ASSERT_EQ(back.array().size(), 4u);
  EXPECT_EQ(back.array()[1].array()[0].date(), Date::fromYmd(1999, 12, 31));
  EXPECT_EQ(a2s(back), text);

  // One value is read from the front; the rest is left (F2A reads on).
  const auto read = readTyped("C2 abLT");
  ASSERT_TRUE(read.has_value());
  // "C2 ab" is 5 characters long; the "LT" behind it is not touched.
  EXPECT_EQ(read->consumed, 5u);
}

TEST_F(SerialiseTest, DamagedTextRaisesCorruption) {
  std::string tooDeep;
  // Runs kMaxTypedDepth + 1 times, one array too many. Dropping the first "A1 " (3 characters)
  // leaves a text exactly at the limit, which must still be read.
  for (int i = 0; i <= kMaxTypedDepth; ++i) tooDeep += "A1 ";
  std::string deepest = tooDeep.substr(3) + "LT";  // exactly the deepest allowed
  EXPECT_TRUE(s2a(deepest).isArray());
  for (const std::string& bad : {std::string("C5 ab"), std::string("A2 N1 1"), std::string("D2024"),
                                 std::string("L"), std::string("N3"), std::string("C2"), std::string("A99999999999 "),
                                 tooDeep + "LT"}) {
    try {
      s2a(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.error().genCode, GenCode::Corruption) << bad;
    }
  }
  // With a handler that answers Default, the same damaged text yields Nil instead of throwing.
  ctx.setErrorHandler([](Error&) { return ErrorAnswer{ErrorAnswer::Action::Default, {}}; });
  EXPECT_TRUE(s2a("C5 ab").isNil());
}

TEST_F(SerialiseTest, ArrayHoldingItselfRaisesLimit) {
  Value loop = Value::makeArray();
  // The pushed copy refers to the same array, so the array now contains itself and writing it
  // would never end without a limit.
  loop.array().push_back(loop);
  try {
    a2s(loop);
    ADD_FAILURE();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.error().genCode, GenCode::Limit);
  }
  loop.array().clear();  // break the cycle so the array is freed
}

// Arrays count as values too: the outer array, 1, the inner array and 2 make 4 calls, in writing
// as in reading.
TEST_F(SerialiseTest, ProgressBlockRunsOncePerValue) {
  auto block = std::make_shared<CountingBlock>();
  const Value v = Value::makeArray({Value(1), Value::makeArray({Value(2)})});
  const std::string text = a2s(v, block);
  EXPECT_EQ(block->calls, 4);
  block->calls = 0;
  s2a(text, block);
  EXPECT_EQ(block->calls, 4);
  EXPECT_EQ(functions().call("A2S", {v, Value(BlockRef(block))}).str(), text);
  EXPECT_EQ(functions().call("S2A", {Value("LT")}).logical(), true);
}

}  // namespace
}  // namespace gm::xbase
