// TAB_JM, the picker of a product's units of measure: the base unit with
// factor 1 and the second and third units with their factors (each only
// when it is named and its factor is not 0). After the choice the factor
// buffer follows the unit now in the unit buffer - K_PRZEL_JM for
// K_JEDNW in the reservations register, R_PRZEL_JM for R_JEDNW elsewhere -
// and stays as it was when that unit is none of the product's.
//
// The rules are pure; the picker needs the console and reads the product
// of the register's index buffer (K_SWW or R_SWW). One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

struct ProductCard;

struct ProductUnit {
  std::string unit;
  double factor = 1;
  friend bool operator==(const ProductUnit&, const ProductUnit&) = default;
};

// The units offered, in the order base, second, third.
std::vector<ProductUnit> productUnits(const std::string& base, const std::string& second, double secondFactor,
                                      const std::string& third, double thirdFactor);

// The unit a new lot, reservation or document position of the product
// starts in: the base unit with factor 1, or the second (third) one when
// MKC_DJM is 2 (3) and that unit is named with a factor other than 0.
ProductUnit defaultEntryUnit(const ProductCard& product);

// The factor of the unit (compared without trailing blanks); none when it
// is none of the product's.
std::optional<double> factorOfUnit(const std::vector<ProductUnit>& units, std::string_view unit);

// The choice "Jedn.   Przelicznik" of the units of the product of the
// index; the unit chosen, none on Esc or for an index no product has.
std::optional<ProductUnit> chooseProductUnit(std::string_view index);

// The picker over the buffers named `unitBuffer` and `factorBuffer`, for
// the product of the index; the unit chosen (the buffer's value when the
// choice is left with Esc).
std::string pickUnit(std::string_view index, const std::string& unitBuffer, const std::string& factorBuffer);

// TAB_JM().
void registerUnitPickerFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
