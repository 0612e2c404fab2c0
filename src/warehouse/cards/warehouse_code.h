// The one reading of a warehouse code a user typed or a file gave: the
// form documents, stock cards, lots, counters and the warehouse register
// keep it in ("  1": right-aligned to the width of MAGAZYN). Every dialog,
// field check, filter and lookup that reads a typed code passes it through
// here, so that "1", " 1" and "  1" name one warehouse; and the one form of
// the warehouse table's key, which every writer writes and every lookup
// seeks ("M  1": the unit letter and the code as documents hold it).
//
// Pure functions of text; no tables, no session.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gm::cards {

// MAGAZYN and MAG1 of documents and cards.
inline constexpr std::size_t kWarehouseCodeWidth = 3;

// The code with the blanks around it dropped, right-aligned to `width`: a
// blank code is `width` blanks; a code longer than `width` stays as it is
// (trimmed), so that it matches no warehouse rather than a shorter one.
// Letters are kept as typed.
std::string warehouseCode(std::string_view typed, std::size_t width = kWarehouseCodeWidth);

// A code that bounds a range or a filter: "" when blank (no bound), else
// warehouseCode.
std::string warehouseLimit(std::string_view typed, std::size_t width = kWarehouseCodeWidth);

// KOD of the warehouse table for a code, however aligned: the unit letter
// and warehouseCode ("1" gives "M  1"); the unit letter alone for a blank
// code (where the unit's warehouses start in the key order).
std::string warehouseKey(std::string_view typed, std::string_view unit = "M");

}  // namespace gm::cards
