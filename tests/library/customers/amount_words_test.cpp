// Amounts in words: the grammar of numbers (units, teens, tens, hundreds,
// the forms of thousands, millions and milliards), the blanks of the
// number line, złoty and grosze with their forms, rounding to the grosz,
// zero, negative amounts, the largest amount and beyond it.
#include <gtest/gtest.h>

#include "library/customers/amount_words.h"
#include "platform/codepage/unicode.h"

namespace gm::customers {
namespace {

// A missing result becomes a text that no expected wording equals, so a failure prints plainly
// instead of reading an empty optional.
std::string utf8(const std::optional<std::string>& pl852) { return pl852 ? codepage::utf8FromPl852(*pl852) : "<none>"; }

struct Case {
  double amount;
  const char* words;
};

TEST(AmountInZloty, TheFormsOfTheNumbers) {
  // The last two digits choose the form: 2 and 22 take złote, 12 takes złotych. The singular is
  // for one alone, so 21 is złotych and 101000 is sto jeden tysięcy. An empty thousands group
  // leaves two blanks, as in 1000001. The nearest double to 2.675 lies just below it, yet 68
  // grosze are expected, so rounding must follow the decimal value and not the stored bits.
  const Case cases[] = {
      {1.00, "jeden złoty zero groszy"},
      {2.02, "dwa złote dwa grosze"},
      {5.05, "pięć złotych pięć groszy"},
      {12.15, "dwanaście złotych piętnaście groszy"},
      {21.21, "dwadzieścia jeden złotych dwadzieścia jeden groszy"},
      {22.22, "dwadzieścia dwa złote dwadzieścia dwa grosze"},
      {0.01, "zero złotych jeden grosz"},
      {0, "zero złotych zero groszy"},
      {11.19, "jedenaście złotych dziewiętnaście groszy"},
      {14.16, "czternaście złotych szesnaście groszy"},
      {110.10, "sto dziesięć złotych dziesięć groszy"},
      {234.90, "dwieście trzydzieści cztery złote dziewięćdziesiąt groszy"},
      {999, "dziewięćset dziewięćdziesiąt dziewięć złotych zero groszy"},
      {1000, "jeden tysiąc złotych zero groszy"},
      {1001, "jeden tysiąc jeden złotych zero groszy"},
      {2000, "dwa tysiące złotych zero groszy"},
      {5000, "pięć tysięcy złotych zero groszy"},
      {12000, "dwanaście tysięcy złotych zero groszy"},
      {22000, "dwadzieścia dwa tysiące złotych zero groszy"},
      {25000, "dwadzieścia pięć tysięcy złotych zero groszy"},
      {101000, "sto jeden tysięcy złotych zero groszy"},
      {1234.56, "jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt sześć groszy"},
      {3000000, "trzy miliony złotych zero groszy"},
      {5000000, "pięć milionów złotych zero groszy"},
      {1000001, "jeden milion  jeden złotych zero groszy"},
      {2000000000, "dwa miliardy złotych zero groszy"},
      {1.995, "dwa złote zero groszy"},
      {2.675, "dwa złote sześćdziesiąt osiem groszy"},
      {-2.02, "minus dwa złote dwa grosze"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(amountInZloty(c.amount)), c.words) << c.amount;
}

TEST(AmountInWords, TheNumberLineWithItsBlanksAndHundredths) {
  // The blanks are part of the result: zero is followed by two, 12 by four, and a bare million by
  // five. amountInZloty closes up the blanks at the end of the number but keeps the double one
  // inside 1000001.
  const Case cases[] = {
      {0.45, "zero  45/100"},
      {0, "zero  00/100"},
      {12, "dwanaście    00/100"},
      {1234.56, "jeden tysiąc dwieście trzydzieści cztery    56/100"},
      {1000000, "jeden milion     00/100"},
      {1000001, "jeden milion  jeden    00/100"},
      {-5, "minus pięć    00/100"},
      {9999999999.99,
       "dziewięć miliardów dziewięćset dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt dziewięć "
       "tysięcy dziewięćset dziewięćdziesiąt dziewięć    99/100"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(amountInWords(c.amount)), c.words) << c.amount;
}

TEST(AmountInWords, AnAmountBeyondTheFieldsHasNoWords) {
  EXPECT_FALSE(amountInWords(10000000000.0));
  // Below the limit as given, but it rounds to 10000000000.00, so the limit has to be tested after
  // rounding.
  EXPECT_FALSE(amountInWords(9999999999.995));
  EXPECT_FALSE(amountInZloty(-10000000000.0));
  // Comparisons with NaN are false, so a plain test for too large an amount would let it through;
  // it has to be refused on its own.
  EXPECT_FALSE(amountInWords(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace gm::customers
