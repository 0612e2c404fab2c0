/*
 * Writes the card held in the session buffers into the record in hand, a product card (alias KC)
 * or a stock card (alias KM) as registerTable tells. checkCardBeforeWrite must run first, because
 * the locks it notes in the shared state behind held() are what writeStockCard relies on and
 * releases at each of its exits. A stock card is compared with its old record, filled from the
 * buffers and tested for a duplicate key; after that the change is carried to its lots, its
 * reservations and the product card.
 */
#include "warehouse/cards/card_write.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/record_reuse.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_entry_rules.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/card_validators.h"
#include "warehouse/cards/index_rename.h"
#include "warehouse/cards/related_records.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using xbase::Value;

constexpr double kLargestValue = 99999999999999.99;

table::WorkAreas& areas() { return workAreas(); }

// The locks the check took for the write.
struct HeldForWrite {
  explicit HeldForWrite(xbase::Context&) {}
  std::uint32_t product = 0;  // the card's product card, record-locked
  bool files = false;         // products, stock cards and lots locked whole (a card moved)

  // Clears the fields after unlocking, so a second call finds nothing to do. Either field is
  // enough to unlock the products; the lots are looked up just when whole files were locked.
  void release() {
    table::Table* products = tableOfAlias("KC");
    if (products != nullptr && (product != 0 || files)) products->unlockAll();
    if (table::Table* lots = files ? catalogue::openedTable(kLotsTable) : nullptr) lots->unlockAll();
    product = 0;
    files = false;
  }
};

// One object per xbase context, so the locks noted by the check are still known in the separate
// write call.
HeldForWrite& held() { return xbase::context().extension<HeldForWrite>(); }

bool lockWhole(table::Table& t) {
  const table::AreaSelection in(areas(), t.area());
  return catalogue::lockCurrentTable(true);
}

void setText(table::Table& t, std::string_view field, std::string_view text) {
  if (const int index = t.layout().find(field); index >= 0)
    t.setField(index, Value(catalogue::padded(text, t.layout().field(index).width)));
}

// A buffer that is missing or nil leaves the field as it was, so an unset buffer does not wipe
// stored data.
void setFromBuffer(table::Table& t, std::string_view field, std::string_view buffer) {
  const Value* v = sessionValue(buffer);
  if (const int index = t.layout().find(field); index >= 0 && v != nullptr && !v->isNil()) t.setField(index, *v);
}

void stamp(table::Table& t) {
  setText(t, "LASTUZ", session::UserSession::current().user.number);
  if (const int index = t.layout().find("DATZMIA"); index >= 0) t.setField(index, Value(xbase::today()));
}

// The product's stock cards take its base unit.
void cardsTakeUnit(std::string_view index, std::string_view unit) {
  RelatedRecords cards(kStockCardsTable);
  if (!cards.valid()) return;
  const std::vector<std::uint32_t> recnos = cards.find(2, cards.padded("SWW", index));
  if (!cards.lock(recnos)) {
    catalogue::ask(polish("Nie zmieniono jednostki miary w Kartotece Magazynowej"), {});
    return;
  }
  cards.assign(recnos, "JEDNMIARY", unit);
}

void writeProduct(bool adding) {
  table::Table& t = *tableOfAlias("KC");
  const std::string stored = fieldText(t, "SWW");
  // Padded to the stored width, so trailing blanks alone do not count as a changed index.
  const std::string wanted = catalogue::padded(textValue("R_SWW"), stored.size());
  if (!adding && wanted != stored) {
    if (auto refused = renameProductIndex(stored, wanted)) {
      catalogue::ask(*refused, {});
      // After a refused rename the buffer goes back to the stored index, so the write below
      // carries on with the other fields under the old key.
      setValue("R_SWW", Value(stored));
      if (console::Console* console = console::currentConsole()) console->keyboard().clear();
    }
  }
  writeProductBuffers(t, adding);
  stamp(t);
  if (adding && duplicateHeld(t, 1, fieldText(t, "SWW"), DuplicateOf::Any)) {
    dropDuplicate(t, " Indeks już istnieje w kartotece ");
    return;
  }
  t.flush();
  if (!adding) cardsTakeUnit(fieldText(t, "SWW"), fieldText(t, "JEDNMIARY"));
}

// The figures a moved card takes from one product card to another.
ProductCard moved(ProductCard product, const StockCard& card, double sign) {
  // With sign -1 the card's figures leave the product, with 1 they join it: stock 5 turns a
  // product's 12 into 7, or another's 4 into 9. The price is left alone.
  product.stock += sign * card.stock;
  product.month.opening += sign * card.month.openingQuantity;
  product.year.opening += sign * card.year.openingQuantity;
  product.year.receipts += sign * card.year.receiptQuantity;
  product.year.issues += sign * card.year.issueQuantity;
  return product;
}

