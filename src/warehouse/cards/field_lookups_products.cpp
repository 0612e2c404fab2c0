/*
 * Asks in which kind of list a product is to be sought and returns the index chosen there, or
 * nothing. chooseProduct remembers the kind and hands over to one function per kind, which opens
 * the table it needs and reads SWW from the chosen record. Lists over a table are drawn by
 * pickRows, and its Tab result makes the product and stock card lists reopen in their next order.
 * The supplier list is instead sorted in memory and browsed over a work table. On the way a choice
 * may also fill R_CENAAKT or R_MAGAZYN.
 */
#include "warehouse/cards/field_lookups_products.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/pick_list.h"
#include "platform/codepage/pl852.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/key_views_list.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kBarcodesTable = 90;
constexpr int kTabbed = 3;  // the pick list's result for Tab
// The $ operator tests whether the field is contained in "T ", so a one-character TOWAR passes
// both as T and as a blank.
constexpr const char* kGoods = "FIELD->TOWAR$\"T \"";

constexpr int kStocktakingCardsTable = 85;

// The numbers are the positions of the rows in chooseProduct's dialog, whose answer is cast to
// this type. Stocktaking has to stay last because its row is not always offered.
enum class Kind { Products = 1, StockCards, Suppliers, Barcodes, Stocktaking };

// The kind chosen last, offered first next time.
struct ProductLookupState {
  explicit ProductLookupState(xbase::Context&) {}
  int lastKind = 1;
};

// The state hangs on the xbase context, not on a static variable, so the remembered kind belongs
// to that context.
ProductLookupState& state() { return xbase::context().extension<ProductLookupState>(); }

// The typed text up to its first blank: "AB 12" gives AB, and text without a blank is taken whole.
// This drops the padding of a form field, which would spoil a search by the beginning of a key.
std::string upTo(const std::string& typed) { return typed.substr(0, typed.find(' ')); }

// MEMTABN of 40 or less, or not set, gives one line; from 41 up a record takes two.
int linesPerProduct() { return intValue("MEMTABN", 40) > 40 ? 2 : 1; }

// The mark column of a product's row: "S" when it has substitutes.
std::string substituteMark(const std::string& index) { return hasSubstitutes(index) ? "S" : " "; }

// The price and stock columns of a product or card record.
std::string figures(table::Table& t) {
  // Hidden prices are replaced by as many blanks as a printed price takes, so the stock column
  // stays in line.
  return " " + (pricesHidden() ? std::string(priceText(0).size(), ' ') : priceText(fieldNumber(t, "CENAAKT"))) + " " +
         quantityText(fieldNumber(t, "STANAKT"));
}

// A pick list whose rows `text` gives (one or two lines per record); 1 on
// Enter, kTabbed on Tab, 0 on Esc.
int pickRows(table::Table& t, screen::RecordScope& scope, const std::string& heading, int searchLength, bool asTyped,
             const std::function<std::vector<std::string>(table::Table&)>& text) {
  console::Console* console = console::currentConsole();
  // Having no console looks like Esc to the callers.
  if (console == nullptr) return 0;
  screen::PickListOptions options;
  options.rect = console::Rect{8, 1, 22, 78};
  options.heading = heading;
  options.search = searchLength > 0;
  options.searchLength = searchLength;
  options.searchAsTyped = asTyped;
  options.linesPerRecord = linesPerProduct();
  options.tabResult = kTabbed;
  options.paint = [&](int row, char, bool highlighted) {
    const console::Attr attr = screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal);
    // `text` is called once per record and may give fewer lines than are drawn. The stock card
    // rows have only one, and the padding below clears the second.
    const std::vector<std::string> lines = text(t);
    for (int line = 0; line < options.linesPerRecord; ++line)
      console->screen().write(row + line, 2, padded(line < static_cast<int>(lines.size()) ? lines[line] : "", 76), attr);
  };
  return screen::pickList(*console, scope, options);
}

