// The payment and pick-up data of a WZ's invoice (WZTORVE, shown by
// WZDANEFA on F3 in the header register): with an invoice number, the
// invoice of the data set gives its payment form and transport, each named
// by the invoicing code table (entries "F" + form, "T" + transport), and
// who received the goods; without one, the transport comes from the order
// of the header's work-order number, else from its pro-forma invoice.
//
// Reads the invoicing and contract tables of the current data set, opened
// for the look-up when they are not open; a table that cannot be opened
// gives empty values. One thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

inline constexpr int kContractsTable = 38, kProFormaTable = 94;

// The fields of an invoice (table 36) the look-up reads.
struct InvoiceSaleTerms {
  std::string number, paymentForm, transport, receivedBy;  // FAKTURA, FORMAZAP, KOD_TRAN, ODEBRAL
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("FAKTURA", r.number); f("FORMAZAP", r.paymentForm); f("KOD_TRAN", r.transport); f("ODEBRAL", r.receivedBy);
  }
};
// What WZTORVE gives, trimmed.
struct InvoiceDetails {
  std::string payment, transport, receivedBy;
};

// Where the look-up reads: the invoice of a number, the transport code of
// a contract (38) or pro-forma (94) of a number, and the description of an
// entry of the invoicing code table (empty when it has none). Each gives
// none when its table cannot be opened.
struct SaleTermsLookups {
  std::function<std::optional<InvoiceSaleTerms>(const std::string& number)> invoice;
  std::function<std::optional<std::string>(int table, const std::string& number)> contractTransport;
  std::function<std::string(char type, const std::string& code)> codeDescription;
};

// The look-ups on the tables of the current data set.
SaleTermsLookups tableLookups();

InvoiceDetails invoiceDetails(const DocumentHeader& header, const SaleTermsLookups& lookups = tableLookups());

// The text WZDANEFA shows.
std::string invoiceDetailsText(const DocumentHeader& header, const InvoiceDetails& details);

// WZTORVE, WZDANEFA.
void registerInvoiceDetails(xbase::FunctionTable& table);

}  // namespace gm::documents
