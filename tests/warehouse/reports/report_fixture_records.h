// Documents of the report tests, as records: warehouse "  1" with a PZ of
// 10 at 5.00 (selling price 8.00, discount 10 %) and a WZ of 4 at 5.00
// (selling price 8.00), warehouse "  2" with an RW of 2 at 3.00; Polish
// contractor names. Used by the rule tests and the table-backed tests.
#pragma once

#include <string>
#include <vector>

#include "platform/codepage/unicode.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/number_text.h"

namespace gm::reports::test {

struct SmallDocument {
  documents::DocumentHeader header;
  std::vector<documents::DocumentPosition> positions;
};

inline documents::DocumentKey key(const char* warehouse, const char* kind, const char* sign, const char* number) {
  documents::DocumentKey k;
  k.unit = "M";
  k.warehouse = warehouse;
  k.kind = kind;
  k.sign = sign;
  k.number = documents::paddedNumber(number);
  k.counterUnit = " ";
  k.counterWarehouse = "   ";
  return k;
}

inline documents::DocumentPosition position(const documents::DocumentKey& k, const char* index, double quantity,
                                            double price, double salePrice = 0, double discount = 0) {
  documents::DocumentPosition p;
  p.key = k;
  p.index = index;
  p.quantity = quantity;
  p.price = price;
  p.salePrice = salePrice;
  p.discountPercent = discount;
  return p;
}

inline std::vector<SmallDocument> smallDocuments() {
  std::vector<SmallDocument> all;
  const auto add = [&](documents::DocumentKey k, int day, const std::string& contractor,
                       std::vector<documents::DocumentPosition> positions) {
    documents::DocumentHeader h;
    h.key = k;
    h.date = xbase::Date::fromYmd(2024, 3, day);
    h.contractor = contractor;
    h.receiver = codepage::pl852("Odbiorca Łódź");
    for (auto& p : positions) p.date = h.date;
    all.push_back({h, std::move(positions)});
  };
  const auto pz = key("  1", "PZ", "+", "24/0000001");
  const auto wz = key("  1", "WZ", "-", "24/0000002");
  const auto rw = key("  2", "RW", "-", "24/0000003");
  add(pz, 4, codepage::pl852("Hurtownia Żuraw"), {position(pz, "AB01", 10, 5.00, 8.00, 10)});
  add(wz, 5, "O'Brien", {position(wz, "AB02", 4, 5.00, 8.00)});
  add(rw, 6, "", {position(rw, "CD01", 2, 3.00)});
  return all;
}

}  // namespace gm::reports::test
