/*
 * Turns a document's stored positions into rows for the item list, and reads the session settings
 * that shape the list. A row joins the position with its product card, further product fields, the
 * VAT percent and, for a blank location, the stock card. The price columns have to be settled
 * first, since their codes select the two prices worked out for each row. Missing product data
 * leaves blanks and zeros in a row and does not drop it. The tables are opened once per list and
 * shared by its rows.
 */
#include "warehouse/documents/printing/document_positions.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/kit_support.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/printing/document_job.h"
#include "warehouse/documents/printing/partner_codes.h"

namespace gm::documents {
namespace {

using catalogue::trimmed;

bool oneOf(const std::string& kind, std::initializer_list<const char*> kinds) {
  return std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return kind == k; });
}

// The card's price kinds as the installation names them.
CardPrices cardPriceKinds() {
  CardPrices card;
  // The places in the array are not the level numbers: places 0 to 3 are levels 1 to 4, but place
  // 4 is level 6, so it reads MKCSC6 and MKCPOBC6.
  const char* levels[] = {"1", "2", "3", "4", "6"};
  for (std::size_t i = 0; i < card.symbols.size(); ++i) {
    const std::string symbol = trimmedValue(std::string("MKCSC") + levels[i]);
    // A blank setting keeps the symbol CardPrices starts with. The cast to unsigned char is needed
    // because toupper is undefined for negative character values.
    if (!symbol.empty()) card.symbols[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[0])));
    card.gross[i] = trimmedValue(std::string("MKCPOBC") + levels[i]) == "T";
  }
  return card;
}

// What the print takes from a product card beyond the card's record.
struct ProductExtras {
  std::string index, makerIndex, pkwiu;  // SWW, SIGP, SWW_KU
  double weight = 0, volume = 0;         // WAGA, KUBATURA of one unit

  // Pairs each table column with its member. A member added to the struct has to be listed here as
  // well, or it keeps its default value.
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
    f("SIGP", r.makerIndex);
    f("SWW_KU", r.pkwiu);
    f("WAGA", r.weight);
    f("KUBATURA", r.volume);
  }
};

constexpr int kProductIndexOrder = 1;

// The products' extras by index, read through the products table.
class ProductExtrasReader {
 public:
  ProductExtrasReader() : use_(cards::kProductsTable, "E") {
    // If the table cannot be opened or lacks the index order, records_ stays empty and find
    // answers with blank extras, so the list is still printed.
    if (use_ && use_->orderCount() >= kProductIndexOrder) {
      order_.emplace(*use_);
      record_.emplace(*use_);
      records_.emplace(*use_);
    }
  }

  ProductExtras find(std::string_view index) {
    if (!records_) return {};
    // The key is padded to the column's full width before the seek. The index found is then
    // compared once more, trimmed on both sides, so a record of another product gives blank
    // extras.
    const auto found = records_->seek(kProductIndexOrder, catalogue::padded(trimmed(index), records_->width("SWW")));
    return found && trimmed(found->record.index) == trimmed(index) ? found->record : ProductExtras{};
  }

 private:
  // Declared first so that it is destroyed last: the two guards and the record reader go while the
  // table is still in use.
  catalogue::TableUse use_;
  std::optional<screen::OrderGuard> order_;
  std::optional<screen::RecordGuard> record_;
  std::optional<catalogue::TableRecords<ProductExtras>> records_;
};

// A product's VAT percent and card prices, for the price codes.
struct PricedProduct {
  double vat = 0;
  CardPrices card;
};

// The price kinds come in by value, so the prices of one product are filled into a copy and do not
// carry over to the next. Without a product the percent is 0 and the kinds are returned as given;
// a VAT code with no rate also counts as 0.
PricedProduct pricedProduct(const std::optional<catalogue::HeldRef<cards::ProductCard>>& product, cards::RateCodes& rates,
                            CardPrices kinds) {
  if (!product) return {0, kinds};
  kinds.prices = product->record.levels;
  return {rates.percent('V', product->record.vatCode).value_or(0), kinds};
}

std::string dateText(const xbase::Date& date) {
  // An empty date becomes an empty text and is not put through the picture.
  return date.empty() ? std::string() : xbase::transform(xbase::Value(date), "").value_or(std::string());
}

}  // namespace

ItemListLayout itemListLayout(const DocumentHeader& header, int formWidth, const table::Table& positions) {
  ItemListLayout l;
  // Takes the width from the positions table itself. A negative result from find means the table
  // has no such field, and the layout's default width then stays.
  const auto width = [&positions](const char* name, int fallback) {
    const int field = positions.layout().find(name);
    return field >= 0 ? static_cast<int>(positions.layout().field(field).width) : fallback;
  };
  l.batchWidth = width("PARTIA", l.batchWidth);
  l.serialWidth = width("NRSER", l.serialWidth);
  l.locationWidth = width("LOKALIZ", l.locationWidth);
  l.formWidth = formWidth;
  l.indexWidth = static_cast<int>(numberValue("DL_S", 20));
  l.quantityWidth = static_cast<int>(numberValue("DL_I", 13));
  l.unitWidth = static_cast<int>(numberValue("DL_JM", 3));
  // Two fallbacks in turn: DL_C1, then DL_C, then 13. With no DL_C1 and a DL_C of 11 the price
  // column is 11 wide.
  l.priceWidth = static_cast<int>(numberValue("DL_C1", numberValue("DL_C", 13)));
  l.quantityPicture = textValue("MEMIL");
  l.pricePicture = textValue("MEMGR");
  l.valuePicture = textValue("MEMWAR1");
  l.totalPicture = textValue("MEMWAR");
  l.kind = documentKind(header);
  l.heading1 = textValue("MEMNAZC1");
  l.heading2 = textValue("MEMNAZC2");
  l.quantityTotal = switchOn("MEMDOKIL");
  l.alternativeUnit = trimmedValue("MKC_JM") == "T";
  // An RW has this column regardless of settings, a WZ when MEMKROP is on, and other kinds do not
  // have it.
  l.issuedColumn = l.kind == "RW" || (l.kind == "WZ" && switchOn("MEMKROP"));
  l.lots = switchOn("MEMWAZ");
  l.locations = switchOn("MEMLOKAL") && oneOf(l.kind, {"WZ", "PZ", "RW", "MM"});
  l.taxColumns = switchOn("MEMKUVAT") && oneOf(l.kind, {"MM", "WZ", "RW"});
  l.operationKinds = switchOn("MEMOPEPOZ");
  l.barcodeHeader = switchOn("MEMKODYPAW");
  l.locationOrder = switchOn("MEMKOLLOK");
  return l;
}

