// The NIP: its structure and check digit, the Polish prefix and dashes,
// foreign (EU VAT) numbers that are not structure-checked, and the form the
// public registers are asked with.
#include <gtest/gtest.h>

#include "library/customers/tax_numbers.h"

namespace gm::customers {
namespace {

TEST(TaxNumber, StructureAndCheckDigit) {
  const std::pair<const char*, bool> cases[] = {
      {"526-000-12-46", true},  {"5260001246", true},      {"PL5260001246", true}, {"PL 526-000-12-46", false},
      {"  526-00-01-246  ", true}, {"1111111111", true},   {"1000000006", true},
      {"0260001249", false},    // sum mod 11 fits, but the first digit is 0
      {"1234567890", false},    // sum mod 11 is 10
      {"5260001247", false},    // wrong last digit
      {"526000124", false},     {"526000124X", false},   {"", false},            {"DE123456789", false},
  };
  for (const auto& [nip, valid] : cases) EXPECT_EQ(taxNumberValid(nip), valid) << nip;
}

TEST(TaxNumber, ForeignNumbersBeginWithOtherLetters) {
  EXPECT_TRUE(foreignTaxNumber("DE123456789"));
  EXPECT_TRUE(foreignTaxNumber(" ATU12345678"));
  EXPECT_FALSE(foreignTaxNumber("PL5260001246"));
  EXPECT_FALSE(foreignTaxNumber("526-000-12-46"));
  EXPECT_FALSE(foreignTaxNumber("   "));
}

TEST(TaxNumber, WhatThePublicRegistersAreAsked) {
  EXPECT_EQ(taxNumberForRegisters("PL 526-000-12-46 "), "5260001246");
  EXPECT_EQ(taxNumberForRegisters("526-000-12-46"), "5260001246");
  for (const auto& [given, vies] : {std::pair{"526-000-12-46", "PL5260001246"}, {"pl 5260001246", "PL5260001246"},
                                    {"de 123-45", "DE12345"}, {"", ""}})
    EXPECT_EQ(viesNumber(given), vies) << given;
  EXPECT_EQ(withoutDashes("123-456-78-90"), "1234567890");
}

}  // namespace
}  // namespace gm::customers
