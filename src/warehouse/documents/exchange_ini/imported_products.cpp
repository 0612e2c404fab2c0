/*
 * Adds to the product side what an imported document brings: a product card through the KCDOPN
 * form, a card's missing group and unknown barcodes. A caller can split a long name and find a VAT
 * code by rate first, then pass both on in the new product. The functions share no state of their
 * own; each opens the table it needs. Missing tables, fields or locks end a function quietly with
 * false, none or no change.
 */
#include "warehouse/documents/exchange_ini/imported_products.h"

#include <cmath>
#include <span>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/console.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "warehouse/admin/barcodes.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/barcode_entry.h"

namespace gm::documents {
namespace {

using catalogue::trimmed;
using xbase::Value;

// Rates are doubles, so they are compared within half a hundredth: 22.996 matches 23, 22.99 does
// not.
constexpr double kRateTolerance = 0.005;
// Used when the product table or its NAZWA field cannot be reached.
constexpr std::size_t kNameWidth = 40;

// The product table on the card of the index (its order and record given
// back when the scope ends); none when there is no such card.
class ProductCardAt {
 public:
  // The position is kept before the order and record are changed, so the destructor can give both
  // back. An empty index finds nothing: it is never sought, and the index is padded to the width
  // of SWW before the seek.
  explicit ProductCardAt(const std::string& index) : products_(cards::kProductsTable, "") {
    if (!products_) return;
    kept_.emplace(*products_);
    products_->setOrder(1);
    found_ = !trimmed(index).empty() &&
             products_->seek(Value(cards::paddedTo(*products_, "SWW", trimmed(index))), false, false);
  }
  explicit operator bool() const { return found_; }
  table::Table& operator*() const { return *products_; }

 private:
  catalogue::TableUse products_;
  std::optional<cards::KeptPosition> kept_;
  bool found_ = false;
};

}  // namespace

bool productExists(const std::string& index) { return static_cast<bool>(ProductCardAt(index)); }

std::pair<std::string, std::string> splitProductName(const std::string& whole) {
  std::size_t width = kNameWidth;
  if (catalogue::TableUse products(cards::kProductsTable, ""); products) {
    if (const int field = products->layout().find("NAZWA"); field >= 0)
      width = static_cast<std::size_t>(products->layout().field(field).width);
  }
  // Cut by width, not at a word: with a width of 40, a name of 50 bytes gives 40 and 10, each then
  // trimmed. A name that fits leaves the second line empty.
  if (whole.size() <= width) return {trimmed(whole), ""};
  return {trimmed(whole.substr(0, width)), trimmed(whole.substr(width))};
}

bool addProductCard(const NewProduct& p) {
  if (console::currentConsole() == nullptr || xbase::functions().find("KCDOPN") == nullptr) return false;
  // The arguments go by place, so their order must stay that of KCDOPN's parameters.
  xbase::ValueList args{Value("D"),       Value(trimmed(p.index)), Value(p.name),     Value(p.secondName),
                        Value(p.unit),    Value(p.pkwiu),          Value(p.vatCode),  Value(p.vatRate),
                        Value(false),     Value(p.kind),           Value(p.group),    Value(p.supplier),
                        Value(p.reverseCharge), Value(p.splitPayment), Value(p.notes), Value(p.cnCode),
                        Value(p.gtu)};
  // A result that is not logical counts as a card not written.
  return xbase::functions().call("KCDOPN", std::span<Value>(args)).logicalOr(false);
}

std::optional<std::string> vatCodeOfRate(const std::string& code, double rate) {
  {
    // The document's own code wins when its rate agrees; this block ends, and the rate codes
    // object with it, before the table is opened for the walk.
    cards::RateCodes rates;
    const std::optional<double> own = rates.percent('V', trimmed(code));
    if (own && std::abs(*own - rate) < kRateTolerance) return trimmed(code);
  }
  catalogue::TableUse table(cards::kRateCodesTable, "");
  if (!table) return std::nullopt;
  const int codeField = table->layout().find("KOD"), percentField = table->layout().find("PROCENT");
  if (codeField < 0 || percentField < 0) return std::nullopt;
  const cards::KeptPosition kept(*table);
  table->setOrder(1);
  // A soft seek: it stops at the first key from "V" on, even with no exact match.
  table->seek(Value("V"), true, false);
  for (; !table->eof(); table->skip()) {
    const std::string key(table->field(codeField).strOr(""));
    // Keys are a letter followed by the code and stand in order, so the first key without "V" ends
    // the VAT codes. A key "V23" gives the code "23".
    if (!key.starts_with("V")) break;
    if (!table->deleted() && std::abs(table->field(percentField).numOr(0) - rate) < kRateTolerance)
      return trimmed(key.substr(1));
  }
  return std::nullopt;
}

bool setGroupWhenMissing(const std::string& index, const std::string& group) {
  if (trimmed(group).empty()) return false;
  const ProductCardAt card(index);
  if (!card) return false;
  table::Table& products = *card;
  const int field = products.layout().find("SIGP");
  if (field < 0 || !trimmed(products.field(field).strOr("")).empty()) return false;
  // lockCurrentRecord is given no table, so the product table's area has to be the selected one
  // while it runs.
  const table::AreaSelection in(cards::workAreas(), products.area());
  if (!catalogue::lockCurrentRecord(false, true, true)) return false;
  const std::uint32_t recno = products.recno();
  products.setField(field, Value(cards::paddedTo(products, "SIGP", trimmed(group))));
  // Flushed before the lock is released, so that another user who then locks the record finds the
  // new group.
  products.flush();
  products.unlockRecord(recno);
  return true;
}

void recordBarcodes(const std::vector<std::pair<std::string, std::string>>& indexAndBarcode,
                    std::vector<std::string>& report) {
  catalogue::TableUse codes(cards::kBarcodesTable, "");
  if (!codes) return;
  for (const auto& [givenIndex, givenBarcode] : indexAndBarcode) {
    const std::string barcode = trimmed(givenBarcode);
    const std::string index = trimmed(givenIndex);
    if (barcode.empty()) continue;
    // A barcode already known is never written again: for the same index it is passed over
    // silently, for another index both are reported and the table is left as it is. Only an
    // unknown barcode is appended, and reported when that succeeds.
    if (const std::optional<std::string> found = indexOfBarcode(barcode)) {
      if (trimmed(*found) == index) continue;
      report.push_back("W bazie kod:" + barcode);
      report.push_back("jest dla indeksu:" + trimmed(*found) + " w dokumencie dla indeksu:" + index);
    } else if (admin::appendBarcode(*codes, index, barcode)) {
      report.push_back("Dla indeksu:" + index + " Dopisano kod kreskowy:" + barcode);
    }
  }
}

}  // namespace gm::documents
