// The warehouse table (JORG, catalogue 83) as approval reads it: a
// warehouse's code (KOD: the unit letter and the number), its user list
// (UZYT, user numbers between blanks) and whether its current month is
// blocked (BLOK); and the warehouse rights of the session user (KONT_UPR).
//
// Opens the table unless it is open (the caller's area is given back).
// One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::documents {

inline constexpr int kWarehousesTable = 83;

struct WarehouseRecord {
  std::string code;   // KOD
  std::string users;  // UZYT
  bool blocked = false;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("UZYT", r.users);
    f("BLOK", r.blocked);
  }
};

// The warehouse of the unit letter and number (KOD holds them as the
// letter and the number right-aligned in the rest of its width, so numbers
// are compared without their blanks); none when the table has none.
std::optional<WarehouseRecord> findWarehouse(std::string_view unit, std::string_view number);

// The warehouse number of a KOD, right-aligned in three places as
// documents and cards hold it.
std::string warehouseNumberOf(std::string_view code);

// KONT_UPR: whether the session user may work in the warehouse - a user of
// access level 2 or better always, another when the warehouse's user list
// names them. A warehouse missing from the table, or a table without user
// lists, admits only the former. Refused with "Próba wejścia do funkcji
// przez osobę nieupoważnioną!!!" (when `tell`) through the dialog port.
// `unitAndNumber`: the unit letter followed by the number ("M  1").
bool userMayUseWarehouse(std::string_view unitAndNumber, bool tell = true);

}  // namespace gm::documents
