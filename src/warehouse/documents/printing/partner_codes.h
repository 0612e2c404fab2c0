// The partner's code of a product, printed in the follow-up line of a
// document's position (item_list_lines.h): for a WZ the customer's own
// code in the customer price list (customer_price_list.h), else the code
// in the partner-product table (catalogue 51, KC_KLI, partner + index);
// for a PZ the supplier's code in the partner-product table; when still
// empty and the maker's index is asked for (MKCINDOD, for MM, PZ, WZ), the
// product's own SIGP.
//
// Tables are opened for the call unless open, and given back as they
// were; one that cannot be opened holds nothing and says nothing. One
// thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::documents {

inline constexpr int kPartnerProductsTable = 51;

// A row of the partner-product table: the partner's code of an index.
struct PartnerProduct {
  std::string partner, index, code;  // KLIENT, SWW, SIGP

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.partner);
    f("SWW", r.index);
    f("SIGP", r.code);
  }
};

std::string partnerProductCode(std::string_view kind, std::string_view partner, std::string_view index,
                               std::string_view makerIndex, bool makerIndexToo);

}  // namespace gm::documents