// The lots and reservations of a card that moves, every one locked before
// the card is written: a record left behind would keep the old key while
// its quantity moves with the card.
class SideRecords {
 public:
  // False, with none of them left locked, when one could not be locked.
  bool lock(const StockCard& from) {
    // Order 1 is built differently in the two tables: unit, warehouse, index for lots, but index,
    // unit, warehouse for reservations, which indexFirst tells apart. Lots take part when
    // MKCKMCENA is "R".
    for (const auto& [number, indexFirst] : {std::pair{kLotsTable, false}, std::pair{kCardReservationsTable, true}}) {
      RelatedRecords* records = tables_.get(number);
      if (records == nullptr || (number == kLotsTable && textValue("MKCKMCENA") != "R")) continue;
      const std::string unit = records->padded("WYR", from.unit);
      const std::string warehouse = records->padded("MAGAZYN", from.warehouse);
      const std::string index = records->padded("SWW", from.index);
      std::vector<std::uint32_t> recnos = records->find(1, indexFirst ? index + unit + warehouse : unit + warehouse + index);
      if (!records->lock(recnos)) {
        for (auto& [taken, unused] : found_) taken->release();
        found_.clear();
        return false;
      }
      found_.emplace_back(records, std::move(recnos));
    }
    return true;
  }
  // The locked records take the card's new key.
  void moveTo(const StockCard& to) {
    // Works from the record numbers gathered by lock(), because once a key field is assigned a
    // search by the old key would no longer find the record.
    for (const auto& [records, recnos] : found_) {
      records->assign(recnos, "MAGAZYN", to.warehouse);
      records->assign(recnos, "SWW", to.index);
    }
  }

 private:
  RelatedTables tables_;
  std::vector<std::pair<RelatedRecords*, std::vector<std::uint32_t>>> found_;
};

// One case applies, tried in this order: index moved, opening balance, card added, price changed.
// Without a product record noted by the check nothing is done.
void updateProducts(bool adding, const StockCard& before, const StockCard& card) {
  table::Table* products = tableOfAlias("KC");
  if (products == nullptr || held().product == 0) return;
  catalogue::TableRecords<ProductCard> records(*products);
  const std::string filter = products->filterText();
  // Lifted while products are looked up and written, and put back at the end; a return added in
  // between must restore it too.
  products->setFilter("");
  const int priceDecimals = intValue("A_ROU2", 2);
  ProductCard product = records.read(held().product);
  const bool movedIndex = !adding && catalogue::trimmed(before.index) != catalogue::trimmed(card.index);
  if (movedIndex) {
    CardStore store(false);
    // The old product loses the figures the card had before the write, and the held one gains
    // those it has now. The held product is read again after the first write, so if both are one
    // record the reduction is not lost.
    if (const auto old = store.findProduct(before.index)) records.write(old->recno, moved(old->record, before, -1));
    product = moved(records.read(held().product), card, 1);
  } else if (openingBalanceMode()) {
    product = productWithCardEntered(product, adding ? std::nullopt : std::optional<StockCard>(before), card,
                                     priceDecimals);
  } else if (adding) {
    if (product.price == 0) product.price = card.price;
  } else if (userRight(2) && (textValue("MKCKMCENA") == "S" || card.stock == 0) && before.price != card.price) {
    product.price = productPriceAfterCardPrice(product, card.stock, before.price, card.price, priceDecimals);
  }
  if (openingBalanceMode() && !adding) {
    product.name = textValue("R_NAZWA");
    product.secondName = textValue("R_NAZWA1");
    product.unitOfMeasure = textValue("R_JEDNMIARY");
  }
  records.write(held().product, product);
  products->setFilter(filter);
}

