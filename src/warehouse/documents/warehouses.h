// The warehouse table (JORG, catalogue 83, KOD: the unit letter and the
// number): a warehouse found by its number (its name, user list, month
// block and default mark, and whether the user's filter on the table admits
// it), the number as documents and cards hold it, the name shown beside a
// warehouse (NAZJED), the default warehouse, a warehouse added from the
// header form, and the warehouse rights of the session user (KONT_UPR).
//
// The table keeps the filter the session put on it (the user's
// warehouses): existence is judged without it and access with it, so the
// filter is never dropped for good. Opens the table unless it is open (the
// caller's area is given back). One thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gm::documents {

inline constexpr int kWarehousesTable = 83;

struct WarehouseRecord {
  std::string code;   // KOD
  std::string users;  // UZYT: user numbers between blanks
  bool blocked = false;    // BLOK: the current month is blocked
  std::string name;        // NAZWA
  bool isDefault = false;  // DOMYSLNY

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("NAZWA", r.name);
    f("UZYT", r.users);
    f("BLOK", r.blocked);
    f("DOMYSLNY", r.isDefault);
  }
};

// The warehouse number of a KOD, right-aligned as documents hold it
// (cards/warehouse_code.h).
std::string warehouseNumberOf(std::string_view code);

struct FoundWarehouse {
  WarehouseRecord record;
  std::uint32_t recno = 0;
  bool admitted = true;  // the user's filter on the table admits it
};
// The warehouse of the number and unit letter (KOD may hold the number
// right-aligned or not: numbers are compared without their blanks); none
// when the table has none.
std::optional<FoundWarehouse> findWarehouse(std::string_view number, std::string_view unit = "M");

// The key of the warehouse of a typed number in the table's first order,
// as the table holds it ("M  7", or "M7" in a table that keeps its
// numbers unaligned), without trailing blanks; the unit letter and the
// number right-aligned when the table holds no such warehouse, the unit
// letter alone when the number is blank. Where a list starts, or the
// prefix a lookup seeks, for what the user typed.
std::string warehouseKey(std::string_view typed, std::string_view unit = "M");

// NAZJED: the name of a warehouse of unit "M" when MEMJO is "T", else "".
std::string warehouseName(std::string_view number);
// The number of the warehouse marked default, or "".
std::string defaultWarehouse();
// Appends the warehouse of unit "M" with its name; false when it could not.
bool addWarehouse(std::string_view number, std::string_view name);

// KONT_UPR: whether the session user may work in the warehouse - a user of
// access level 2 or better always, another when the warehouse's user list
// names them. A warehouse missing from the table, or a table without user
// lists, admits only the former. Refused with "Próba wejścia do funkcji
// przez osobę nieupoważnioną!!!" (when `tell`) through the dialog port.
// `unitAndNumber`: the unit letter followed by the number ("M  1").
bool userMayUseWarehouse(std::string_view unitAndNumber, bool tell = true);

}  // namespace gm::documents
