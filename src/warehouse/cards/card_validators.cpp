/*
 * Checks what the user enters in the card forms, working on the form's buffers and on the open
 * product and stock card tables. Product lookups go through one scope that lifts the table's
 * filter, seeks the index and puts the table's state back when it ends. The checks build on each
 * other: the stock card index check ends in the key check, and the check before writing repeats
 * the product lookup and then locks the product. A refusal shows its message at once and returns
 * false.
 */
#include "warehouse/cards/card_validators.h"

#include <cstdint>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/warehouse_code_check.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

table::WorkAreas& areas() { return workAreas(); }

bool refuse(std::string_view text) {
  catalogue::ask(text, {});
  return false;
}

// The products table with its goods filter taken off and its order,
// record and filter given back at the end.
class ProductsUnfiltered {
 public:
  // The filter, order and record are noted before the filter is cleared and order 1 chosen,
  // because seeks by index need that order and must also see products the filter hides. Without an
  // open "KC" table the scope does nothing and find() fails.
  ProductsUnfiltered() : table_(tableOfAlias("KC")) {
    if (table_ == nullptr) return;
    filter_ = table_->filterText();
    order_ = table_->order();
    recno_ = table_->recno();
    table_->setFilter("");
    table_->setOrder(1);
  }
  // The record is restored last, once its filter and order are back in force.
  ~ProductsUnfiltered() {
    if (table_ == nullptr) return;
    table_->setFilter(filter_);
    table_->setOrder(order_);
    table_->goTo(recno_);
  }
  ProductsUnfiltered(const ProductsUnfiltered&) = delete;
  ProductsUnfiltered& operator=(const ProductsUnfiltered&) = delete;

  table::Table* table() const { return table_; }
  std::uint32_t startRecord() const { return recno_; }
  // Seeks the whole index; the record found stays current.
  bool find(std::string_view index) {
    // A blank index is never sought and counts as not found. The text is padded to the field's
    // width so that the seek compares a whole index, not the beginning of a longer one.
    return table_ != nullptr && !trimmed(index).empty() &&
           table_->seek(Value(paddedTo(*table_, "SWW", index)), false, false);
  }
  // Reads the current record, so it may be asked only after find() has succeeded.
  bool isService() { return fieldText(*table_, "TOWAR") == "N"; }

 private:
  table::Table* table_;
  std::string filter_;
  int order_ = 0;
  std::uint32_t recno_ = 0;
};

// The quick product form for a new index; false when it is not in this
// version or did not add the card.
bool quickProductForm(std::string_view index) {
  if (xbase::functions().find("KCDOPN") == nullptr) return false;
  return xbase::functions().call("KCDOPN", {Value("D"), Value(std::string(index))}).logicalOr(false);
}

// Fields the product table lacks leave their buffers as they were. The price is taken over only
// when MKCKMCENA is "E"; otherwise the price in the form stays.
void copyProduct(table::Table& product) {
  const std::pair<const char*, const char*> copied[] = {
      {"R_NAZWA", "NAZWA"}, {"R_NAZWA1", "NAZWA1"}, {"R_JEDNMIARY", "JEDNMIARY"}, {"R_JM2", "JEDNMIARY2"},
      {"R_JM3", "JEDNMIARY3"}, {"R_PRZEL2", "PRZEL_JM2"}, {"R_PRZEL3", "PRZEL_JM3"}};
  for (const auto& [buffer, field] : copied)
    if (const int index = product.layout().find(field); index >= 0) setValue(buffer, product.field(index));
  if (textValue("MKCKMCENA") == "E")
    if (const int price = product.layout().find("CENAAKT"); price >= 0) setValue("R_CENAAKT", product.field(price));
}

}  // namespace

std::optional<std::string> indexCharacterRefusal(std::string_view index) {
  // Trimmed first, so that the padding of a field is not taken for a blank within the index: "AB1
  // " passes, while "AB 1" is refused.
  const std::string text = trimmed(index);
  if (text.find(' ') != std::string::npos) return polish("Indeks nie może zawierać spacji");
  if (text.find('"') != std::string::npos) return polish("Indeks nie może zawierać \" ");
  if (text.find('\'') != std::string::npos) return polish("Indeks nie może zawierać ' ");
  return std::nullopt;
}

bool checkProductIndex(std::string_view index, bool adding) {
  if (lastKeyWasEsc()) return false;
  if (auto refusal = indexCharacterRefusal(index)) return refuse(*refusal);
  ProductsUnfiltered products;
  // While editing, finding the record the table stood on means the index is the card's own.
  // Standing on record 12, a hit on 12 is accepted and a hit on 30 is refused; while adding, both
  // are refused.
  if (!products.find(index) || (!adding && products.table()->recno() == products.startRecord())) return true;
  return refuse(products.isService() ? polish(" Indeks już istnieje w kartotece-nie jest towarem ")
                                     : polish(" Indeks już istnieje w kartotece "));
}

// The caller's code is aligned even when it is then refused. Where F_MAG1 is not registered, or
// gives no logical answer, the code is accepted.
bool checkWarehouseCode(std::string& code) {
  code = alignedWarehouseCode(code);
  if (xbase::functions().find("F_MAG1") == nullptr) return true;
  return xbase::functions().call("F_MAG1", {Value(code)}).logicalOr(true);
}