// In the stocktaking register under valuation "S" or "E" the chosen
// product's card price becomes the counted line's price.
void takeStocktakingPrice(table::Table& products) {
  // Needs the product still current in the table, so it is called before the list's position is
  // given back. R_CENAAKT is only written when the form has declared it.
  const std::string method = textValue("MKCKMCENA");
  if (textValue("A_ZB") == "IW" && (method == "S" || method == "E") && sessionValue("R_CENAAKT") != nullptr)
    setValue("R_CENAAKT", Value(fieldNumber(products, "CENAAKT")));
}

// Order 1 takes the typed text as typed when the index picture keeps a
// lower-case letter.
bool indexAsTyped() { return xbase::transform(Value("a"), textValue("MKCPICIND")).value_or("A") == "a"; }

// The goods only (TOWAR "T" or blank) for the scope's life, as the card
// register keeps them; a filter already set stays.
class GoodsOnly {
 public:
  explicit GoodsOnly(table::Table& t) : table_(t), kept_(t.filterText()) {
    // An existing filter is neither replaced nor combined with this one.
    if (kept_.empty()) t.setFilter(kGoods);
  }
  // Puts back the text found at the start; an empty one removes the goods filter again.
  ~GoodsOnly() { table_.setFilter(kept_); }
  GoodsOnly(const GoodsOnly&) = delete;
  GoodsOnly& operator=(const GoodsOnly&) = delete;

 private:
  table::Table& table_;
  std::string kept_;
};

std::optional<std::string> fromProducts(const std::string& typed) {
  catalogue::TableUse products(kProductsTable, "");
  if (!products) return std::nullopt;
  const KeptPosition kept(*products);
  // Declared after `kept`, so the filter goes first and the old record is restored without it,
  // even when that record is not goods.
  const GoodsOnly goods(*products);
  const char* names[] = {"indeksu", "nazwy", "indeksu producenta"};
  for (int order = 1;;) {
    products->setOrder(order);
    // The seek is a soft one, so text that matches no key still lands near its place. Names are
    // sought in upper case, the two indexes as typed.
    products->seek(Value(order == 2 ? codepage::upper(upTo(typed)) : upTo(typed)), true, false);
    // The scope has no key limits: the typed text only sets where the list starts, and the user
    // can move on to any goods.
    screen::RecordScope scope(*products, Value(), "");
    const std::string heading = polish("Podpowiedź z Kartoteki Produktów wg ") + padded(polish(names[order - 1]), 18) +
                                ";" + "   INDEKS " + (order == 3 ? "IND.PROD." : "NAZWA");
    const int searchLength = order == 1 ? intValue("DL_S", 20) : order == 2 ? 40 : 20;
    const int result = pickRows(*products, scope, heading, searchLength, order == 1 && indexAsTyped(), [order](table::Table& t) {
      // WSK_MIG marks the row with a star unless it is blank or F.
      const std::string mark = !trimmed(fieldText(t, "WSK_MIG")).empty() && fieldText(t, "WSK_MIG") != "F" ? "*" : " ";
      const std::string second = order == 3 ? fieldText(t, "SIGP") : fieldText(t, "NAZWA");
      const std::string index = fieldText(t, "SWW");
      // The second line, with the full names, is drawn only when linesPerProduct gives 2.
      return std::vector<std::string>{substituteMark(index) + index + mark + padded(second, 30) + figures(t),
                                      "  " + fieldText(t, "NAZWA") + " " + fieldText(t, "NAZWA1")};
    });
    if (result == 1) {
      takeStocktakingPrice(*products);
      // The index is read before the guards above are destroyed and move the table back.
      return fieldText(*products, "SWW");
    }
    if (result != kTabbed) return std::nullopt;
    // Tab goes round the orders 1, 2, 3 and back to 1 (3 % 3 + 1), seeking the same typed text
    // each time.
    order = order % 3 + 1;
  }
}

// The warehouse of the form: the first of F_MAG_O, A_MAG, R_MAGAZYN held
// as text; none in the product card register.
std::string formWarehouse() {
  if (textValue("AKC") == "KC") return {};
  for (const char* name : {"F_MAG_O", "A_MAG", "R_MAGAZYN"})
    if (const Value* v = sessionValue(name); v != nullptr && v->isText()) return trimmed(v->str()).empty() ? "" : v->str();
  return {};
}

