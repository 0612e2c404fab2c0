// The number checks of the document forms: the overflow bounds of a typed
// quantity or amount (GOOD_ZAK), the value bound of a position (quantity x
// price above 10^14), and the entry-unit conversion of a quantity typed in
// a second or third unit (F_JMIL).
//
// Pure functions; messages are PL852 texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "warehouse/documents/document_kind.h"

namespace gm::documents {

// The largest quantity of 13 digits with `quantityDecimals` places
// (9999999999999 ... 9999999.99999 from five places on).
double quantityBound(int quantityDecimals);
inline constexpr double kAmountBound = 9999999999999.99;
inline constexpr double kValueBound = 1e14;

// GOOD_ZAK: "Zbyt duża " / "Zbyt mała " + label when the value is outside
// ± the bound of its kind (quantities by their decimals, other amounts
// kAmountBound).
std::optional<std::string> overflowRefusal(double value, bool quantity, int quantityDecimals,
                                           std::string_view label);

// Whether quantity x price stays within kValueBound.
bool valueFits(double quantity, double price);

// Whether a position's quantity must be above 0: on a working PC and on a
// two-sided MM.
bool positiveQuantityOnly(std::optional<DocumentKind> kind, char sign, bool approvedSet);
// The position save's rule for its quantity: never 0, and above 0 where
// positiveQuantityOnly().
std::optional<std::string> quantityRefusal(double quantity, bool positiveOnly);

// A position's numbers as the position form takes them.
struct PositionNumbers {
  double quantity = 0, price = 0, salePrice = 0;
  bool positiveOnly = false;
  int quantityDecimals = 3;
};
// What the position form refuses of them: the quantity (its rule and
// bound), a negative or too large price or sale price, a value past
// kValueBound; none when the form takes them.
std::optional<std::string> positionNumbersRefusal(const PositionNumbers& numbers);

struct UnitConversion {
  double quantity = 0;                 // in the card unit, rounded
  std::optional<std::string> refusal;  // when it cannot be converted exactly
};

// F_JMIL: `entered` in `entryUnit` of `factor` (0 counts as 1) to the card
// unit at `quantityDecimals`.
UnitConversion convertEntryQuantity(double entered, double factor, std::string_view entryUnit,
                                    int quantityDecimals);

}  // namespace gm::documents