bool checkWarehouseCodeIn(const std::string& buffer) {
  std::string code = textValue(buffer);
  const bool accepted = checkWarehouseCode(code);
  setValue(buffer, Value(code));
  return accepted;
}

// The key joins warehouse and index, each padded to its field, as order 1 expects. The current
// record is noted before the seek moves the table, since while editing a hit on that record is the
// card itself. With no "KM" table open there is nothing to compare and the key passes.
bool checkStockCardKey(std::string_view warehouse, std::string_view index, bool adding) {
  if (lastKeyWasEsc()) return false;
  table::Table* cards = tableOfAlias("KM");
  if (cards == nullptr) return true;
  const KeptPosition kept(*cards);
  const std::uint32_t current = cards->recno();
  cards->setOrder(1);
  const std::string key = paddedTo(*cards, "MAGAZYN", warehouse) + paddedTo(*cards, "SWW", index);
  if (!cards->seek(Value(key), false, false) || (!adding && cards->recno() == current)) return true;
  return refuse(polish(" Kartoteka już istnieje w zbiorze "));
}

// Missing and Service are both told to the user here, so callers act on the result without a
// message of their own. Buffers change only when the product is found and is not a service.
ProductLookup lookUpCardProduct(bool copy) {
  ProductsUnfiltered products;
  if (!products.find(textValue("R_SWW"))) {
    catalogue::ask(polish("BRAK INDEKSU W KARTOTECE PRODUKTÓW"), {});
    return ProductLookup::Missing;
  }
  if (products.isService()) {
    refuse(polish("Indeks istnieje-nie jest towarem"));
    return ProductLookup::Service;
  }
  if (copy) copyProduct(*products.table());
  return ProductLookup::Found;
}

bool checkStockCardIndex(bool adding) {
  if (lastKeyWasEsc()) return false;
  const std::string index = textValue("R_SWW");
  {
    // The inner block gives the products table its filter, order and record back before the stock
    // card key is checked.
    ProductsUnfiltered products;
    if (!products.find(index)) {
      const int answer = catalogue::ask(polish("BRAK INDEKSU W KARTOTECE PRODUKTÓW"),
                                        {polish("Dopisać nowy indeks"), "Rezygnacja"});
      if (answer != 1 || !quickProductForm(index)) return false;
      // Sought again because the form may have moved the table or saved a different index; the
      // steps below read the current record.
      if (!products.find(index)) return false;
    }
    if (products.isService()) return refuse(polish("Indeks istnieje-nie jest towarem"));
    copyProduct(*products.table());
  }
  if (adding && !checkStockCardKey(textValue("R_MAGAZYN"), index, true)) return false;
  return true;
}

bool checkBeforeCardWrite(std::uint32_t& product) {
  ProductLookup found = lookUpCardProduct(true);
  // The form is offered only for a missing product, not for a service, and the lookup is then
  // repeated so that the new product's values reach the buffers.
  if (found == ProductLookup::Missing && quickProductForm(textValue("R_SWW"))) found = lookUpCardProduct(true);
  if (found != ProductLookup::Found) return false;
  ProductsUnfiltered products;
  // The lookup put the table back where it stood, so the product is found once more before it is
  // locked. The lock acts on the current work area, hence the selection, and `product` is set only
  // once the lock is had.
  if (!products.find(textValue("R_SWW"))) return false;
  const table::AreaSelection in(areas(), products.table()->area());
  if (!catalogue::lockCurrentRecord(true, true, true)) return false;
  product = products.table()->recno();
  return true;
}

void registerCardValidatorFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // Asked anew at each call, since the form's mode in F can change between calls.
  const auto adding = [] { return textValue("F") == "D"; };
  table.add("ZNAKIOK", [](Args& a) { return Value(!indexCharacterRefusal(a[0].strOr(""))); }, Reach::Program);
  table.add("F_KA1", [adding](Args&) { return Value(checkProductIndex(textValue("R_SWW"), adding())); }, Reach::Program);
  table.add("F_KAMAG", [](Args&) { return Value(checkWarehouseCodeIn("R_MAGAZYN")); }, Reach::Program);
  table.add("F_KA4", [](Args& a) {
    // The product's values are copied only when the third argument is absent or NIL. A missing
    // product passes here, after its message; only a service fails the field.
    return Value(lookUpCardProduct(a.size() < 3 || a[2].isNil()) != ProductLookup::Service);
  }, Reach::Program);
  table.add("F_KA6", [adding](Args&) {
    return Value(checkStockCardKey(textValue("R_MAGAZYN"), textValue("R_SWW"), adding()));
  }, Reach::Program);
  table.add("F_KM_SWW", [adding](Args&) { return Value(checkStockCardIndex(adding())); }, Reach::Program);
  // The caller by name learns only whether the write may go on; the record number is dropped.
  table.add("KONTRKA", [](Args&) {
    std::uint32_t product = 0;
    return Value(checkBeforeCardWrite(product));
  }, Reach::Program);
}

}  // namespace gm::cards
