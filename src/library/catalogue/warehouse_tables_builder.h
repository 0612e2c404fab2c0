// The descriptor builder shared by the two warehouse sections
// (warehouse_tables*.cpp): directory rules of the warehouse tables and the
// completion of the minimum list from the structure pattern.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/catalogue/table_descriptor.h"

namespace gm::catalogue {

struct WarehouseFile {
  int number = 0;
  std::string alias;
  std::string file;
  std::optional<std::string> variable;  // the directory variable; with it the default "\QD\GM\"
  std::optional<std::string> dataClass;
};

struct WarehouseLayout {
  std::vector<FieldPattern> minimum;
  std::vector<std::string_view> layoutFields = {};  // further fields of the pattern
  bool productIndexed = false;                      // SWW added from the pattern takes the products' width
};

TableDescriptor warehouseTable(WarehouseFile file, std::vector<IndexEntry> indexes, WarehouseLayout layout);

// The products' index width, or `fallback` when the products cannot be opened.
int productWidthOr(int fallback);

}  // namespace gm::catalogue
