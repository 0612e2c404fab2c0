/*
 * Runs the pick lists that fill a form variable and writes the choice into the caller's `value`,
 * which stays as it was when nothing is picked. Most functions only describe their list in a
 * ListSpec; pickFrom opens the table, runs the list and calls back while the chosen record is
 * still current. Lots and product prices go through dialogs instead, and products by PKWiU are
 * gathered and sorted in memory first. Session variables such as A_ZB, AKC and F decide which list
 * opens, so they must be set beforehand. Some choices also fill neighbouring variables through
 * setValue.
 */
#include "warehouse/cards/field_lookups_lists.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/rounding.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/pick_list.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/key_views_list.h"
#include "warehouse/cards/lot_choice.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kCustomersTable = 33, kBranchesTable = 50, kPkwiuTable = 54, kCountriesTable = 225;
constexpr int kStocktakingsTable = 87, kRepricingsTable = 88;

// A pick list over a table: its order, the key prefix that scopes it
// (none: every record), the heading and the text of a row.
struct ListSpec {
  int table = 0;
  int order = 1;
  std::function<std::string(table::Table&)> prefix;
  std::string heading;
  console::Rect rect{6, 10, 20, 72};
  // Characters the user may type to search; 0 switches the search off.
  int searchLength = 0;
  std::function<std::string(table::Table&)> line;
};

// The list; on Enter `chosen` reads the chosen record. The table's order
// and record are given back.
void pickFrom(const ListSpec& spec, const std::function<void(table::Table&)>& chosen) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse use(spec.table, "");
  if (console == nullptr || !use) return;
  table::Table& t = *use;
  // Declared after `use`, so it is destroyed first and puts the position back while the table is
  // still open.
  const KeptPosition kept(t);
  t.setOrder(spec.order);
  const std::string prefix = spec.prefix ? spec.prefix(t) : std::string();
  // Held in an optional because the scope over the whole table and the scope of a key prefix are
  // built by different constructors.
  std::optional<screen::RecordScope> scope;
  if (prefix.empty()) scope.emplace(t, Value(), "");
  else scope.emplace(t, prefix);
  screen::PickListOptions options;
  options.rect = spec.rect;
  options.heading = spec.heading;
  options.search = spec.searchLength > 0;
  options.searchLength = spec.searchLength;
  // The columns between the borders: for left 10 and right 72 that is 61.
  const int width = spec.rect.right - spec.rect.left - 1;
  options.paint = [&](int row, char, bool highlighted) {
    // Padding to the full width wipes what a longer row left there before.
    console->screen().write(row, spec.rect.left + 1, padded(spec.line(t), static_cast<std::size_t>(width)),
                            screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
  };
  // `chosen` has to run here, before the scope and the kept position are released, because it
  // reads the table's current record.
  if (screen::pickList(*console, *scope, options) == 1) chosen(t);
}

// Keeps the field's own type, so a price stays a number where fieldText would give text. A field
// the table lacks gives an empty Value.
Value fieldValue(table::Table& t, std::string_view field) {
  const int index = t.layout().find(field);
  return index < 0 ? Value() : t.field(index);
}

}  // namespace

std::optional<std::string> customerCodeTarget(std::string_view name) {
  // KLIENT is tested before the suppliers. K_KLIENT and F_KLIENT are their own targets, while
  // another name such as A_KLIENT leads to R_KLIENT.
  if (name.find("KLIENT") != std::string_view::npos) {
    for (const char* own : {"K_KLIENT", "F_KLIENT", "K_DOSTAWCA", "R_DOSTAWCA"})
      if (name == own) return std::string(own);
    return std::string("R_KLIENT");
  }
  // A supplier's name need only contain one of these, and the plain name DOSTAWCA contains none,
  // so customerList then opens no list.
  for (const char* supplier : {"K_DOSTAWCA", "R_DOSTAWCA", "F_DOSTAWCA"})
    if (name.find(supplier) != std::string_view::npos) return std::string(supplier);
  return std::nullopt;
}

