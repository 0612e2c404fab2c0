// The typed records of the stock-card tables: the product card (KC), the
// warehouse stock card (KM) and the delivery lot (KMP), each naming its
// fields once for the field maps (library/catalogue/record_map.h). Texts
// are kept as stored, padded to their field's width; quantities are in the
// product's base unit.
//
// Plain values: the rules (card_posting_rules.h, price_levels.h,
// lot_rules.h) take and return them; card_store.h reads and writes them.
// Fields a record does not name are left as they are by a write.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/xbase/date.h"

namespace gm::cards {

// The unit letter of warehouse cards; shops ("S") keep their own table.
inline constexpr std::string_view kWarehouseUnit = "M";

// Stock and value at the start of a period, and its receipts and issues.
struct PeriodSums {
  double openingQuantity = 0, openingValue = 0;
  double receiptQuantity = 0, receiptValue = 0;
  double issueQuantity = 0, issueValue = 0;
  friend bool operator==(const PeriodSums&, const PeriodSums&) = default;
};

// What a card's stock is held for: sales invoices (REZFA), working issue
// documents (REZWZ), other purposes (REZIN), production (REZPROD),
// contracts and orders (REZUM); what is expected from suppliers'
// deliveries (REZFD) and working receipts (REZPZ).
struct Reservations {
  double invoices = 0, issues = 0, other = 0, production = 0, contracts = 0;
  double deliveries = 0, receipts = 0;
  friend bool operator==(const Reservations&, const Reservations&) = default;
};

struct StockCard {
  std::string unit, warehouse, index;  // WYR, MAGAZYN, SWW
  double stock = 0, value = 0, price = 0;
  double openingStock = 0, openingValue = 0;
  xbase::Date openingDate;
  PeriodSums month, year;
  std::string laterTurnover;  // WSK_OBR: "T" when turnover was posted into a later month
  xbase::Date lastReceipt, lastIssue;
  bool stocktaking = false, repricing = false;  // INWENT, PRZEC
  double counted = 0, newPrice = 0;              // STANFAKT (stocktaking), CENA_NOWA (repricing)
  Reservations reserved;
  std::string unitOfMeasure, location;
  double minimum = 0, maximum = 0;
  std::string lastUser;
  xbase::Date changed;
  friend bool operator==(const StockCard&, const StockCard&) = default;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index);
    f("STANAKT", r.stock); f("WARTAKT", r.value); f("CENAAKT", r.price);
    f("STANPOCZ", r.openingStock); f("WARTPOCZ", r.openingValue); f("DATAPOCZ", r.openingDate);
    f("STANM_IL", r.month.openingQuantity); f("STANM_WAR", r.month.openingValue);
    f("PRZYM_IL", r.month.receiptQuantity); f("PRZYM_WAR", r.month.receiptValue);
    f("ROZM_IL", r.month.issueQuantity); f("ROZM_WAR", r.month.issueValue);
    f("STANR_IL", r.year.openingQuantity); f("STANR_WAR", r.year.openingValue);
    f("PRZYR_IL", r.year.receiptQuantity); f("PRZYR_WAR", r.year.receiptValue);
    f("ROZR_IL", r.year.issueQuantity); f("ROZR_WAR", r.year.issueValue);
    f("WSK_OBR", r.laterTurnover); f("DATAPRZY", r.lastReceipt); f("DATAROZ", r.lastIssue);
    f("INWENT", r.stocktaking); f("PRZEC", r.repricing); f("STANFAKT", r.counted); f("CENA_NOWA", r.newPrice);
    f("REZFA", r.reserved.invoices); f("REZWZ", r.reserved.issues); f("REZIN", r.reserved.other);
    f("REZPROD", r.reserved.production); f("REZUM", r.reserved.contracts);
    f("REZFD", r.reserved.deliveries); f("REZPZ", r.reserved.receipts);
    f("JEDNMIARY", r.unitOfMeasure); f("LOKALIZ", r.location);
    f("STANMIN", r.minimum); f("STANMAX", r.maximum);
    f("LASTUZ", r.lastUser); f("DATZMIA", r.changed);
  }
};

// What a product's totals take of its stock cards: read alone, so that the
// other warehouses' cards are not decoded whole at every posting.
struct CardAmounts {
  std::string warehouse, index;  // MAGAZYN, SWW
  double stock = 0, value = 0;   // STANAKT, WARTAKT
  static CardAmounts of(const StockCard& card) { return {card.warehouse, card.index, card.stock, card.value}; }

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse); f("SWW", r.index); f("STANAKT", r.stock); f("WARTAKT", r.value);
  }
};

// Opening stock, receipts and issues of a period, in quantities.
struct PeriodQuantities {
  double opening = 0, receipts = 0, issues = 0;
  friend bool operator==(const PeriodQuantities&, const PeriodQuantities&) = default;
};

// The quantities as period sums without values, and back.
inline PeriodSums sumsOf(const PeriodQuantities& q) {
  PeriodSums s;
  s.openingQuantity = q.opening;
  s.receiptQuantity = q.receipts;
  s.issueQuantity = q.issues;
  return s;
}
inline PeriodQuantities quantitiesOf(const PeriodSums& s) {
  return {s.openingQuantity, s.receiptQuantity, s.issueQuantity};
}