std::optional<std::string> fromStockCards(const std::string& typed) {
  catalogue::TableUse cards(kStockCardsTable, "");
  if (!cards) return std::nullopt;
  const KeptPosition kept(*cards);
  const std::string warehouse = formWarehouse();
  // A known warehouse starts the list in warehouse order, otherwise it starts by index.
  for (int order = warehouse.empty() ? 2 : 1;;) {
    cards->setOrder(order);
    const std::string index = upTo(typed);
    std::string prefix = order == 2 ? index : std::string();
    // For warehouse 01 and typed text AB, order 1 is scoped by the padded 01 followed by AB, and
    // order 2 by AB alone. The index is left unpadded so that all indexes beginning with AB are
    // listed.
    if (order == 1 && !warehouse.empty()) prefix = paddedTo(*cards, "MAGAZYN", warehouse) + index;
    screen::RecordScope scope(*cards, prefix);
    const std::string heading = polish("Podpowiedź z Kartoteki Magazynowej wg ") +
                                (order == 1 ? "magazynu i indeksu" : "indeksu i magazynu") + ";" +
                                (order == 1 ? " MAG   INDEKS" : "   INDEKS MAG");
    const int result = pickRows(*cards, scope, heading, 0, false, [order](table::Table& t) {
      const std::string index = fieldText(t, "SWW");
      const std::string key = order == 1 ? fieldText(t, "MAGAZYN") + " " + index : index + " " + fieldText(t, "MAGAZYN");
      return std::vector<std::string>{substituteMark(index) + key + figures(t)};
    });
    if (result == 1) {
      // A warehouse already in the form is not overwritten; only a declared, blank R_MAGAZYN takes
      // the card's.
      if (trimmed(textValue("R_MAGAZYN")).empty() && sessionValue("R_MAGAZYN") != nullptr)
        setValue("R_MAGAZYN", Value(fieldText(*cards, "MAGAZYN")));
      return fieldText(*cards, "SWW");
    }
    if (result != kTabbed) return std::nullopt;
    order = order == 1 ? 2 : 1;
  }
}

std::optional<std::string> fromSuppliers() {
  struct Row {
    std::string supplier, index, name, mark;
  };
  std::vector<Row> rows;
  {
    catalogue::TableUse products(kProductsTable, "");
    if (!products) return std::nullopt;
    const KeptPosition kept(*products);
    for (products->first(); !products->eof(); products->next()) {
      const std::string goods = fieldText(*products, "TOWAR");
      // The same goods test as kGoods, made here on each record instead of through a table filter.
      if (goods == "T" || trimmed(goods).empty())
        rows.push_back({fieldText(*products, "DOSTAWCA"), fieldText(*products, "SWW"), fieldText(*products, "NAZWA"),
                        substituteMark(fieldText(*products, "SWW"))});
    }
  }
  // Only the supplier is compared; the stable sort keeps one supplier's products in the order they
  // were read.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.supplier < b.supplier; });
  std::optional<WorkTable> work;
  if (!openViewWorkTable(work)) return std::nullopt;
  ViewList list;
  list.title = polish("Podpowiedź z Kartoteki Produktów wg dostawcy");
  list.heading = "   INDEKS DOSTAWCA        NAZWA";
  list.line = [&rows](std::size_t row) {
    return rows[row].mark + rows[row].index + " " + rows[row].supplier + " " + rows[row].name;
  };
  const std::optional<std::size_t> chosen = browseViewList(*work, rows.size(), list);
  // The answer is a row number in the sorted rows, so `rows` must not change between the sort and
  // this point.
  return chosen ? std::optional(rows[*chosen].index) : std::nullopt;
}

std::optional<std::string> fromBarcodes(const std::string& typed) {
  catalogue::TableUse codes(kBarcodesTable, "");
  if (!codes) return std::nullopt;
  const KeptPosition kept(*codes);
  codes->setOrder(2);
  // Starts the list near the typed text; the record chosen gives its product index, not the
  // barcode.
  codes->seek(Value(upTo(typed)), true, false);
  screen::RecordScope scope(*codes, Value(), "");
  const int result = pickRows(*codes, scope, " Indeks        Kod kreskowy", 13, true, [](table::Table& t) {
    return std::vector<std::string>{fieldText(t, "SWW") + " " + fieldText(t, "KODPASKOWY")};
  });
  return result == 1 ? std::optional(fieldText(*codes, "SWW")) : std::nullopt;
}