void branchList(const std::string&, Value& value) {
  // The ListSpec is filled by position: table, order, no prefix, heading, rectangle, search
  // length, row text. Reordering its members would break each of these calls.
  pickFrom({kBranchesTable, 1, {}, "   SYMBOL    OPIS", {6, 10, 20, 72}, 10,
            [](table::Table& t) { return fieldText(t, "BRANZA") + " " + fieldText(t, "OPIS"); }},
           [&](table::Table& t) { value = Value(fieldText(t, "BRANZA")); });
}

void countryList(const std::string&, Value& value) {
  pickFrom({kCountriesTable, 1, {}, "  Kod  Nazwa", {6, 20, 20, 60}, 2,
            [](table::Table& t) { return fieldText(t, "KODKRAJU") + "   " + fieldText(t, "OPIS"); }},
           [&](table::Table& t) { value = Value(fieldText(t, "KODKRAJU")); });
}

void pkwiuList(const std::string&, Value& value) {
  // Only the heading follows DL_S: with 20 the PKWiU column takes 22 characters before OPIS
  // begins.
  const std::size_t indexWidth = static_cast<std::size_t>(intValue("DL_S", 20));
  pickFrom({kPkwiuTable, 1, {}, padded("   PKWiU", indexWidth + 2) + padded(" OPIS", 42) + "Kod   % Vat",
            {6, 10, 20, 72}, 14,
            [](table::Table& t) {
              return fieldText(t, "SWW_KU") + " " + fieldText(t, "OPIS") + " " + fieldText(t, "K_VAT");
            }},
           [&](table::Table& t) { value = Value(fieldText(t, "SWW_KU")); });
}

void customerList(const std::string& name, Value& value) {
  const std::optional<std::string> target = customerCodeTarget(name);
  if (!target) return;
  pickFrom({kCustomersTable, 1, {}, " KOD", {6, 37, 22, 78}, 15,
            [](table::Table& t) { return fieldText(t, "KLIENT") + " " + fieldText(t, "NAZWA1"); }},
           [&](table::Table& t) {
             const Value code(fieldText(t, "KLIENT"));
             // The edited variable must be changed through `value`, because lookUp writes `value`
             // back to it afterwards and would undo a direct setValue. A different target is set
             // directly and `value` stays unchanged.
             if (*target == name) value = code;
             else setValue(*target, code);
           });
}

void lotList(const std::string& name, Value& value) {
  chooseCardLot(std::string(kWarehouseUnit), textValue("R_MAGAZYN"), textValue("R_SWW"),
                [&](const Lot& lot) {
                  if (name == "K_CENAAKT") {
                    value = Value(lot.purchasePrice);
                    return;
                  }
                  value = Value(lot.stock);
                  // The lot's price only fills a zero price; one entered earlier is kept.
                  if (numberValue("K_CENAAKT") == 0) setValue("K_CENAAKT", Value(lot.purchasePrice));
                });
}

