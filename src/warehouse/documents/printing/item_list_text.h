// The pieces the item list's header and body share: padding and
// formatting of its texts, and the column positions both derive from the
// layout (item_list_lines.h). Used by item_list_header.cpp and
// item_list_lines.cpp only.
//
// Pure.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/value.h"
#include "warehouse/documents/printing/item_list_lines.h"

namespace gm::documents::item_list {

inline std::string blanks(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); }

inline std::string right(std::string_view text, int width) {
  const std::string cut(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  return blanks(width - static_cast<int>(cut.size())) + cut;
}

inline std::string pad(std::string_view text, int width) {
  return catalogue::padded(text, static_cast<std::size_t>(std::max(width, 0)));
}

inline std::string formatted(double number, const std::string& picture) {
  return xbase::transform(xbase::Value::number(number, 17, 4), picture).value_or(std::string());
}

inline bool isPriceChange(const ItemListLayout& l) { return l.kind == "PC"; }
inline bool carriesPartnerCode(const ItemListLayout& l) { return l.kind == "WZ" || l.kind == "PZ" || l.kind == "MM"; }
inline bool carriesBatch(const ItemListLayout& l) { return l.kind == "WZ" || l.kind == "MM"; }

// What the number column takes beyond its usual four characters.
inline int numberExtra(const ItemListLayout& l) { return l.locationOrder ? 2 : 0; }

// The second header line past the name: partner's code, lot, location,
// PKWiU and VAT; `withOperation` adds the operation kind's heading.
std::string secondHeaderTail(const ItemListLayout& l, bool withOperation);

// The first column of the totals.
int totalsColumn(const ItemListLayout& l, int name);

}  // namespace gm::documents::item_list
