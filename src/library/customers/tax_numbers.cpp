/*
 * Cleans tax numbers and checks their structure, keeping no state between calls. The validity
 * check and the two register forms strip dashes themselves, so callers can pass the card's text as
 * it stands. Only viesNumber raises lower-case letters; elsewhere "pl" is not taken for the
 * country prefix.
 */
#include "library/customers/tax_numbers.h"

#include <array>

#include "library/catalogue/text_utilities.h"

namespace gm::customers {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view withoutCountry(std::string_view text) { return text.starts_with("PL") ? text.substr(2) : text; }

}  // namespace

std::string withoutDashes(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text)
    if (c != '-') kept.push_back(c);
  return kept;
}

bool foreignTaxNumber(std::string_view nip) {
  const std::string text = catalogue::trimmed(nip);
  return !text.empty() && !isDigit(text.front()) && !text.starts_with("PL");
}

// For 526-000-12-46 the sum is 30 + 10 + 42 + 0 + 0 + 0 + 5 + 12 + 28 = 127, and 127 mod 11 = 6
// equals the tenth digit.
bool taxNumberValid(std::string_view nip) {
  static constexpr std::array<int, 9> kWeights{6, 5, 7, 2, 3, 4, 5, 6, 7};
  const std::string plain = withoutDashes(catalogue::trimmed(nip));
  // A view into `plain`, which therefore has to be a named variable that outlives it.
  const std::string_view digits = withoutCountry(plain);
  // Must come first: the reads of digits[0] to digits[9] below rely on this length.
  if (digits.size() < 10 || !isDigit(digits[9])) return false;
  int sum = 0;
  for (std::size_t i = 0; i < kWeights.size(); ++i) sum += kWeights[i] * (isDigit(digits[i]) ? digits[i] - '0' : 0);
  const int check = sum % 11;
  return check < 10 && digits[0] != '0' && isDigit(digits[0]) && digits[9] - '0' == check;
}

std::string taxNumberForRegisters(std::string_view nip) {
  std::string plain;
  for (char c : nip)
    if (c != '-' && c != ' ') plain.push_back(c);
  return std::string(withoutCountry(plain));
}

// "de 123-456-789" becomes "DE123456789" and "526-000-12-46" becomes "PL5260001246"; empty text
// stays empty.
std::string viesNumber(std::string_view nip) {
  std::string plain;
  for (char c : nip)
    if (c != '-' && c != ' ') plain.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  return !plain.empty() && isDigit(plain.front()) ? "PL" + plain : plain;
}

}  // namespace gm::customers