// The five price levels in their order 1, 2, 3, 4 and 6.
inline constexpr int kPriceLevels = 5;
inline constexpr std::array<int, kPriceLevels> kPriceLevelNumbers{1, 2, 3, 4, 6};

struct ProductCard {
  std::string index, name, secondName;  // SWW, NAZWA, NAZWA1
  std::string goods;                    // TOWAR: "T" or " " goods, "N" service
  std::string withdrawn;                // WYCOFANY
  std::string unitOfMeasure;            // JEDNMIARY
  std::string vatCode;                  // K_VAT
  bool packaging = false;               // WSK_OP: a returnable package
  std::string retailMargin, wholesaleMargin, minimumMargin;  // K_MAD, K_MAH, K_MAM
  double stock = 0, openingStock = 0;
  PeriodQuantities month, year;
  double price = 0;                              // CENAAKT
  std::array<double, kPriceLevels> levels{};     // CENAZA, CENAHB, CENAH, CENAD, CENAM
  std::string levelFlags;                        // ZMCEN: raise flags of the levels, then lower flags
  xbase::Date levelsChanged;                     // DATZMCEN
  xbase::Date created, lastReceipt, lastIssue;   // DATAPOCZ, DATAPRZY, DATAROZ
  std::string lastUser;
  xbase::Date changed;
  std::array<std::string, 2> otherUnits;  // JEDNMIARY2, JEDNMIARY3
  std::array<double, 2> otherFactors{};   // PRZEL_JM2, PRZEL_JM3: base units in one of them
  std::string classFourAccount;           // KCKONTO4
  friend bool operator==(const ProductCard&, const ProductCard&) = default;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index); f("NAZWA", r.name); f("NAZWA1", r.secondName); f("TOWAR", r.goods);
    f("WYCOFANY", r.withdrawn); f("JEDNMIARY", r.unitOfMeasure); f("K_VAT", r.vatCode);
    f("WSK_OP", r.packaging);
    f("K_MAD", r.retailMargin); f("K_MAH", r.wholesaleMargin); f("K_MAM", r.minimumMargin);
    f("STANAKT", r.stock); f("STANPOCZ", r.openingStock);
    f("STANM_IL", r.month.opening); f("PRZYM_IL", r.month.receipts); f("ROZM_IL", r.month.issues);
    f("STANR_IL", r.year.opening); f("PRZYR_IL", r.year.receipts); f("ROZR_IL", r.year.issues);
    f("CENAAKT", r.price);
    f("CENAZA", r.levels[0]); f("CENAHB", r.levels[1]); f("CENAH", r.levels[2]); f("CENAD", r.levels[3]);
    f("CENAM", r.levels[4]);
    f("ZMCEN", r.levelFlags); f("DATZMCEN", r.levelsChanged);
    f("DATAPOCZ", r.created); f("DATAPRZY", r.lastReceipt); f("DATAROZ", r.lastIssue);
    f("LASTUZ", r.lastUser); f("DATZMIA", r.changed);
    f("JEDNMIARY2", r.otherUnits[0]); f("JEDNMIARY3", r.otherUnits[1]);
    f("PRZEL_JM2", r.otherFactors[0]); f("PRZEL_JM3", r.otherFactors[1]);
    f("KCKONTO4", r.classFourAccount);
  }
};

struct Lot {
  std::string unit, warehouse, index;  // the stock card the lot belongs to
  std::string number;                  // NRKOL
  double stock = 0;
  double purchasePrice = 0, salePrice = 0;  // CENAZA, CENAD
  std::string supplier;                     // DOSTAWCA
  std::string documentKind, documentNumber, position;  // RODZDOK, NRDOK, POZYCJA ("BO": opening balance)
  std::string entryUnit;                    // JEDNW
  double unitFactor = 0;                    // PRZEL_JM
  xbase::Date validUntil;                   // WAZNYDO
  std::string serial, batch, location, orderInfo, invoice;  // NRSER, PARTIA, LOKALIZ, NOWE1, NRFAKTURY
  std::string lastUser;
  xbase::Date changed;
  friend bool operator==(const Lot&, const Lot&) = default;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index); f("NRKOL", r.number);
    f("STANAKT", r.stock); f("CENAZA", r.purchasePrice); f("CENAD", r.salePrice); f("DOSTAWCA", r.supplier);
    f("RODZDOK", r.documentKind); f("NRDOK", r.documentNumber); f("POZYCJA", r.position);
    f("JEDNW", r.entryUnit); f("PRZEL_JM", r.unitFactor); f("WAZNYDO", r.validUntil);
    f("NRSER", r.serial); f("PARTIA", r.batch); f("LOKALIZ", r.location); f("NOWE1", r.orderInfo);
    f("NRFAKTURY", r.invoice); f("LASTUZ", r.lastUser); f("DATZMIA", r.changed);
  }
};

}  // namespace gm::cards
