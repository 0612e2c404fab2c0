// Document numbers as text: stepping the last run of digits, the overflow
// proposals, the first number of a counter and the number check.
#include <gtest/gtest.h>

#include "platform/codepage/unicode.h"
#include "warehouse/documents/number_text.h"

namespace gm::documents {
namespace {

using Kind = NumberStep::Kind;

// A step rewrites the last run of digits at its own width and leaves the text after it alone.
// Blanks before the digits count as room: "A  5" is a run of three and gives "A006", and "  99"
// gives "0100". Blanks after them do not, so "99" followed by blanks overflows just as "99" does.
TEST(NumberText, StepsTheLastRunOfDigits) {
  struct Case {
    const char* number;
    int step;
    Kind kind;
    const char* result;
    // Filled for an overflow only; the other kinds must leave it empty.
    std::optional<std::string> proposal;
  };
  const Case cases[] = {
      {"24/0000009", 1, Kind::Stepped, "24/0000010", {}},
      {"A-099/X", 1, Kind::Stepped, "A-100/X", {}},
      {"A-099/X   ", 1, Kind::Stepped, "A-100/X   ", {}},
      {"A  5", 1, Kind::Stepped, "A006", {}},
      {"24/0000007", -1, Kind::Stepped, "24/0000006", {}},
      {"24/9999999", 1, Kind::Overflow, "24/9999999", "2400000001"},
      {"99", 1, Kind::Overflow, "99", "100"},
      {"99        ", 1, Kind::Overflow, "99        ", "100"},
      {"  99", 1, Kind::Stepped, "0100", {}},
      {"9999999999", 1, Kind::Overflow, "9999999999", "A000000001"},
      {"999", 1, Kind::Overflow, "999", "1000"},
      {"9999999", 1, Kind::Overflow, "9999999", "A000001"},
      {"9999999999", -1, Kind::Unchanged, "9999999999", {}},
      {"ABC", 1, Kind::Unchanged, "ABC", {}},
      {"24/0000000", -1, Kind::Unchanged, "24/0000000", {}},
  };
  for (const Case& c : cases) {
    const NumberStep step = stepNumber(c.number, c.step);
    EXPECT_EQ(step.kind, c.kind) << c.number;
    // On overflow the number comes back as it was, and the new one is only in the proposal.
    EXPECT_EQ(step.number, c.result) << c.number;
    EXPECT_EQ(step.proposal, c.proposal) << c.number;
  }
}

TEST(NumberText, FirstNumberAndCheck) {
  EXPECT_EQ(firstNumber(2024), "24/0000001");
  EXPECT_EQ(firstNumber(2023), "23/0000001");
  EXPECT_EQ(paddedNumber("24/0000001"), "24/0000001");
  // Padding fills up to ten characters with blanks on the right.
  EXPECT_EQ(paddedNumber("7"), "7         ");
  EXPECT_EQ(numberRefusal(""), codepage::pl852("Nr dokumentu musi być wypełniony."));
  EXPECT_EQ(numberRefusal("          "), codepage::pl852("Nr dokumentu musi być wypełniony."));
  // Two digits are one short of the minimum; "A-123" below just reaches it.
  EXPECT_EQ(numberRefusal("A-12"), codepage::pl852("Nr dokumentu musi zawierać część numeryczną-minimum 3 cyfry"));
  EXPECT_FALSE(numberRefusal("A-123"));
  EXPECT_FALSE(numberRefusal("24/0000001"));
}

}  // namespace
}  // namespace gm::documents
