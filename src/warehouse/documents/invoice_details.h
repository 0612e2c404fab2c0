// The payment and pick-up data of a WZ's invoice (WZTORVE, shown by
// WZDANEFA on F3 in the header register): with an invoice number, the
// invoice is sought in the invoicing tables of every company the user works
// in - the current data set's first - and the first company holding it
// gives its payment form and transport, each named by that company's
// invoicing code table (entries "F" + form, "T" + transport), and who
// received the goods; without one, the transport comes from the order of
// the header's work-order number, else from its pro-forma invoice, in the
// current data set.
//
// A company's tables are found through the directory classes of its data
// set and opened read-only for the look-up in a free work area; a company
// whose tables are not found is passed over without a message. One thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// The description of an entry of an invoicing code table (empty when it
// has none or the table cannot be opened).
using CodeDescription = std::function<std::string(char type, const std::string& code)>;

// One company's invoicing: the invoice of a number (none when it is not
// there or the table cannot be opened) and its code table.
struct CompanyInvoicing {
  std::function<std::optional<InvoiceSaleTerms>(const std::string& number)> invoice;
  CodeDescription codeDescription;
};

// Where the look-up reads: the companies in the order they are tried, the
// transport code of a contract (38) or pro-forma (94) of a number, and the
// current data set's code table.
struct SaleTermsLookups {
  std::vector<CompanyInvoicing> companies;
  std::function<std::optional<std::string>(int table, const std::string& number)> contractTransport;
  CodeDescription codeDescription;
};

// The look-ups on the tables of the current data set and of the other
// companies the session's user may choose.
SaleTermsLookups tableLookups();

InvoiceDetails invoiceDetails(const DocumentHeader& header, const SaleTermsLookups& lookups = tableLookups());

// The text WZDANEFA shows.
std::string invoiceDetailsText(const DocumentHeader& header, const InvoiceDetails& details);

// WZTORVE, WZDANEFA.
void registerInvoiceDetails(xbase::FunctionTable& table);

}  // namespace gm::documents
