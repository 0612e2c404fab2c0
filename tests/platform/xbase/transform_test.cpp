/*
 * Checks what TRANSFORM returns for numbers, text, logicals and dates under a picture string, and
 * how parsePicture splits that string into functions, display width and mask. The tables of cases
 * go through one helper, which calls TRANSFORM by name, so argument handling is exercised along
 * with the formatting. The fixture keeps a Context in scope during each test, and the date cases
 * depend on its date format setting.
 */
#include <gtest/gtest.h>

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"

namespace gm::xbase {
namespace {

class Transform : public ::testing::Test {
 protected:
  struct Case {
    Value value;
    const char* picture;
    const char* expected;
  };
  // A result that is not text ends this table at once, because ASSERT returns from the helper,
  // though not from the calling test. A wrong text is only recorded and the next case runs.
  void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      const Value out = functions().call("TRANSFORM", {c.value, c.picture});
      ASSERT_TRUE(out.isText()) << c.picture;
      EXPECT_EQ(out.str(), c.expected) << "picture \"" << c.picture << "\"";
    }
  }
  static Value dec(double v, int decimals) { return Value::number(v, 0, decimals); }

  // The order matters: members are destroyed in reverse, so the scope ends before the context it
  // refers to.
  Context ctx;
  ContextScope scope{ctx};
};

// 2.675 has no exact binary form and is stored slightly below, yet 2.68 is expected, so plain
// rounding of the double would fail. In ".99" there is no place for the 1 of 1.5, so the digits
// become asterisks and the point stays.
TEST_F(Transform, NumericTemplates) {
  expectAll({
      {dec(1234.5, 1), "999,999.99", "  1,234.50"},
      {dec(-1234.5, 1), "999,999.99", " -1,234.50"},
      {dec(-12.5, 1), "999,999.99", "    -12.50"},
      {dec(-123.4, 1), "999,999.99", "   -123.40"},
      {dec(1234.5, 1), "@E 999,999.99", "  1.234,50"},
      {dec(1234567.891, 3), "@E 9 999 999.99", "1 234 567,89"},
      {dec(12.5, 1), "@E 9 999 999.99", "       12,50"},
      {dec(1.5, 1), "@E 99999.9999", "    1,5000"},
      {dec(99.994, 3), "@E 99.99%", "99,99%"},
      {dec(2.675, 3), "9999.99", "   2.68"},
      {12, "99999", "   12"},
      {dec(12.5, 1), "$$$.99", "$12.50"},
      {dec(12.5, 1), "***.99", "*12.50"},
      {dec(0.5, 1), ".99", ".50"},
      {dec(1.5, 1), ".99", ".**"},
  });
}

// A grouping comma is overwritten too, giving five asterisks for "9,999", while the decimal mark
// stays in place, as a comma under @E.
TEST_F(Transform, NumbersThatDoNotFitShowAsterisks) {
  expectAll({
      {dec(12345.6, 1), "999.99", "***.**"},
      {dec(1234.5, 1), "@E 999.99", "***,**"},
      {1234567, "9,999", "*****"},
      {-100, "99", "**"},
  });
}

// Without a mask a number takes ten integer places, so 12.5 with one decimal is 12 characters
// long. The opening parenthesis uses a place of the mask and the closing one is added, so "999"
// yields four characters.
TEST_F(Transform, NumericFunctions) {
  expectAll({
      {0, "@Z 999.99", "      "},
      {5, "@Z 999", "  5"},
      {dec(12.5, 1), "@B 9999.99", "12.50  "},
      {dec(12.5, 1), "@E", "        12,5"},
      {123, "", "       123"},
      {-5, "@( 999", "( 5)"},
      {-5, "@X 999", "  5 DB"},
      {5, "@C 999", "  5 CR"},
      {5, "@X 999", "  5"},
      {-5, "@(B 9999", "(5)  "},
  });
}

// With @R the mask's literals are inserted: "1234" gives "12/34". Without it they replace
// characters: the slash swallows the 3 and leaves "12/4". Text for which an @R mask has no place
// follows the literals, as in "---abc". @S cuts but does not pad.
TEST_F(Transform, TextTemplates) {
  expectAll({
      {"abc", "@!", "ABC"},
      {"za\xA5\x88", "@!", "ZA\xA4\x9D"},
      {"abcdef", "XXX", "abc"},
      {"abc", "!XX", "Abc"},
      {"abc", "@! XX", "AB"},
      {"1234", "@R 99/99", "12/34"},
      {"12", "@R 99/99", "12/  "},
      {"0124", "@R 99.99", "01.24"},
      {"1234", "99/99", "12/4"},
      {"tak", "Y", "Y"},
      {"abc", "@R ---", "---abc"},
      {"1.5,2", "@E", "1,5.2"},
      {"abcdefgh", "@S4", "abcd"},
      {"ab", "@S4", "ab"},
      {"abcdefgh", "@S40@!", "ABCDEFGH"},
      {"abc", "@K@S2", "ab"},
      {"", "@!", ""},
  });
}

TEST_F(Transform, LogicalsAndDates) {
  const Date jan5 = Date::fromYmd(2024, 1, 5);
  expectAll({
      {true, "", "T"},
      {false, "Y", "N"},
      {true, "@R [L]", "[T]"},
      {true, "XY", "X"},
      {false, "@R <>", "<>F"},
      {jan5, "", "24.01.05"},
      {jan5, "@D", "24.01.05"},
      {jan5, "@E", "05.01.24"},
      {Date(), "@D", "  .  .  "},
  });
  // @E fixes the order as day, month, year but takes the length of the year from the setting, so
  // both results now show 2024.
  SettingSaver<std::string> format(ctx.settings.dateFormat, "yyyy.mm.dd");
  expectAll({{jan5, "@E", "05.01.2024"}, {jan5, "@D", "2024.01.05"}});
}

// The first space ends the functions and any further one belongs to the mask, hence " X". Digits
// after S are the width, and a function may follow them directly.
TEST_F(Transform, PictureParts) {
  const Picture p = parsePicture("@K@S10! 999.99");
  EXPECT_TRUE(p.has('K'));
  EXPECT_TRUE(p.has('!'));
  EXPECT_FALSE(p.has('E'));
  EXPECT_EQ(p.displayWidth, 10);
  EXPECT_EQ(p.mask, "999.99");
  EXPECT_EQ(parsePicture("@e").functions, "E");
  EXPECT_EQ(parsePicture("999").mask, "999");
  EXPECT_EQ(parsePicture("@R  X").mask, " X");
}

TEST_F(Transform, ValuesNoPictureFitsRaiseTheArgumentError) {
  EXPECT_THROW(functions().call("TRANSFORM", {Value(), "@!"}), RuntimeError);
  EXPECT_THROW(functions().call("TRANSFORM", {Value::makeArray(), ""}), RuntimeError);
  EXPECT_THROW(functions().call("TRANSFORM", {"x", 5}), RuntimeError);
}

}  // namespace
}  // namespace gm::xbase