// The card price and the switched-on price levels of the product in
// R_SWW, each with its currency when MKCWALVIEW is on. For a lot
// (`forLot`) a level whose prices hold VAT (MKCPOBCn "T") is offered
// without it, and a chosen level's price is converted from the level's
// currency (MKCWALn) into the card currency (MKCWAL0) at today's rates.
// The chosen price, none on Esc or without a rate.
std::optional<double> productPriceChoice(bool forLot) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse products(kProductsTable, "");
  if (console == nullptr || !products) return std::nullopt;
  const KeptPosition kept(*products);
  products->setOrder(1);
  // The index is padded to the field's width so that AB does not find ABC. An unknown product ends
  // the choice with no price.
  if (!products->seek(Value(paddedTo(*products, "SWW", textValue("R_SWW"))), false, false)) return std::nullopt;
  RateCodes rates;
  // An unknown VAT code counts as 0 percent, which leaves a price holding VAT undiminished.
  const double vat = rates.percent('V', fieldText(*products, "K_VAT")).value_or(0);
  const auto currencyOf = [](char level) { return trimmed(textValue(std::string("MKCWAL") + level)); };
  const auto shown = [](const std::string& currency) { return switchOn("MKCWALVIEW") ? " " + currency : std::string(); };
  // `prices`, `inCurrency` and `items` run in parallel with the card price first; add to all three
  // together, since the dialog's answer indexes them.
  std::vector<double> prices{fieldNumber(*products, "CENAAKT")};
  std::vector<std::string> inCurrency{currencyOf('0')};
  std::vector<screen::DialogItem> items{{"Kartotekowa   " + priceText(prices[0]) + shown(inCurrency[0]), true, 1}};
  const struct {
    const char* shown;
    const char* field;
    char level;
  } levels[] = {{"MEMCENAZ", "CENAZA", '1'}, {"MEMCENAB", "CENAHB", '2'}, {"MEMCENAH", "CENAH", '3'}, {"MEMCENAD", "CENAD", '4'}};
  for (const auto& level : levels) {
    if (!switchOn(level.shown)) continue;
    double price = fieldNumber(*products, level.field);
    // Takes the VAT out: 123.00 at 23 percent becomes 123 / 1.23 = 100.00.
    if (forLot && textValue(std::string("MKCPOBC") + level.level) == "T") price = xbase::xround(price / (1 + vat / 100), 2);
    prices.push_back(price);
    inCurrency.push_back(currencyOf(level.level));
    items.push_back({padded(textValue(std::string("MKCCENA") + level.level), 14) + priceText(price) +
                         shown(inCurrency.back()),
                     true, static_cast<int>(items.size()) + 1});
  }
  const int chosen = screen::listDialog(*console, polish("Ceny z Kart.Produktów"), items, 1, {});
  if (chosen <= 0) return std::nullopt;
  // The position counts the offered rows, not the level numbers: with only levels 2 and 4 on, the
  // third row is level 4 and `at` is 2.
  const std::size_t at = static_cast<std::size_t>(chosen - 1);
  const std::string& from = inCurrency[at];
  // The price goes back unconverted for a stock card, for the card price itself, and when either
  // currency is blank or both are the same.
  if (!forLot || at == 0 || from.empty() || inCurrency[0].empty() || from == inCurrency[0]) return prices[at];
  return currencies::convert(from, prices[at], inCurrency[0], xbase::today(), currencies::RateKind::Average);
}

namespace {

// The prices of the stock cards of the index, of the warehouse when it is
// given; Enter takes the card price.
void stockCardPrices(const std::string& index, const std::string& warehouse, Value& value) {
  // Order 2 has the index before the warehouse. Padding the index keeps longer indexes out and
  // puts the warehouse at its place in the key; a blank warehouse leaves the cards of all
  // warehouses in.
  const auto prefix = [&](table::Table& t) {
    return paddedTo(t, "SWW", index) + (trimmed(warehouse).empty() ? "" : paddedTo(t, "MAGAZYN", warehouse));
  };
  const auto line = [](table::Table& t) {
    return fieldText(t, "WYR") + fieldText(t, "MAGAZYN") + " " + fieldText(t, "SWW") + " " +
           priceText(fieldNumber(t, "CENAAKT"));
  };
  pickFrom({kStockCardsTable, 2, prefix, " MAG INDEKS", {8, 10, 20, 72}, 0, line},
           [&](table::Table& t) { value = fieldValue(t, "CENAAKT"); });
}

}  // namespace

