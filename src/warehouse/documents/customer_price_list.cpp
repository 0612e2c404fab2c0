/*
 * Finds one entry of the contractors' price list and hands out either its price or the
 * contractor's own code. Both public functions go through customerListEntry, which trims the two
 * values, seeks them as one fixed-width key and then confirms the record found.
 */
#include "warehouse/documents/customer_price_list.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/kit_support.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::trimmed;

struct CustomerPrice {
  std::string contractor, index;
  double price = 0;
  std::string contractorsCode;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.contractor);
    f("INDEKS", r.index);
    f("CENA", r.price);
    f("INDEKS_KL", r.contractorsCode);
  }
};

constexpr int kContractorIndexOrder = 1;

std::optional<CustomerPrice> customerListEntry(std::string_view contractor, std::string_view index) {
  const std::string wantedContractor = trimmed(contractor), wantedIndex = trimmed(index);
  if (wantedContractor.empty() || wantedIndex.empty()) return std::nullopt;
  catalogue::TableUse use(kCustomerPriceListTable, "E");
  if (!use || use->orderCount() < kContractorIndexOrder) return std::nullopt;
  // Declared after `use`, the guards are destroyed before it, while the table is still held.
  const screen::OrderGuard order(*use);
  const screen::RecordGuard record(*use);
  catalogue::TableRecords<CustomerPrice> prices(*use);
  const std::size_t indexWidth = prices.width("INDEKS");
  if (wantedIndex.size() > indexWidth) return std::nullopt;
  const auto found = prices.seek(kContractorIndexOrder,
                                 padded(wantedContractor, prices.width("KLIENT")) + padded(wantedIndex, indexWidth));
  // Both fields must equal the wanted values in full. This also turns away a contractor code wider
  // than KLIENT, which has no width check of its own as the index has.
  if (!found || trimmed(found->record.contractor) != wantedContractor || trimmed(found->record.index) != wantedIndex)
    return std::nullopt;
  return found->record;
}

}  // namespace

// An entry priced 0 returns 0, which differs from no entry at all; callers must test the optional,
// not the number.
std::optional<double> customerListPrice(std::string_view contractor, std::string_view index) {
  const std::optional<CustomerPrice> entry = customerListEntry(contractor, index);
  return entry ? std::optional<double>(entry->price) : std::nullopt;
}

std::string customerListCode(std::string_view contractor, std::string_view index) {
  const std::optional<CustomerPrice> entry = customerListEntry(contractor, index);
  return entry ? trimmed(entry->contractorsCode) : std::string();
}

}  // namespace gm::documents
