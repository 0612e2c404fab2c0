/*
 * Runs the text functions by name through functions().call, mainly from tables of arguments and
 * expected text that expectTexts walks through. The tables concentrate on the edges: positions
 * before the start or past the end, negative counts, empty texts, and letters outside ASCII given
 * as PL852 bytes. The last two tests set up a Context and check which error a wrong kind or a huge
 * result raises.
 */
#include <gtest/gtest.h>

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::xbase {
namespace {

std::string text(const Value& v) { return v.isText() ? v.str() : "<" + std::string(1, v.typeLetter()) + ">"; }

// The failure message prints args[0], so a row needs at least one argument.
struct Case {
  const char* function;
  ValueList args;
  const char* expected;
};

void expectTexts(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    // The row is const, so the call gets a list of its own.
    ValueList args = c.args;
    EXPECT_EQ(text(functions().call(c.function, args)), c.expected) << c.function << "(" << text(c.args[0]) << ")";
  }
}

// PL852: a-ogonek A5, A-ogonek A4, l-stroke 88, L-stroke 9D.
TEST(StringFunctions, CuttingAndCase) {
  // Positions start at 1, and 0 is taken as 1. A negative start counts from the end and stops at
  // the first character: -5 on "abc" gives the whole text. In the literals, a hex escape swallows
  // any hex digits that follow it, so the next character must not be one.
  expectTexts({
      {"SUBSTR", {"abcdef", 2, 3}, "bcd"},
      {"SUBSTR", {"abcdef", -2}, "ef"},
      {"SUBSTR", {"abcdef", 0, 2}, "ab"},
      {"SUBSTR", {"abcdef", 5, 10}, "ef"},
      {"SUBSTR", {"abcdef", 7}, ""},
      {"SUBSTR", {"abcdef", 3, -1}, ""},
      {"SUBSTR", {"abc", -5}, "abc"},
      {"LEFT", {"abc", 2}, "ab"},
      {"LEFT", {"abc", 5}, "abc"},
      {"LEFT", {"abc", -1}, ""},
      {"RIGHT", {"abc", 2}, "bc"},
      {"RIGHT", {"abc", 0}, ""},
      {"RIGHT", {"abc", 9}, "abc"},
      {"UPPER", {"za\xA5\x88 x1"}, "ZA\xA4\x9D X1"},
      {"LOWER", {"ZA\xA4\x9D X1"}, "za\xA5\x88 x1"},
      {"UPPER", {Value::memo("memo")}, "MEMO"},
  });
}

// TRIM and RTRIM strip blanks only and leave a tab at the end, while LTRIM removes a leading tab
// as well. PADC puts an odd blank on the right. PADL and PADR both keep the left part of a text
// that is too long, and numbers are padded without the leading blanks STR would add.
TEST(StringFunctions, TrimmingAndPadding) {
  expectTexts({
      {"TRIM", {"  ab  "}, "  ab"},
      {"RTRIM", {"ab \t"}, "ab \t"},
      {"LTRIM", {" \tab  "}, "ab  "},
      {"ALLTRIM", {"  ab  "}, "ab"},
      {"ALLTRIM", {"    "}, ""},
      {"PADR", {"ab", 4}, "ab  "},
      {"PADL", {"ab", 4, "*"}, "**ab"},
      {"PADC", {"ab", 5}, " ab  "},
      {"PADC", {"ab", 6, "-"}, "--ab--"},
      {"PADL", {"abcdef", 3}, "abc"},
      {"PADR", {"abcdef", 3}, "abc"},
      {"PADR", {12, 4}, "12  "},
      {"PADL", {Value::number(1.5, 0, 1), 5}, "  1.5"},
      {"PADR", {Date::fromYmd(2024, 1, 5), 9}, "24.01.05 "},
      {"PADR", {"ab", -1}, ""},
      {"SPACE", {3}, "   "},
      {"SPACE", {-3}, ""},
      {"REPLICATE", {"ab", 3}, "ababab"},
      {"REPLICATE", {"ab", 0}, ""},
  });
}

// AT's third and fourth arguments bound the search, with negatives counting from the end: from 3
// to 3 the "b" at 4 is not found, while a start of -1 finds it. An empty search text is never
// found and replaces nothing. STRTRAN's last two arguments are the first occurrence to replace and
// how many: 2, 2 turns "aaaa" into "abba".
TEST(StringFunctions, SearchingAndReplacing) {
  struct Position {
    ValueList args;
    double expected;
  } ats[] = {{{"b", "abcb"}, 2},    {{"b", "abcb", 3}, 4}, {{"", "abc"}, 0},      {{"x", "abc"}, 0},
             {{"b", "abcb", -1}, 4}, {{"b", "abcb", 3, 3}, 0}, {{"cb", "abcb", 1, -1}, 3}};
  for (Position& p : ats) EXPECT_EQ(functions().call("AT", p.args).num(), p.expected) << text(p.args[0]);
  EXPECT_EQ(functions().call("RAT", {"b", "abcb"}).num(), 4);
  EXPECT_EQ(functions().call("RAT", {"", "abc"}).num(), 0);
  expectTexts({
      {"STRTRAN", {"a.b.c", ".", ","}, "a,b,c"},
      {"STRTRAN", {"a.b.c", "."}, "abc"},
      {"STRTRAN", {"aaaa", "a", "b", 2, 2}, "abba"},
      {"STRTRAN", {"aaaa", "aa", "x"}, "xx"},
      {"STRTRAN", {"abc", "", "x"}, "abc"},
      {"STUFF", {"abcdef", 2, 3, "XY"}, "aXYef"},
      {"STUFF", {"abc", 4, 0, "d"}, "abcd"},
      {"STUFF", {"abc", 1, 0, "x"}, "xabc"},
      {"STUFF", {"abc", 2, 9, ""}, "a"},
  });
}

TEST(StringFunctions, CharactersCodesAndLength) {
  EXPECT_EQ(text(functions().call("CHR", {65})), "A");
  // Codes wrap at 256, so 322 gives the character of 66.
  EXPECT_EQ(text(functions().call("CHR", {256 + 66})), "B");
  EXPECT_EQ(functions().call("ASC", {"A"}).num(), 65);
  EXPECT_EQ(functions().call("ASC", {""}).num(), 0);
  // Bytes above 127 must come out as positive codes, even where char is signed.
  EXPECT_EQ(functions().call("ASC", {"\xA5"}).num(), 165);
  EXPECT_EQ(functions().call("LEN", {"abc"}).num(), 3);
  EXPECT_EQ(functions().call("LEN", {Value::makeArray({1, 2})}).num(), 2);
  EXPECT_THROW(functions().call("LEN", {5}), RuntimeError);

  struct Test {
    const char* function;
    const char* input;
    bool expected;
  } tests[] = {{"ISDIGIT", "1a", true}, {"ISDIGIT", "a1", false}, {"ISDIGIT", "", false},
               {"ISALPHA", "\xA5", true}, {"ISALPHA", "1", false}, {"ISUPPER", "\xA4", true},
               {"ISUPPER", "a", false}, {"ISLOWER", "\x88", true}, {"ISLOWER", "A", false}};
  // Only the first character is judged: "1a" is a digit, "a1" is not, and an empty text gives
  // false.
  for (const Test& t : tests) EXPECT_EQ(functions().call(t.function, {t.input}).logical(), t.expected) << t.function << " " << t.input;
}

TEST(StringFunctions, WrongKindsRaiseTheArgumentError) {
  Context ctx;
  ContextScope scope(ctx);
  for (const char* function : {"SUBSTR", "LEFT", "UPPER", "LOWER", "TRIM", "LTRIM", "ALLTRIM", "AT", "STRTRAN"}) {
    try {
      functions().call(function, {5, 1});
      ADD_FAILURE() << function << " did not raise";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.error().genCode, GenCode::Arg) << function;
      EXPECT_EQ(e.error().operation, function);
    }
  }
  // RIGHT is the exception: a number in place of the text gives an empty text and raises nothing.
  EXPECT_EQ(text(functions().call("RIGHT", {5, 1})), "");
}

TEST(StringFunctions, HugeTextsRaiseTheOverflowError) {
  Context ctx;
  ContextScope scope(ctx);
  // Matched with names by index, so the two lists and the loop's bound of 3 have to change
  // together. The results asked for would be 1e9, 2e9 (2 characters 1e9 times) and 2e9 characters
  // long.
  const ValueList calls[] = {{1e9}, {"ab", 1e9}, {"x", 2e9}};
  const char* names[] = {"SPACE", "REPLICATE", "PADR"};
  for (int i = 0; i < 3; ++i) {
    try {
      ValueList args = calls[i];
      functions().call(names[i], args);
      ADD_FAILURE() << names[i] << " did not raise";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.error().genCode, GenCode::StrOverflow) << names[i];
    }
  }
}

}  // namespace
}  // namespace gm::xbase
