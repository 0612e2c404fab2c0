// Typing into a field through each picture form the program's forms use:
// the value the field gives back and what it shows afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "platform/console/get.h"
#include "platform/console/keys.h"
#include "platform/console/read_loop.h"
#include "platform/xbase/date.h"

namespace gm::console {
namespace {

using xbase::Value;

struct Typed {
  const char* picture;
  Value initial;
  const char* typed;  // followed by Enter unless it fills the field
  Value expected;
  const char* shown;  // the field's first columns after the read
};

Value blank(std::size_t width) { return Value(std::string(width, ' ')); }
Value text(const char* value, std::size_t width) {
  std::string s(value);
  s.resize(width, ' ');
  return Value(s);
}
Value amount(double value, int width, int decimals) { return Value::number(value, width, decimals); }

void expectTyped(const Typed& c) {
  test::HeadlessConsole hc;
  Value field = c.initial;
  std::vector<Get> gets;
  gets.emplace_back(1, 0, bindTo(field), "field", c.picture);
  hc.text(c.typed);
  hc.keys({key::Enter});
  readGets(hc.console(), gets);
  EXPECT_TRUE(field.sameAs(c.expected)) << '"' << c.picture << "\" typed \"" << c.typed << "\": "
                                       << (field.isText() ? field.str() : std::to_string(field.numOr(0)));
  const std::string shown(c.shown);
  EXPECT_EQ(hc.row(1, 0, static_cast<int>(shown.size())), shown) << '"' << c.picture << '"';
}

TEST(PictureInput, TextFieldsTakeWhatIsTypedThroughTheirPicture) {
  const Typed cases[] = {
      // The barcode picture as the parameters hold it: "@X" padded to 20.
      {"@X                  ", blank(20), "5900000000004", text("5900000000004", 20), "5900000000004"},
      {"@X", blank(10), "aBc", text("aBc", 10), "aBc       "},
      {"@!", blank(10), "kowal", text("KOWAL", 10), "KOWAL     "},
      {"@", blank(5), "ab", text("ab", 5), "ab   "},
      // @K: the first key typed replaces the whole value.
      {"@K", text("stare", 8), "nowe", text("nowe", 8), "nowe    "},
      {"@K!", text("stare", 8), "nr1", text("NR1", 8), "NR1     "},
      {"@K@!", text("stare", 8), "abc", text("ABC", 8), "ABC     "},
      {"@K 999", text("  1", 3), "2", text("2", 3), "2  "},
      // @S: a window narrower than the value, scrolled while typing.
      {"@S40", blank(60), "uwagi", text("uwagi", 60), "uwagi"},
      {"@S40@!", blank(60), "uwagi", text("UWAGI", 60), "UWAGI"},
      {"@!@S15", blank(20), "abc", text("ABC", 20), "ABC            "},
      {"@K@S10", text("stary opis", 30), "nowy opis dluzszy", text("nowy opis dluzszy", 30), "nowy opis "},
      // Templates: letters and digits (N), any character (X), upper case
      // (!), digits and signs (#, 9); without @R a literal is part of the
      // value, with @R it is only shown.
      {"@! NNNNNNNN", blank(8), "ab-12", text("AB12", 8), "AB12    "},
      {"XXXXXXXX", blank(8), "ab", text("ab", 8), "ab      "},
      {"XXX", blank(3), "szt", text("szt", 3), "szt"},
      {"!!!", blank(3), "abc", text("ABC", 3), "ABC"},
      {"!", blank(1), "t", text("T", 1), "T"},
      {"##-###", blank(6), "00950", text("00-950", 6), "00-950"},
      {"@R 99/99", blank(4), "1225", text("1225", 4), "12/25"},
      {"@R 99.99", blank(4), "0712", text("0712", 4), "07.12"},
      // A function letter the editor has no rule for leaves any text.
      {"@9", blank(6), "331", text("331", 6), "331   "},
      {"@#", blank(10), "12", text("12", 10), "12        "},
  };
  for (const Typed& c : cases) expectTyped(c);
}

TEST(PictureInput, NumberAndDateFieldsTakeWhatIsTypedThroughTheirPicture) {
  const Typed cases[] = {
      {"@E 999.99", amount(0, 6, 2), "12,5", amount(12.5, 6, 2), " 12,50"},
      {"@E 99999.9999", amount(0, 10, 4), "3,1416", amount(3.1416, 10, 4), "    3,1416"},
      {"@E 999,999,999,999.99", amount(0, 18, 2), "1234567,89", amount(1234567.89, 18, 2),
       "      1.234.567,89"},
      {"@E 99.99%", amount(0, 5, 2), "23", amount(23, 5, 2), "23,00%"},
      {"999,999.99", amount(0, 9, 2), "1234.5", amount(1234.5, 9, 2), "  1,234.50"},
      {"99999", amount(0, 5, 0), "42", amount(42, 5, 0), "   42"},
      {"9999.99%", amount(0, 7, 2), "12.5", amount(12.5, 7, 2), "  12.50%"},
      {"@E 9", amount(0, 1, 0), "5", amount(5, 1, 0), "5"},
      {"@D", Value(xbase::Date{}), "240315", Value(xbase::Date::fromYmd(2024, 3, 15)), "24.03.15"},
  };
  for (const Typed& c : cases) expectTyped(c);
}

}  // namespace
}  // namespace gm::console
