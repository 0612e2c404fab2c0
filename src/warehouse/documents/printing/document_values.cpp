/*
 * Looks up the warehouse names, partners and invoice terms a form may read and declares them as
 * private values. The document's kind decides which lookups are made; where one does not apply,
 * the value is still declared, from an empty record. The caller must have opened the routine whose
 * frame is to hold them.
 */
#include "warehouse/documents/printing/document_values.h"

#include <optional>
#include <string>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/value.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/invoice_details.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::trimmed;
using xbase::Value;

// The suffix tells two partners apart: "" gives S_KP, "OD" gives S_KPOD.
void declarePartner(const std::optional<Customer>& partner, const std::string& suffix, bool withDelivery) {
  const Customer none;
  const Customer& c = partner ? *partner : none;
  // The delivery address is taken as a whole once its town is filled; without a town, its street
  // and post code are ignored.
  const bool delivery = withDelivery && !trimmed(c.deliveryTown).empty();
  declarePrivate("S_KP" + suffix, Value(delivery ? c.deliveryPostalCode : c.postalCode));
  declarePrivate("S_MIASTO" + suffix, Value(delivery ? c.deliveryTown : c.town));
  declarePrivate("S_ULICA" + suffix, Value(delivery ? c.deliveryStreet : c.street));
  declarePrivate("S_NAZWA1" + suffix, Value(c.name1));
  declarePrivate("S_NAZWA2" + suffix, Value(c.name2));
  declarePrivate("S_NAZWA3" + suffix, Value(c.name3));
}

}  // namespace

void declareDocumentValues(const DocumentHeader& header, DeliveryAddress delivery) {
  const std::string kind = trimmed(header.key.kind);
  std::string own, other;
  if (trimmedValue("MEMJO") == "T") {
    own = warehouseName(header.key.warehouse);
    other = warehouseName(header.key.counterWarehouse);
    // On the "+" side NAZMAG1 receives the counter-warehouse's name and NAZMAG2 the document's
    // own.
    if (kind == "MM" && trimmed(header.key.sign) == "+") std::swap(own, other);
  }
  declarePrivate("NAZMAG1", Value(own));
  declarePrivate("NAZMAG2", Value(other));
  const bool partnered = kind == "PZ" || kind == "WD" || kind == "WZ";
  declarePartner(partnered ? findCustomer(header.contractor, customerCodeWidth()) : std::nullopt, "", false);
  const std::optional<Customer> receiver =
      kind == "WZ" ? findCustomer(header.receiver, customerCodeWidth()) : std::optional<Customer>();
  declarePartner(receiver, "OD", delivery == DeliveryAddress::Applied);
  declarePrivate("S_NIPOD", Value(receiver ? receiver->nip : std::string()));
  declarePrivate("S_UWAGI_SKOD", Value(receiver ? receiver->shopNotes : std::string()));
  // The three numbers are joined, so one that is not blank is enough to fetch the terms.
  const bool sold = kind == "WZ" && !(trimmed(header.invoice) + trimmed(header.order) + trimmed(header.proForma)).empty();
  const InvoiceDetails terms = sold ? invoiceDetails(header) : InvoiceDetails{};
  declarePrivate("FPLA", Value(terms.payment));
  declarePrivate("FODBI", Value(terms.transport));
  declarePrivate("FODEB", Value(terms.receivedBy));
}

}  // namespace gm::documents
