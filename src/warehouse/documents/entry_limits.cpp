/*
 * Judges the numbers typed into the document forms, answering with a message to show or with
 * nothing when they are accepted. positionNumbersRefusal combines the single checks in a fixed
 * order and gives the first refusal: the quantity's sign, its bound, each price, then the two
 * products. convertEntryQuantity stands apart: it fills in the rounded quantity even when it also
 * refuses, so a caller must look at the refusal first.
 */
#include "warehouse/documents/entry_limits.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/rounding.h"

namespace gm::documents {
namespace {

using catalogue::polish;

std::string pictured(double value, std::string_view picture) {
  return xbase::transform(xbase::Value(value), picture).value_or(std::string());
}

}  // namespace

double quantityBound(int quantityDecimals) {
  static constexpr std::array<double, 6> kBounds{9999999999999.0, 99999999999.9, 9999999999.99,
                                                 999999999.999,   99999999.9999, 9999999.99999};
  // The number of decimals is the index, and clamping keeps a negative or larger setting inside
  // the array. Each bound is 13 characters wide with its point, so 3 decimals leave 9 digits
  // before it.
  return kBounds[static_cast<std::size_t>(std::clamp(quantityDecimals, 0, 5))];
}

std::optional<std::string> overflowRefusal(double value, bool quantity, int quantityDecimals,
                                           std::string_view label) {
  const double bound = quantity ? quantityBound(quantityDecimals) : kAmountBound;
  // The bound itself is still accepted; only a value beyond it is refused.
  if (value > bound) return polish("Zbyt duża ") + std::string(label);
  if (value < -bound) return polish("Zbyt mała ") + std::string(label);
  return std::nullopt;
}

// The absolute value holds negative quantities to the same limit. Two numbers within their own
// bounds can still fail here: 10,000,000 x 10,000,000 just fits, anything above does not.
bool valueFits(double quantity, double price) { return std::fabs(quantity * price) <= kValueBound; }

bool positiveQuantityOnly(std::optional<DocumentKind> kind, char sign, bool approvedSet) {
  // The rule for PC ends with approval, while the one for MM with a blank sign holds in both sets.
  // An absent kind equals neither and gives false.
  return (kind == DocumentKind::PC && !approvedSet) || (kind == DocumentKind::MM && sign == ' ');
}

std::optional<std::string> quantityRefusal(double quantity, bool positiveOnly) {
  if (quantity == 0 || (quantity < 0 && positiveOnly))
    return polish("Ilość musi być ") + polish(quantity < 0 ? "większa" : "różna") + " od 0";
  return std::nullopt;
}

std::optional<std::string> positionNumbersRefusal(const PositionNumbers& n) {
  if (auto refusal = quantityRefusal(n.quantity, n.positiveOnly)) return refusal;
  if (auto refusal = overflowRefusal(n.quantity, true, n.quantityDecimals, polish("Ilość"))) return refusal;
  for (const double price : {n.price, n.salePrice}) {
    if (price < 0) return polish("Cena nie może być ujemna");
    // Negative prices are already turned away, so only the upper bound can refuse here.
    if (auto refusal = overflowRefusal(price, false, n.quantityDecimals, polish("Cena"))) return refusal;
  }
  if (!valueFits(n.quantity, n.price) || !valueFits(n.quantity, n.salePrice))
    return polish("Przekroczenie wartości. Zbyt duża ilość lub cena");
  return std::nullopt;
}

UnitConversion convertEntryQuantity(double entered, double factor, std::string_view entryUnit,
                                    int quantityDecimals) {
  const double effective = factor == 0 ? 1 : factor;
  const double exact = entered * effective;
  UnitConversion result{xbase::xround(exact, quantityDecimals), std::nullopt};
  // The typed quantity must come back from the rounded one exactly (at
  // more places than it could have been typed with).
  constexpr int kExactPlaces = 8;
  // At 3 decimals, 1 with factor 0.3333 rounds to 0.333, goes back as 0.999 and is refused. 3
  // gives 0.9999, rounds to 1, goes back as 3.0003, which rounds to 3, and passes: the test is on
  // the typed quantity, not on the exact product.
  if (xbase::tolerantEqual(xbase::xround(result.quantity / effective, quantityDecimals), entered, kExactPlaces))
    return result;
  const std::string shown = xbase::decimalText(entered, std::max(quantityDecimals, 0));
  // The factor is shown as it was passed in, so a factor of 0 appears as 0 although the sum used
  // 1.
  result.refusal = polish("Nie można podanej ilości dokładnie przeliczyć na jednostkę podstawową;jedn.:") +
                   std::string(entryUnit) + polish("podana ilość:") + shown + polish(";przelicznik:") +
                   pictured(factor, "@E 99999.9999") + polish(";dokładna ilość w jedn. podst:   ") +
                   pictured(exact, "@E 999,999,999,999,999.999999") +
                   polish(";zaokrąglona ilość w jedn. podst:") +
                   xbase::decimalText(result.quantity, std::max(quantityDecimals, 0)) + polish(";Popraw ilość");
  return result;
}

}  // namespace gm::documents
