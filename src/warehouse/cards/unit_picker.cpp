/*
 * Lists the units a product can be entered in, lets the user choose one and carries its factor
 * into a session buffer. productUnits decides which units count, and both the dialog and the
 * factor lookup get their list from it through unitsOfProduct, which reads the product anew on
 * each call. pickUnit sets the factor buffer but only returns the unit, so its caller must store
 * the unit itself, as TAB_JM does.
 */
#include "warehouse/cards/unit_picker.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

struct ProductUnits {
  std::string base, second, third;
  double secondFactor = 0, thirdFactor = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("JEDNMIARY", r.base); f("JEDNMIARY2", r.second); f("JEDNMIARY3", r.third);
    f("PRZEL_JM2", r.secondFactor); f("PRZEL_JM3", r.thirdFactor);
  }
};

// An empty list stands both for a table that does not open and for an index without a product; a
// product that is found gives at least its base unit.
std::vector<ProductUnit> unitsOfProduct(std::string_view index) {
  catalogue::TableUse products(kProductsTable, "");
  if (!products) return {};
  catalogue::TableRecords<ProductUnits> records(*products);
  const auto found = records.seek(1, catalogue::padded(index, records.width("SWW")));
  if (!found) return {};
  const ProductUnits& p = found->record;
  return productUnits(p.base, p.second, p.secondFactor, p.third, p.thirdFactor);
}

}  // namespace

std::vector<ProductUnit> productUnits(const std::string& base, const std::string& second, double secondFactor,
                                      const std::string& third, double thirdFactor) {
  std::vector<ProductUnit> units{{base, 1}};
  // A unit left out closes the gap: base "SZT", second "KG" with factor 0 and third "OPK" with
  // factor 12 give SZT 1 and OPK 12, so a place in the list does not tell which of the three units
  // it is.
  for (const ProductUnit& more : {ProductUnit{second, secondFactor}, ProductUnit{third, thirdFactor}})
    if (!catalogue::trimmed(more.unit).empty() && more.factor != 0) units.push_back(more);
  return units;
}

ProductUnit defaultEntryUnit(const ProductCard& product) {
  const int chosen = intValue("MKC_DJM", 1);
  if (chosen == 2 || chosen == 3) {
    // Setting 2 reads slot 0 and setting 3 slot 1. When that slot is unusable the base unit is
    // taken, not the other slot.
    const auto at = static_cast<std::size_t>(chosen - 2);
    if (!catalogue::trimmed(product.otherUnits[at]).empty() && product.otherFactors[at] != 0)
      return {product.otherUnits[at], product.otherFactors[at]};
  }
  return {product.unitOfMeasure, 1};
}

std::optional<double> factorOfUnit(const std::vector<ProductUnit>& units, std::string_view unit) {
  // Leading blanks and letter case still count: "KG" finds "KG  " but not " KG" or "kg".
  const std::string sought = catalogue::rightTrimmed(unit);
  for (const ProductUnit& u : units)
    if (catalogue::rightTrimmed(u.unit) == sought) return u.factor;
  return std::nullopt;
}

std::optional<ProductUnit> chooseProductUnit(std::string_view index) {
  console::Console* console = console::currentConsole();
  const std::vector<ProductUnit> units = unitsOfProduct(index);
  if (console == nullptr || units.empty()) return std::nullopt;
  std::vector<screen::DialogItem> items;
  // The items are numbered from 1, leaving 0 and below to mean that nothing was chosen; the number
  // less 1 is the place in units.
  for (const ProductUnit& u : units)
    items.push_back({catalogue::padded(u.unit, 8) + xbase::transform(xbase::Value(u.factor), "99999.9999").value_or(""),
                     true, static_cast<int>(items.size()) + 1});
  const int chosen = screen::listDialog(*console, "Jedn.   Przelicznik", items, 1, {});
  if (chosen <= 0) return std::nullopt;
  return units[static_cast<std::size_t>(chosen - 1)];
}

std::string pickUnit(std::string_view index, const std::string& unitBuffer, const std::string& factorBuffer) {
  std::string unit = textValue(unitBuffer);
  if (const std::optional<ProductUnit> chosen = chooseProductUnit(index)) {
    // Padded to the length of the buffer's present text, so that the field keeps its width: "KG"
    // over four characters becomes "KG  ".
    unit = catalogue::padded(chosen->unit, unit.size());
    setValue(factorBuffer, xbase::Value(chosen->factor));
  } else if (const std::optional<double> factor = factorOfUnit(unitsOfProduct(index), unit)) {
    // Reached without a choice, after Esc for instance: a unit already typed into the buffer by
    // hand still gets its own factor.
    setValue(factorBuffer, xbase::Value(*factor));
  }
  return unit;
}

void registerUnitPickerFunctions(xbase::FunctionTable& table) {
  table.add("TAB_JM", [](xbase::Args&) {
    const bool reservations = textValue("NT") == "KMR";
    const std::string unitBuffer = reservations ? "K_JEDNW" : "R_JEDNW";
    const std::string unit = pickUnit(textValue(reservations ? "K_SWW" : "R_SWW"), unitBuffer,
                                      reservations ? "K_PRZEL_JM" : "R_PRZEL_JM");
    setValue(unitBuffer, xbase::Value(unit));
    return xbase::Value(true);
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
