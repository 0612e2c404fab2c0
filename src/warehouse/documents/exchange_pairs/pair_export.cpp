/*
 * Turns one approved document into an external pair of header and positions. exportDocument copies
 * the header and positions out of the approved tables, releases the locks, wires up the lookups in
 * ExportSources and passes everything to externalDocument, which only maps values and touches no
 * table itself. The result goes to writePair, whose message decides the outcome. The lookups refer
 * to locals of exportDocument, so they are valid only while it runs.
 */
#include "warehouse/documents/exchange_pairs/pair_export.h"

#include "library/catalogue/text_utilities.h"
#include "library/session/data_set.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/approval_settings.h"
#include "warehouse/documents/approval_tables.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;

// Fills one position from the document's own record first, then from the product card found by the
// trimmed index. Without a card the name, unit and tax fields keep their defaults, and the VAT
// below is worked out with the default rate.
ExternalPosition externalPosition(const DocumentPosition& p, bool wzSalePrice,
                                  const ExportSources& sources) {
  ExternalPosition e;
  e.date = p.date;
  e.kind = p.key.kind;
  e.sign = p.key.sign;
  e.operation = p.operationKind;
  e.number = p.key.number;
  e.position = p.position;
  e.index = p.index;
  e.quantity = p.quantity;
  e.purchasePrice = wzSalePrice ? p.salePrice : p.price;
  e.salePrice = wzSalePrice ? 0 : p.salePrice;
  e.positionRemarks = p.remark;
  e.barcode = p.barcode;
  e.user = sources.user;
  const std::optional<cards::ProductCard> product = sources.product(trimmed(p.index));
  if (product) {
    e.name = product->name;
    e.secondName = product->secondName;
    // At most the first 16 bytes; a shorter name is taken whole.
    e.shortName = trimmed(product->name).substr(0, 16);
    e.unit = product->unitOfMeasure;
    e.taxCode = product->vatCode;
    // Has to be set before the VAT is worked out below, and is a percentage, hence the factor 0.01
    // there.
    e.taxRate = sources.taxRate(trimmed(product->vatCode));
  }
  e.value = xbase::roundHalfAway(p.quantity * p.price, sources.valueDecimals);
  // Taken from the unrounded product, not from e.value. With 2 decimals, 3 pieces at 1.99 and a
  // rate of 23 give a value of 5.97 and a VAT of 1.3731, rounded to 1.37.
  e.vat = xbase::roundHalfAway(p.quantity * p.price * e.taxRate * 0.01, sources.valueDecimals);
  return e;
}

}  // namespace

PairContents externalDocument(const DocumentHeader& header, const std::vector<DocumentPosition>& positions,
                              const ExportChoices& choices, const ExportSources& sources) {
  PairContents pair;
  ExternalHeader& h = pair.header;
  const std::string contractor = trimmed(header.contractor);
  // The group name replaces the contractor in the header and, through the loop below, in every
  // position too.
  h.contractor = choices.branchAddress ? sources.branch.group : contractor;
  const bool wzSalePrice = choices.wzSalePrice && kindFromCode(trimmed(header.key.kind)) == DocumentKind::WZ;
  for (const DocumentPosition& p : positions) {
    ExternalPosition e = externalPosition(p, wzSalePrice, sources);
    e.contractor = h.contractor;
    // The header totals add up amounts already rounded per position, so they agree with the
    // positions written.
    h.value += e.value;
    h.vat += e.vat;
    pair.positions.push_back(std::move(e));
  }
  h.date = header.date;
  h.kind = header.key.kind;
  h.sign = header.key.sign;
  h.operation = header.operationKind;
  h.number = header.key.number;
  // Looked up even when the branch address is chosen, because the receiver's NIP below still comes
  // from the customer.
  const std::optional<Customer> customer = contractor.empty() ? std::nullopt : sources.customer(contractor);
  if (choices.branchAddress) {
    const BranchAddress& b = sources.branch;
    h.name1 = b.name1, h.name2 = b.name2, h.name3 = b.name3;
    h.postalCode = b.postalCode, h.town = b.town, h.street = b.street;
    h.phone = b.phone, h.fax = b.fax, h.nip = b.nip;
  } else if (customer) {
    h.name1 = customer->name1, h.name2 = customer->name2, h.name3 = customer->name3;
    h.postalCode = customer->postalCode, h.town = customer->town, h.street = customer->street;
    h.phone = customer->phone, h.email = customer->email, h.fax = customer->fax;
    h.nip = customer->nip, h.regon = customer->regon, h.pesel = customer->pesel;
  }
  h.remarks = header.remarks;
  // A transfer (MM) names the other warehouse whatever its sign. Other documents get a receiver
  // only with the sign "-", and it is the document's own contractor, not the group name.
  if (kindFromCode(trimmed(header.key.kind)) == DocumentKind::MM) h.receiver = header.key.counterWarehouse;
  else if (trimmed(header.key.sign) == "-") {
    h.receiver = contractor.substr(0, 15);
    if (customer) h.receiverNip = customer->nip;
  }
  h.workOrder = header.workOrder;
  return pair;
}

// Missing settings or invalid tables end with written false and an empty message; only later
// failures carry a text.
ExportOutcome exportDocument(const DocumentKey& key, const PairPath& pair, const ExportChoices& choices) {
  ExportOutcome outcome;
  const std::optional<ApprovalSettings> settings = approvalSettingsFromSession();
  if (!settings) return outcome;
  ApprovalTables tables(*settings);
  if (!tables.valid()) return outcome;
  const auto header = tables.findHeader(DocumentSet::Approved, key);
  if (!header) {
    outcome.message = polish("Brak dokumentu pierwotnego; do utworzenia dokumentu zewnętrznego");
    return outcome;
  }
  std::vector<DocumentPosition> positions;
  for (const auto& held : tables.positionsOf(DocumentSet::Approved, key)) positions.push_back(held.record);
  tables.releaseLocks();

  cards::RateCodes rates;
  const session::DataSetRecord& dataSet = session::DataSetState::current().record();
  ExportSources sources;
  sources.product = [&](const std::string& index) -> std::optional<cards::ProductCard> {
    const auto held = tables.cards().findProduct(index);
    if (!held) return std::nullopt;
    return held->record;
  };
  // A code without a rate counts as 0 percent, so its VAT is 0.
  sources.taxRate = [&](const std::string& code) { return rates.percent('V', code).value_or(0); };
  sources.customer = [](const std::string& code) { return findCustomer(code, customerCodeWidth()); };
  const auto text = [&](int element) { return dataSet.text(element); };
  // Filled by place, so the order must follow BranchAddress: element 7 is name1, 10 the postal
  // code, 15 the NIP.
  sources.branch = {dataSet.departmentName, text(7), text(8), text(9), text(10), text(11),
                    text(12), text(13), text(14), text(15)};
  sources.user = userNumber();
  sources.valueDecimals = valueDecimals();
  PairContents contents = externalDocument(header->record, positions, choices, sources);
  outcome.message = writePair(pair, contents.header, contents.positions, PairWidths{});
  // An empty message from writePair means success, so the flag must be read before the success
  // text replaces it.
  outcome.written = outcome.message.empty();
  if (outcome.written) outcome.message = polish("Utworzono dokument zewnętrzny");
  return outcome;
}

}  // namespace gm::documents