void writeStockCard(bool adding) {
  table::Table& t = *tableOfAlias("KM");
  const catalogue::RecordMap<StockCard> map(t.layout());
  const StockCard before = adding ? StockCard{} : map.read(t);
  const bool moving = !adding && (catalogue::padded(textValue("R_MAGAZYN"), before.warehouse.size()) != before.warehouse ||
                                  catalogue::padded(textValue("R_SWW"), before.index.size()) != before.index);
  SideRecords side;
  // Side records are locked while the card is still untouched, so a failure here leaves card, lots
  // and reservations under the old key.
  if (moving && !side.lock(before)) {
    held().release();
    catalogue::ask(polish("Nie przeniesiono kartoteki - zbiory zajęte przez innego użytkownika"), {});
    return;
  }
  const bool opening = openingBalanceMode();
  setText(t, "WYR", "M");
  for (const auto& [field, buffer] : {std::pair{"MAGAZYN", "R_MAGAZYN"}, {"SWW", "R_SWW"}, {"DATAPOCZ", "R_DATAPOCZ"},
                                      {"STANMIN", "R_STANMIN"}, {"STANMAX", "R_STANMAX"}, {"CENAAKT", "R_CENAAKT"},
                                      {"JEDNMIARY", "R_JEDNMIARY"}, {"LOKALIZ", "R_LOKALIZ"}, {"UWAGI", "R_UWAGI"},
                                      {"REALCZAS", "R_REALCZAS"}, {"ZAMOWCZAS", "R_ZAMOWCZAS"}, {"POZUF", "R_POZUF"}})
    setFromBuffer(t, field, buffer);
  for (const char* reservation : {"REZFA", "REZWZ", "REZIN", "REZPROD", "REZUM", "REZFD", "REZPZ"})
    setFromBuffer(t, reservation, std::string("R_") + reservation);
  // One entered figure fills several fields: 10 in R_STANAKT goes to STANAKT, STANPOCZ and
  // STANM_IL alike, and R_WARTAKT is spread over three fields in the same way.
  if (opening) {
    for (const auto& [field, buffer] :
         {std::pair{"STANAKT", "R_STANAKT"}, {"STANPOCZ", "R_STANAKT"}, {"WARTAKT", "R_WARTAKT"}, {"WARTPOCZ", "R_WARTAKT"},
          {"STANM_IL", "R_STANAKT"}, {"STANM_WAR", "R_WARTAKT"}, {"STANR_IL", "R_STANR_IL"}, {"STANR_WAR", "R_STANR_WAR"},
          {"PRZYR_IL", "R_PRZYR_IL"}, {"PRZYR_WAR", "R_PRZYR_WAR"}, {"ROZR_IL", "R_ROZR_IL"}, {"ROZR_WAR", "R_ROZR_WAR"}})
      setFromBuffer(t, field, buffer);
  }
  stamp(t);
  // Read back from the record, so the comparisons below use what the fields hold, not the raw
  // buffers.
  const StockCard card = map.read(t);
  const bool newKey = adding || before.warehouse != card.warehouse || before.index != card.index;
  if (newKey && duplicateHeld(t, 1, card.warehouse + card.index, adding ? DuplicateOf::Any : DuplicateOf::Earlier)) {
    dropDuplicate(t, " Kartoteka już istnieje w zbiorze ");
    held().release();
    return;
  }
  t.flush();
  if (moving) side.moveTo(card);
  updateProducts(adding, before, card);
  held().release();
  if (opening && adding && textValue("MKCKMCENA") == "R" && xbase::functions().find("SPEC_KM") != nullptr) {
    if (console::Console* console = console::currentConsole()) console->keyboard().put(console::key::Enter);
    xbase::functions().call("SPEC_KM", xbase::ValueList{});
  }
}

}  // namespace

// With records 7 and 9 under one key, Earlier gives true for 9 and false for 7, so one stays,
// while Any gives true for both. On return the table is back on its own record but stays in the
// given order.
bool duplicateHeld(table::Table& t, int order, const std::string& key, DuplicateOf which) {
  const std::uint32_t own = t.recno();
  // Writes out the record's own key before the search, so another workstation making the same test
  // can meet it.
  t.flush();
  t.setOrder(order);
  bool held = false;
  for (t.seek(Value(key), true, false); t.valid() && t.keyValue().strOr("") == key; t.next())
    if (which == DuplicateOf::Any ? t.recno() != own : t.recno() < own) held = true;
  t.goTo(own);
  return held;
}

void dropDuplicate(table::Table& t, std::string_view utf8Message) {
  // Blanked before deletion, so the deleted record does not go on holding the duplicate key.
  catalogue::blankRecord(t);
  t.deleteRecord();
  t.flush();
  catalogue::ask(polish(utf8Message), {});
}

bool checkCardBeforeWrite(bool adding) {
  // Lets go of what an earlier check locked when its write did not follow.
  held().release();
  if (lastKeyWasEsc() || intValue("BLAD") != 0) return false;
  if (registerTable() == CardTable::Products) return true;
  const std::string warehouse = textValue("R_MAGAZYN");
  // The key is checked first, so a refused key stops before checkBeforeCardWrite. updateProducts
  // later works on the record number in held().product.
  if (!checkStockCardKey(warehouse, textValue("R_SWW"), adding) || !checkBeforeCardWrite(held().product)) {
    held().release();
    return false;
  }
  if (openingBalanceMode() && numberValue("R_WARTAKT") > kLargestValue) {
    held().release();
    catalogue::ask(polish("Wartość większa niż 99,999,999,999,999.99"), {});
    return false;
  }
  table::Table& cards = *tableOfAlias("KM");
  if (!adding && (catalogue::padded(warehouse, fieldText(cards, "MAGAZYN").size()) != fieldText(cards, "MAGAZYN") ||
                  catalogue::padded(textValue("R_SWW"), fieldText(cards, "SWW").size()) != fieldText(cards, "SWW"))) {
    // Set before the locking starts, so that if a later lock fails release() also gives back the
    // products lock already taken.
    held().files = true;
    table::Table* lots = textValue("MKCKMCENA") == "R" ? catalogue::openedTable(kLotsTable) : nullptr;
    if (!lockWhole(*tableOfAlias("KC")) || !lockWhole(cards) || (lots != nullptr && !lockWhole(*lots))) {
      held().release();
      catalogue::ask(polish("Nie przeniesiono kartoteki - zbiory zajęte przez innego użytkownika"), {});
      return false;
    }
  }
  return true;
}

void writeCard(bool adding) {
  if (registerTable() == CardTable::Products) writeProduct(adding);
  else writeStockCard(adding);
}

void registerCardWriteFunctions(xbase::FunctionTable& table) {
  table.add("KAZAPI", [](xbase::Args& a) {
    // "D" means an added card; other text, or an argument without text, means a changed one.
    writeCard(a[0].strOr("A") == "D");
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
