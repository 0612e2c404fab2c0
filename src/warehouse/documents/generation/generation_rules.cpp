/*
 * Builds the new header and positions from the source's records, deciding for each field whether
 * it is copied, replaced, left blank or turned round. The decisions rest mainly on the pair of
 * kinds in the two keys, and for positions also on the signs, the quantity, the switches and the
 * source's set. Small tests on the kinds are shared by both builders, and no state is kept between
 * calls. A field that is not assigned stays at its record's default.
 */
#include "warehouse/documents/generation/generation_rules.h"

#include <algorithm>

namespace gm::documents {
namespace {

// An exact comparison: a padded or lower-case code matches nothing.
bool is(const std::string& kind, std::string_view code) { return kind == code; }

bool sameKind(const DocumentKey& source, const DocumentKey& target) { return source.kind == target.kind; }

// A receipt and a delivery note answer each other: PZ from WD and WD from PZ.
bool receiptAndDelivery(const DocumentKey& source, const DocumentKey& target) {
  return (is(source.kind, "PZ") && is(target.kind, "WD")) || (is(source.kind, "WD") && is(target.kind, "PZ"));
}

// An IN made from a PZ keeps the contractor, for example, while one made from an RW starts
// without.
bool contractorCarried(const DocumentKey& source, const DocumentKey& target) {
  if (sameKind(source, target) || receiptAndDelivery(source, target)) return true;
  return is(target.kind, "IN") && (is(source.kind, "PZ") || is(source.kind, "WD") || is(source.kind, "WZ"));
}

// With the switch off, a WZ made from a PW still keeps the sale price, but a WZ made from an RW
// does not.
bool salePriceKept(const DocumentKey& source, const DocumentKey& target, bool carryPrices) {
  return carryPrices || sameKind(source, target) || receiptAndDelivery(source, target) ||
         (is(target.kind, "WZ") && is(source.kind, "PW"));
}

}  // namespace

DocumentHeader generatedHeader(const DocumentHeader& source, const GenerationTarget& target) {
  DocumentHeader h;
  h.key = target.key;
  h.date = target.date;
  if (contractorCarried(source.key, target.key)) h.contractor = source.contractor;
  // An MM made from an MM keeps its contractor but takes no invoice.
  if (sameKind(source.key, target.key) && !is(target.key.kind, "MM")) {
    h.invoice = source.invoice;
    h.invoiceValue = source.invoiceValue;
  }
  h.order = source.order;
  h.workOrder = source.workOrder;
  h.remarks = source.remarks;
  h.receiver = source.receiver;
  h.operationKind = source.operationKind;
  h.counterAccount = source.counterAccount;
  h.classFourAccount = source.classFourAccount;
  return h;
}

DocumentPosition generatedPosition(const DocumentPosition& source, bool sourceApproved, const GenerationTarget& target,
                                   const GenerationSwitches& switches,
                                   const std::optional<OperationKindEntry>& targetDefault) {
  const DocumentKey& from = source.key;
  const DocumentKey& to = target.key;
  DocumentPosition p;
  p.key = to;
  p.date = target.date;
  p.position = source.position;
  const bool equal = sameKind(from, to);
  // All three conditions are needed: the same line from the working set, or with another sign, is
  // copied as an ordinary position.
  if (sourceApproved && is(from.kind, "PC") && from.sign == "+") {
    // A repricing line keeps the new index (and its account) in DODAT, the
    // old price in CENA and the new one in CENA1: the new document starts
    // from the new side.
    const std::size_t width = source.index.size();
    const std::string extra = source.extra;
    // The source's index width splits the text: with a width of 4, "B002200" gives index "B002"
    // and account "200". A shorter text, such as "B0", goes wholly into the index and leaves the
    // account empty.
    p.index = extra.substr(0, std::min(width, extra.size()));
    p.materialAccount = extra.size() > width ? extra.substr(width) : std::string();
    // The prices change places: an old price of 10 and a new one of 12 become price 12 and sale
    // price 10.
    p.price = source.salePrice;
    p.salePrice = source.price;
    p.extra = source.index + source.materialAccount;
  } else {
    p.index = source.index;
    p.materialAccount = source.materialAccount;
    // Only a positive quantity loses its price: without the switch a WZ line of 5 gets price 0,
    // while one of -5 keeps the source's.
    const bool zeroPrice = to.sign != "+" && source.quantity > 0 && !switches.carryPrices;
    p.price = zeroPrice ? 0 : source.price;
    p.salePrice = salePriceKept(from, to, switches.carryPrices) ? source.salePrice : 0;
    if (equal) p.extra = source.extra;
    else if (is(to.kind, "PC")) p.extra = source.index + source.materialAccount;
  }
  p.quantity = source.quantity;
  p.composite = source.composite;
  if (equal) p.technicalCode = source.technicalCode;
  p.remark = source.remark;
  p.entryUnit = source.entryUnit;
  // A factor of 0 is replaced by 1, the neutral factor.
  p.unitFactor = source.unitFactor == 0 ? 1 : source.unitFactor;
  if (equal) {
    p.operationKind = source.operationKind;
    p.counterAccount = source.counterAccount;
    p.classFourAccount = source.classFourAccount;
  } else if (targetDefault) {
    p.operationKind = targetDefault->code;
    p.counterAccount = targetDefault->counterAccount;
    p.classFourAccount = targetDefault->classFourAccount;
  }
  p.serial = source.serial;
  p.batch = source.batch;
  p.validUntil = source.validUntil;
  p.location = source.location;
  p.productClassFourAccount = source.productClassFourAccount;
  p.barcode = source.barcode;
  // The lot depends on the switch alone, even between equal kinds.
  if (switches.carryLots) p.lot = source.lot;
  p.orderInfo = source.orderInfo;
  p.weight = source.weight;
  return p;
}

}  // namespace gm::documents