void priceList(const std::string& name, Value& value) {
  const std::string closing = textValue("A_DO"), kind = textValue("A_ZB");
  // The empty test comes first because an empty text is found in any string and would stop each
  // lookup made with A_DO blank.
  if (textValue("AKC") == "KC" || (!closing.empty() && std::string("BL RE").find(closing) != std::string::npos)) return;
  if (kind == "KA" && textValue("F") == "S") {
    stockCardPrices(textValue("R_SWW"), textValue("R_MAGAZYN"), value);
    return;
  }
  if (kind == "KMP" || kind == "KA") {
    // In the lots register only K_CENAD gets a choice, and it is the one made with `forLot` set,
    // so net and converted.
    if (kind == "KMP" && name != "K_CENAD") return;
    if (const std::optional<double> price = productPriceChoice(kind == "KMP")) value = Value(*price);
    return;
  }
  const std::string index = textValue("R_SWW");
  // Without a typed index there is nothing to scope the cards by, so no list opens.
  if (trimmed(index).empty()) return;
  stockCardPrices(index, "", value);
}

void operationList(const std::string&, Value& value) {
  const std::string kind = textValue("A_ZB");
  if (kind != "IW" && kind != "PC") return;
  const bool stocktaking = kind == "IW";
  const bool perDelivery = stocktaking && textValue("MKCKMCENA") == "R";
  // The blanks after "przeceny" bring it to the 14 letters of "inwentaryzacji", so Opis stands in
  // the same column in both headings.
  const std::string heading = std::string("  Nr ") + (stocktaking ? "inwentaryzacji" : "przeceny      ") + " Opis" +
                              (perDelivery ? " wg dostaw" : "");
  const auto line = [perDelivery](table::Table& t) {
    // A missing or empty IWFIFO counts as false, and the star is shown only when stocktakings are
    // valued per delivery.
    const bool fifo = fieldValue(t, "IWFIFO").logicalOr(false);
    return fieldText(t, "NR_REMAN") + (perDelivery && fifo ? "*" : " ") + " " + fieldText(t, "OPISEK");
  };
  pickFrom({stocktaking ? kStocktakingsTable : kRepricingsTable, 0, {}, heading, {6, 20, 20, 60}, 0, line},
           [&](table::Table& t) {
             value = fieldValue(t, "NR_REMAN");
             // Only a stocktaking brings its description and FIFO switch along; a repricing gives
             // its number alone.
             if (!stocktaking) return;
             setValue("R_OPISEK", fieldValue(t, "OPISEK"));
             setValue("R_FIFO", fieldValue(t, "IWFIFO"));
           });
}

void productsByPkwiu(const std::string&, Value& value) {
  // Each product with a PKWiU has its own row, so a code shared by several products appears
  // several times.
  std::vector<std::pair<std::string, std::string>> codes;  // PKWiU, index
  {
    catalogue::TableUse products(kProductsTable, "");
    if (!products) return;
    const KeptPosition kept(*products);
    for (products->first(); !products->eof(); products->next())
      if (!trimmed(fieldText(*products, "SWW_KU")).empty())
        codes.emplace_back(fieldText(*products, "SWW_KU"), fieldText(*products, "SWW"));
  }
  // Pairs compare by PKWiU and then by index, so the order in which the table was read does not
  // matter.
  std::stable_sort(codes.begin(), codes.end());
  std::optional<WorkTable> work;
  if (!openViewWorkTable(work)) return;
  ViewList list;
  list.title = polish("Podpowiedź z Kartoteki Produktów");
  list.heading = padded("  PKWiU", 16) + " Indeks  ";
  list.line = [&codes](std::size_t row) { return padded(codes[row].first, 16) + " " + codes[row].second; };
  // Only the code is returned; the index shown beside it just helps to recognise the product.
  if (const std::optional<std::size_t> chosen = browseViewList(*work, codes.size(), list)) value = Value(codes[*chosen].first);
}

void productList(const std::string&, Value& value) {
  if (textValue("AKC") != "KC") return;
  // The search accepts as many characters as DL_S gives the index, 20 when it is not set.
  pickFrom({kProductsTable, 1, {}, " INDEKS", {6, 10, 20, 72}, intValue("DL_S", 20),
            [](table::Table& t) { return fieldText(t, "SWW") + " " + fieldText(t, "NAZWA"); }},
           [&](table::Table& t) { value = Value(fieldText(t, "SWW")); });
}

}  // namespace gm::cards
