// The warehouses of the document registers (catalogue 83, key "M" + the
// warehouse number): the name shown beside a warehouse (NAZJED, only when
// the warehouse register is in use, MEMJO "T"), whether a warehouse exists
// and whether the user's access filter admits it, its month block, the
// default warehouse, and a new warehouse added from the header form.
//
// The table keeps the filter the session put on it (the user's warehouses);
// existence is judged without it and access with it, so the filter is never
// dropped for good. One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "warehouse/documents/warehouses.h"  // the table's number

namespace gm::documents {

struct RegisteredWarehouse {
  std::string code;  // KOD: "M" + number
  std::string name;  // NAZWA
  bool blocked = false;   // BLOK
  bool isDefault = false; // DOMYSLNY

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("NAZWA", r.name);
    f("BLOK", r.blocked);
    f("DOMYSLNY", r.isDefault);
  }
};

// The number right-aligned to the three places of MAGAZYN (F_MAG2).
std::string warehouseNumber(std::string_view typed);

struct FoundWarehouse {
  RegisteredWarehouse record;
  bool admitted = true;  // the user's filter on the table admits it
};
// The warehouse of unit "M" and the number, if the table has it.
std::optional<FoundWarehouse> findWarehouse(std::string_view number);
// NAZJED: its name when MEMJO is "T", else "".
std::string warehouseName(std::string_view number);
// The number of the warehouse marked default, or "".
std::string defaultWarehouse();
// Appends the warehouse with its name; false when it could not.
bool addWarehouse(std::string_view number, std::string_view name);

}  // namespace gm::documents
