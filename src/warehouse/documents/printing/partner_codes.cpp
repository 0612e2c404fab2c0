/*
 * Looks a product's code up in several sources in a fixed order, moving to the next only while the
 * result is still empty. A miss in the table search, whatever its cause, comes back as an empty
 * text, which lets the caller fall through to the maker's index.
 */
#include "warehouse/documents/printing/partner_codes.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/kit_support.h"
#include "warehouse/documents/customer_price_list.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::trimmed;

constexpr int kPartnerIndexOrder = 1;

std::string partnerTableCode(std::string_view partner, std::string_view index) {
  const std::string wantedPartner = trimmed(partner), wantedIndex = trimmed(index);
  if (wantedPartner.empty() || wantedIndex.empty()) return {};
  catalogue::TableUse use(kPartnerProductsTable, "E");
  if (!use || use->orderCount() < kPartnerIndexOrder) return {};
  const screen::OrderGuard order(*use);
  const screen::RecordGuard record(*use);
  catalogue::TableRecords<PartnerProduct> products(*use);
  // Both parts take their field's full width, so the index starts at the same place in the key
  // however short the partner is.
  const auto found = products.seek(kPartnerIndexOrder, padded(wantedPartner, products.width("KLIENT")) +
                                                           padded(wantedIndex, products.width("SWW")));
  // The fields are compared once more, so a seek that stops on a neighbouring key gives no code
  // instead of another product's.
  if (!found || trimmed(found->record.partner) != wantedPartner || trimmed(found->record.index) != wantedIndex) return {};
  return trimmed(found->record.code);
}

}  // namespace

std::string partnerProductCode(std::string_view kind, std::string_view partner, std::string_view index,
                               std::string_view makerIndex, bool makerIndexToo) {
  std::string code;
  if (kind == "WZ") code = customerListCode(partner, index);
  if (code.empty() && (kind == "WZ" || kind == "PZ")) code = partnerTableCode(partner, index);
  if (code.empty() && makerIndexToo && (kind == "WZ" || kind == "PZ" || kind == "MM")) code = trimmed(makerIndex);
  return code;
}

}  // namespace gm::documents