// The cards of the stocktaking in hand (NRREM), of unit letter "M".
std::optional<std::string> fromStocktaking() {
  catalogue::TableUse cards(kStocktakingCardsTable, "");
  if (!cards) return std::nullopt;
  const KeptPosition kept(*cards);
  cards->setOrder(1);
  // Padding the number keeps stocktaking 12 from taking in the cards of 123 and puts the M right
  // after the number's field, where the unit letter stands in the key.
  screen::RecordScope scope(*cards, paddedTo(*cards, "NR_REMAN", textValue("NRREM")) + "M");
  const std::string heading = polish("Kartoteki wybrane do Inwetaryzacji nr:") + textValue("NRREM") + ";" +
                              " MAG.INDEKS          CENA    STAN KART.  STAN FAKT.";
  const int result = pickRows(*cards, scope, heading, 0, false, [](table::Table& t) {
    return std::vector<std::string>{fieldText(t, "MAGAZYN") + " " + fieldText(t, "SWW") + " " +
                                    priceText(fieldNumber(t, "CENAAKT")) + " " + quantityText(fieldNumber(t, "STANAKT")) +
                                    " " + quantityText(fieldNumber(t, "STANFAKT"))};
  });
  return result == 1 ? std::optional(fieldText(*cards, "SWW")) : std::nullopt;
}

// Esc in a card register with MKCJAKTAB 3: the switch of lookup style.
void offerStyleSwitch() {
  const std::string table = textValue("AKC");
  // The switch is offered only in the product and stock card registers, and not under any other
  // MKCJAKTAB.
  if (intValue("MKCJAKTAB") != 3 || (table != "KC" && table != "KM")) return;
  if (catalogue::ask("Zmiana systemu podpowiedzi", {polish("Zmień"), "Rezygnacja"}) == 1 &&
      xbase::functions().find("PODPZMIEN") != nullptr)
    xbase::functions().call("PODPZMIEN", xbase::ValueList{});
}

}  // namespace

std::optional<std::string> chooseProduct(const std::string& typed) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  std::vector<screen::DialogItem> kinds = {{polish("Z Kartoteki Produktów"), true, 1},
                                           {"Wg indeksu z KM", true, 2},
                                           {"Wg Dostawcy", true, 3},
                                           {"Kody kreskowe", true, 4}};
  const std::string suffix = textValue("NT");
  if (suffix == "IW" || suffix == "IWKMP") kinds.push_back({"Inwentaryzacja", true, 5});
  // A remembered 5 may no longer be on offer: with four rows min(5, 4) puts the bar on the
  // barcodes.
  const int offered = std::min(state().lastKind, static_cast<int>(kinds.size()));
  const int kind = screen::listDialog(*console, "Wybierz rodzaj podpowiedzi", kinds, offered, {});
  // Esc at the choice of kind leaves at once, without the offer to switch the style.
  if (kind <= 0) return std::nullopt;
  // Remembered before the list opens, so the kind is offered first next time even if the list
  // itself is left with Esc.
  state().lastKind = kind;
  const catalogue::TableUse substitutes(kSubstitutesTable, "");  // for the rows' marks
  std::optional<std::string> chosen;
  switch (static_cast<Kind>(kind)) {
    case Kind::Products: chosen = fromProducts(typed); break;
    case Kind::StockCards: chosen = fromStockCards(typed); break;
    case Kind::Suppliers: chosen = fromSuppliers(); break;
    case Kind::Barcodes: chosen = fromBarcodes(typed); break;
    case Kind::Stocktaking: chosen = fromStocktaking(); break;
  }
  // Reached with nothing chosen after Esc in a list, and also when a list could not open its
  // table.
  if (!chosen) offerStyleSwitch();
  return chosen;
}

}  // namespace gm::cards