// Opens the card store and the rate codes for this one position. For a whole list,
// itemListPositions opens them once and applies the same price rule to each row.
double documentPositionPrice(char code, const DocumentPosition& position) {
  cards::CardStore store(false);
  cards::RateCodes rates;
  const PricedProduct priced = pricedProduct(store.findProduct(position.index), rates, cardPriceKinds());
  return positionPrice(code, position, priced.vat, priced.card);
}

PriceColumns documentPriceColumns(const DocumentHeader& header) {
  const std::string kind = documentKind(header);
  const std::optional<Customer> customer =
      kind == "WZ" ? findCustomer(header.contractor, customerCodeWidth()) : std::optional<Customer>();
  // Other kinds look up no customer, and like a WZ whose customer is not found they pass true
  // here. False comes solely from a customer found with pricesOnIssues off.
  return priceColumns(kind, textValue(priceColumnParameter(kind)), !customer || customer->pricesOnIssues,
                      cards::pricesHidden());
}

std::vector<ItemListPosition> itemListPositions(const DocumentHeader& header, table::Table& positions,
                                                const PriceColumns& columns) {
  const std::string kind = documentKind(header);
  const bool locations = switchOn("MEMLOKAL"), makerIndex = switchOn("MKCINDOD");
  const int indexWidth = static_cast<int>(numberValue("DL_S", 20));
  const CardPrices kinds = cardPriceKinds();
  cards::CardStore store(false);
  cards::RateCodes rates;
  ProductExtrasReader extras;
  std::vector<ItemListPosition> lines;
  for (const StoredPosition& stored : documentPositions(positions, header.key)) {
    const DocumentPosition& p = stored.position;
    ItemListPosition line;
    line.number = p.position;
    line.index = trimmed(p.index);
    line.quantity = p.quantity;
    line.alternativeQuantity = alternativeQuantity(p.quantity, p.unitFactor, quantityDecimals());
    line.alternativeUnit = trimmed(p.entryUnit);
    line.batch = trimmed(p.batch);
    line.serial = trimmed(p.serial);
    line.validUntil = dateText(p.validUntil);
    line.location = trimmed(p.location);
    // The position's own location wins. The stock card of the header's warehouse is consulted when
    // that location is blank and MEMLOKAL is on.
    if (line.location.empty() && locations)
      if (const auto stock = store.findStockCard(header.key.warehouse, p.index)) line.location = trimmed(stock->record.location);
    line.operationKind = trimmed(p.operationKind);
    // A negative width would turn into a huge size and take the whole field, hence the floor of 0,
    // which gives an empty new index.
    line.newIndex = trimmed(p.extra.substr(0, static_cast<std::size_t>(std::max(indexWidth, 0))));
    line.newPrice = p.salePrice;
    line.plusSide = trimmed(p.key.sign) == "+";
    const ProductExtras extra = extras.find(p.index);
    line.pkwiu = trimmed(extra.pkwiu);
    line.weight = extra.weight;
    line.volume = extra.volume;
    const auto product = store.findProduct(p.index);
    if (product) {
      const cards::ProductCard& r = product->record;
      line.name = trimmed(r.name) + " " + trimmed(r.secondName);
      line.unit = r.unitOfMeasure;
      // A position entered without a unit of its own shows the card's unit, so this has to follow
      // the assignment from entryUnit above.
      if (line.alternativeUnit.empty()) line.alternativeUnit = trimmed(r.unitOfMeasure);
    }
    const PricedProduct priced = pricedProduct(product, rates, kinds);
    line.vatPercent = priced.vat;
    line.partnerCode = partnerProductCode(kind, header.contractor, p.index, extra.makerIndex, makerIndex);
    line.price1 = positionPrice(columns.code1, p, priced.vat, priced.card);
    line.price2 = positionPrice(columns.code2, p, priced.vat, priced.card);
    if (switchOn("MEMKODYPAW")) line.barcode = trimmed(p.barcode);
    if (switchOn("MEMUWAGI")) line.remarks = trimmed(p.remark);
    lines.push_back(std::move(line));
  }
  // Sorting comes after the loop so that locations taken from stock cards count too. Equal
  // locations keep the document's order: positions 1, 2, 3 at B, A, A come out as 2, 3, 1, with
  // their numbers unchanged. Blank locations come first.
  if (switchOn("MEMKOLLOK"))
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ItemListPosition& a, const ItemListPosition& b) { return a.location < b.location; });
  return lines;
}

}  // namespace gm::documents
