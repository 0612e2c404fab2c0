// The typed records of the stocktaking tables: the list of stocktakings
// (LISTIW, catalogue 87), one count row per selected card (INWENT, 85,
// alias IM) and, for a stocktaking counted per delivery, one count row per
// lot of the card (IWKMP, 251). The repricing's tables share the number
// register's shape (LISTPRZE, 88) and are in repricing/.
//
// Texts are kept as stored, padded to their fields' widths; quantities are
// in the product's base unit. Plain values read and written through the
// field maps of library/catalogue.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/date.h"

namespace gm::stocktaking {

inline constexpr int kCountRowsTable = 85;
inline constexpr int kStocktakingListTable = 87;
inline constexpr int kLotCountRowsTable = 251;

// A stocktaking or repricing number as NR_REMAN holds it: right-aligned in five places.
std::string stocktakingNumber(int number);

// A record of LISTIW (and, without its flags, of LISTPRZE).
struct NumberEntry {
  std::string number;       // NR_REMAN
  std::string description;  // OPISEK
  bool perDelivery = false;  // IWFIFO
  bool byBarcode = false;    // LKODP

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("NR_REMAN", r.number); f("OPISEK", r.description); f("IWFIFO", r.perDelivery); f("LKODP", r.byBarcode);
  }
};

struct CountRow {
  std::string number;  // NR_REMAN
  std::string unit, warehouse, index;  // WYR, MAGAZYN, SWW
  double price = 0;         // CENAAKT: the card price at selection
  double surplusPrice = 0;  // CENAPLUS
  double book = 0;          // STANAKT: the book stock at selection
  double bookValue = 0;     // WARTAKT
  double counted = 0;       // STANFAKT
  double countedValue = 0;  // WARTFAKT (counting per delivery)
  std::string location, name, kind;  // LOKALIZ, NAZWA, RODZT
  friend bool operator==(const CountRow&, const CountRow&) = default;

  // NR_REMAN + WYR + MAGAZYN + SWW: the key of INWENT.NTX.
  std::string key() const { return number + unit + warehouse + index; }

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("NR_REMAN", r.number); f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index);
    f("CENAAKT", r.price); f("CENAPLUS", r.surplusPrice); f("STANAKT", r.book); f("WARTAKT", r.bookValue);
    f("STANFAKT", r.counted); f("WARTFAKT", r.countedValue);
    f("LOKALIZ", r.location); f("NAZWA", r.name); f("RODZT", r.kind);
  }
};

struct LotCountRow {
  std::string unit, warehouse, index, number;  // WYR, MAGAZYN, SWW, NR_REMAN
  std::string lot;        // NRKOL: blank for a row without a lot
  double price = 0;       // CENAAKT: the lot's purchase price (the card's without a lot)
  double book = 0;        // STANAKT
  double counted = 0;     // STANFAKT
  double unitFactor = 1;  // PRZEL_JM
  std::string entryUnit, supplier, location;  // JEDNW, DOSTAWCA, LOKALIZ
  xbase::Date validUntil;                     // WAZNYDO
  std::string batch, serial, name, kind;      // PARTIA, NRSER, NAZWA, RODZT
  friend bool operator==(const LotCountRow&, const LotCountRow&) = default;

  // WYR + MAGAZYN + SWW + NR_REMAN: the key of IWKMP.NTX.
  std::string key() const { return unit + warehouse + index + number; }

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index); f("NR_REMAN", r.number);
    f("NRKOL", r.lot); f("CENAAKT", r.price); f("STANAKT", r.book); f("STANFAKT", r.counted);
    f("PRZEL_JM", r.unitFactor); f("JEDNW", r.entryUnit); f("DOSTAWCA", r.supplier); f("LOKALIZ", r.location);
    f("WAZNYDO", r.validUntil); f("PARTIA", r.batch); f("NRSER", r.serial); f("NAZWA", r.name);
    f("RODZT", r.kind);
  }
};

}  // namespace gm::stocktaking
