// The small dialog of the header form that adds a warehouse: "DOPISANIE
// MAGAZYNU " + number + "   -Esc-rezygnacja" with one field "Nazwa:",
// which must not be empty. On the current console; none without one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::documents {

std::optional<std::string> askWarehouseName(std::string_view number);

}  // namespace gm::documents
