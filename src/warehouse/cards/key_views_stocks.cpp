/*
 * Lists the stock of one product warehouse by warehouse, either as plain rows (warehouseStocks) or
 * as a pick list that gives back the record number of the chosen stock card
 * (chooseWarehouseStock). Both walk the stock cards by product index and build each row with
 * rowOfCard from the record the table stands on, with names from a map made beforehand. Quantities
 * appear in the base unit and, when units are in use, also in a chosen one, which unitOfProduct
 * settles first and Tab can change.
 */
#include "warehouse/cards/key_views_stocks.h"

#include <map>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/pick_list.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_display_rules.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/key_views.h"
#include "warehouse/cards/key_views_list.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kWarehousesTable = 83;
constexpr int kTop = 14, kBottom = 22;
constexpr std::size_t kNameWidth = 20, kLocationWidth = 8;

using WarehouseNames = std::map<std::string, std::string, std::less<>>;

// The names of the user's warehouses by their number (the stock card's
// MAGAZYN, trimmed).
WarehouseNames warehouseNames(table::Table& warehouses) {
  // The map is keyed by the code without its first character, so "M01" is found as "01". An empty
  // code is skipped before substr(1), which would throw on it. If two codes give the same number,
  // the first name stays.
  WarehouseNames names;
  // The access check runs for each warehouse only when DAJFIM exists and returns a text that is
  // not blank; otherwise all the names are taken.
  const bool restricted = xbase::functions().find("DAJFIM") != nullptr &&
                          !trimmed(xbase::functions().call("DAJFIM", xbase::ValueList{}).strOr("")).empty();
  const KeptPosition kept(warehouses);
  for (warehouses.first(); !warehouses.eof(); warehouses.next()) {
    const std::string code = fieldText(warehouses, "KOD");
    if (code.empty() || (restricted && !programFunctionTrue("GMMAGDOST", {Value(code)}))) continue;
    names.emplace(trimmed(code.substr(1)), fieldText(warehouses, "NAZWA"));
  }
  return names;
}

// Reads the record in hand and does not move the table; the caller places it. A warehouse missing
// from `names` still gives a row, with an empty name.
WarehouseStock rowOfCard(table::Table& cards, const WarehouseNames& names, const ShownUnit& unit) {
  WarehouseStock row;
  row.recno = cards.recno();
  row.warehouse = fieldText(cards, "MAGAZYN");
  if (const auto found = names.find(trimmed(row.warehouse)); found != names.end()) row.name = found->second;
  row.location = fieldText(cards, "LOKALIZ");
  row.stock = fieldNumber(cards, "STANAKT");
  row.price = fieldNumber(cards, "CENAAKT");
  row.stockInUnit = stockInUnit(row.stock, unit.factor, intValue("A_ROU1", 3));
  return row;
}

// The widths must match headingOf: 3 and a blank, then 20 and a blank, make 25, as do the 4 and 21
// padded there. A column that is left out here is left out there on the same condition.
std::string lineOf(const WarehouseStock& row, bool unitsInUse) {
  std::string line = padded(row.warehouse, 3) + " " + padded(row.name, kNameWidth) + " ";
  if (unitsInUse) line += quantityText(row.stockInUnit) + " ";
  line += padded(row.location, kLocationWidth) + " " + quantityText(row.stock) + " ";
  if (!pricesHidden()) line += priceText(row.price);
  return line;
}

// A heading over a column of numbers, right-aligned to its width.
std::string over(const std::string& text, std::size_t width) {
  // A longer text is returned whole and pushes the headings after it to the right, which a long
  // unit name can cause.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string headingOf(const std::string& unit, bool unitsInUse) {
  const std::size_t quantityWidth = quantityText(0).size();
  std::string heading = padded("MAG", 4) + padded("NAZWA", kNameWidth + 1);
  if (unitsInUse) heading += over(polish("ILOŚĆ w ") + unit, quantityWidth) + " ";
  heading += std::string(kLocationWidth + 1, ' ') + over(polish("ILOŚĆ"), quantityWidth) + " ";
  if (!pricesHidden()) heading += over("CENA", priceText(0).size());
  return heading;
}

