/*
 * Pins the exact bytes of the keys an NTX index stores and searches for. An IndexDefinition
 * supplies type, width and decimals; makeKey turns a value into a full-width key and makeSeekKey
 * into one that may be shorter, while describeKey goes the other way and fills the definition from
 * a sample value. Expected keys are spelled out because another form would not match keys already
 * stored in index files.
 */
#include "platform/table/ntx_key.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/codepage/pl852.h"
#include "platform/xbase/error.h"

namespace gm::table {
namespace {

using xbase::Value;

IndexDefinition definition(char type, int length, int decimals = 0) {
  IndexDefinition d;
  d.keyType = type;
  d.keyLength = length;
  d.keyDecimals = decimals;
  return d;
}

TEST(NtxKey, NumericKeysInTheClassicForm) {
  const IndexDefinition d = definition('N', 5);
  EXPECT_EQ(makeKey(Value(12), d), "00012");
  EXPECT_EQ(makeKey(Value(0), d), "00000");
  EXPECT_EQ(makeKey(Value(-5), d), ",,,,'");      // "   -5": zeros, sign dropped, digits 44 - d
  // The digits 00120 become 44 - 0, 44 - 0, 44 - 1, 44 - 2 and 44 - 0, each taken as a character
  // code.
  EXPECT_EQ(makeKey(Value(-120), d), ",,+*,");
  // The decimal point is not complemented: in 0001.5 it stays between 44 - 1 and 44 - 5.
  EXPECT_EQ(makeKey(Value(-1.5), definition('N', 6, 1)), ",,,+.'");
  EXPECT_EQ(makeKey(Value(123456), d), "*****");  // does not fit, as STR() shows it
}

TEST(NtxKey, NumericKeysSortNumerically) {
  const IndexDefinition d = definition('N', 10, 2);
  // Complemented digits have codes 35 to 44, below '0' at 48, so negatives come before positives
  // and a larger magnitude gets lower codes. For -10 and -5.25 the first difference is the sixth
  // character, 43 against 44.
  const std::vector<double> ascending = {-99999.99, -1000.5, -999, -10, -5.25, -1, -0.5, -0.01,
                                         0,         0.01,    0.5,  1,   9.99,  10, 123.45, 999999.99};
  for (std::size_t i = 1; i < ascending.size(); ++i) {
    const std::string a = makeKey(Value(ascending[i - 1]), d), b = makeKey(Value(ascending[i]), d);
    ASSERT_EQ(a.size(), 10u);
    EXPECT_LT(a, b) << ascending[i - 1] << " vs " << ascending[i];
    // The collation has its own order, so agreement in plain byte order alone would not be enough.
    EXPECT_LT(codepage::compareN(a.data(), b.data(), a.size()), 0) << ascending[i - 1] << " vs " << ascending[i];
  }
}

TEST(NtxKey, CharacterDateAndLogicalKeys) {
  EXPECT_EQ(makeKey(Value("AB"), definition('C', 4)), "AB  ");
  EXPECT_EQ(makeKey(Value("ABCDEF"), definition('C', 4)), "ABCD");
  EXPECT_EQ(makeKey(Value::memo("memo"), definition('C', 6)), "memo  ");
  EXPECT_EQ(makeKey(Value(xbase::Date::fromYmd(2024, 3, 9)), definition('D', 8)), "20240309");
  EXPECT_EQ(makeKey(Value(xbase::Date()), definition('D', 8)), "        ");
  EXPECT_EQ(makeKey(Value(true), definition('L', 1)), "T");
  EXPECT_EQ(makeKey(Value(false), definition('L', 1)), "F");
}

TEST(NtxKey, ValueOfAnotherTypeIsADataTypeError) {
  try {
    makeKey(Value(5), definition('C', 4));
    FAIL() << "no error";
  } catch (const xbase::RuntimeError& e) {
    EXPECT_EQ(e.error().genCode, xbase::GenCode::DataType);
  }
  EXPECT_THROW(makeKey(Value("x"), definition('N', 4)), xbase::RuntimeError);
  EXPECT_THROW(makeKey(Value(), definition('D', 8)), xbase::RuntimeError);
}

TEST(NtxKey, DescribeKeyTakesTypeAndWidthFromTheSample) {
  struct Case {
    Value sample;
    char type;
    int length, decimals;
  };
  const std::vector<Case> cases = {
      {Value("ABC"), 'C', 3, 0},
      {Value::number(12.5, 8, 2), 'N', 8, 2},
      {Value(7), 'N', 10, 0},
      {Value(xbase::Date::fromYmd(2020, 1, 1)), 'D', 8, 0},
      {Value(true), 'L', 1, 0},
  };
  for (const Case& c : cases) {
    IndexDefinition d;
    describeKey(c.sample, d);
    EXPECT_EQ(d.keyType, c.type);
    EXPECT_EQ(d.keyLength, c.length) << c.type;
    EXPECT_EQ(d.keyDecimals, c.decimals) << c.type;
  }
  IndexDefinition d;
  EXPECT_THROW(describeKey(Value(), d), xbase::RuntimeError);
}

TEST(NtxKey, SeekKeysKeepTextPartial) {
  // Text is cut to the key length but not padded: makeKey would give "AB" two blanks, which could
  // no longer match "ABCD" as a prefix. A date index takes text too, so a year alone can be
  // sought.
  EXPECT_EQ(makeSeekKey(Value("AB"), definition('C', 4)), "AB");
  EXPECT_EQ(makeSeekKey(Value("ABCDEF"), definition('C', 4)), "ABCD");
  EXPECT_EQ(makeSeekKey(Value("2024"), definition('D', 8)), "2024");
  EXPECT_EQ(makeSeekKey(Value(12), definition('N', 5)), "00012");
}

}  // namespace
}  // namespace gm::table
