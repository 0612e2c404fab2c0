// The warehouse table (JORG, catalogue 83, KOD: the unit letter and the
// number as documents hold it, "M  1", cards/warehouse_code.h): a
// warehouse found by its number (its name, user list, month block, default
// mark and packaging warehouse, and whether the user's filter on the table
// admits it), the number as documents and cards hold it, the name shown
// beside a warehouse (NAZJED), the default warehouse, a warehouse added
// from the header form, and the warehouse rights of the session user
// (KONT_UPR).
//
// A warehouse is sought by its key in the table's first order. The table
// keeps the filter the session put on it (the user's warehouses), its order
// and its record: existence is judged without the filter and access with
// it, so the filter is never dropped for good. Opens the table unless it is
// open (the caller's area is given back). One thread.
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
  std::string packaging;   // MAGOP: the warehouse of its returnable packages

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("NAZWA", r.name);
    f("UZYT", r.users);
    f("BLOK", r.blocked);
    f("DOMYSLNY", r.isDefault);
    f("MAGOP", r.packaging);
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
// The warehouse of the number (however aligned) and unit letter; none when
// the table has none (or the number is blank).
std::optional<FoundWarehouse> findWarehouse(std::string_view number, std::string_view unit = "M");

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