// Whether the user may enter the stock card of the warehouse.
bool mayEnter(const std::string& warehouse) {
  // DAJUPRMG is required in every case; beyond it either user right 2 or access to this very
  // warehouse is enough.
  if (!programFunctionTrue("DAJUPRMG", {}) || (!userRight(2) && !programFunctionTrue("GMKMDOST", {Value(warehouse)}))) {
    catalogue::ask(polish("Brak uprawnień do Kartoteki Magazynowej:") + warehouse, {});
    return false;
  }
  return true;
}

}  // namespace

ShownUnit unitOfProduct(table::Table& products) {
  const int chosen = intValue("MKC_DJM", 1);
  const ShownUnit base{trimmed(fieldText(products, "JEDNMIARY")), 1};
  if (chosen != 2 && chosen != 3) return base;
  const std::string n = std::to_string(chosen);
  const ShownUnit other{trimmed(fieldText(products, "JEDNMIARY" + n)), fieldNumber(products, "PRZEL_JM" + n)};
  // A unit with factor 0 gives way to the base unit, since the positions view divides its
  // quantities by the factor.
  return other.factor == 0 ? base : other;
}

std::vector<WarehouseStock> warehouseStocks(const std::string& index, const ShownUnit& unit) {
  std::vector<WarehouseStock> rows;
  table::Table* cards = catalogue::openedTable(kStockCardsTable);
  // Works on tables that are already open and returns no rows when either is not, whereas
  // chooseWarehouseStock opens them for itself.
  table::Table* warehouses = catalogue::openedTable(kWarehousesTable);
  if (cards == nullptr || warehouses == nullptr) return rows;
  const WarehouseNames names = warehouseNames(*warehouses);
  const KeptPosition kept(*cards);
  cards->setOrder(2);
  const std::string key = paddedTo(*cards, "SWW", index);
  for (cards->seek(Value(key), true, false); cards->valid() && fieldText(*cards, "SWW") == key; cards->next())
    rows.push_back(rowOfCard(*cards, names, unit));
  return rows;
}

std::optional<std::uint32_t> chooseWarehouseStock() {
  console::Console* console = console::currentConsole();
  table::Table* products = tableOfAlias("KC");
  if (console == nullptr || products == nullptr || products->eof()) return std::nullopt;
  catalogue::TableUse cards(kStockCardsTable, ""), warehouses(kWarehousesTable, "");
  if (!cards || !warehouses) return std::nullopt;
  const WarehouseNames names = warehouseNames(*warehouses);
  const ShownUnit productUnit = unitOfProduct(*products);
  ViewUnit unit{fieldText(*products, "SWW"), productUnit.name, productUnit.factor};
  const bool unitsShown = unitsInUse();
  const KeptPosition kept(*cards);
  cards->setOrder(2);
  screen::RecordScope scope(*cards, fieldText(*products, "SWW"));
  constexpr int kTabbed = 3;
  int result = kTabbed;
  // Each Tab leaves the list, lets the user choose a unit and shows the list again with a new
  // heading. The names and the scope are made once outside the loop, as the unit does not affect
  // them.
  while (result == kTabbed) {
    const ShownUnit shown{unit.name, unit.factor};
    screen::PickListOptions options;
    options.rect = console::Rect{kTop, 1, kBottom, 78};
    options.heading = headingOf(shown.name, unitsShown);
    if (unitsShown) options.tabResult = kTabbed;
    options.paint = [&](int row, char, bool highlighted) {
      const std::string line = lineOf(rowOfCard(*cards, names, shown), unitsShown);
      // Padding to 76 from column 2 fills columns 2 to 77, between the rectangle's edges at 1 and
      // 78.
      console->screen().write(row, 2, padded(line, 76),
                              screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
    };
    result = screen::pickList(*console, scope, options);
    if (result == kTabbed) chooseViewUnit(unit);
  }
  if (result != 1) return std::nullopt;
  // Both values are read while the table still stands on the chosen card, before mayEnter runs
  // program functions and may ask the user.
  const std::string warehouse = fieldText(*cards, "MAGAZYN");
  const std::uint32_t chosen = cards->recno();
  if (!mayEnter(warehouse)) return std::nullopt;
  return chosen;
}

}  // namespace gm::cards
