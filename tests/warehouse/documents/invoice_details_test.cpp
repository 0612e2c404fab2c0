// The payment and pick-up data of a WZ: from its invoice with the codes
// named by the invoicing code table, else the transport of its order or
// pro-forma invoice; what is missing stays empty.
#include <gtest/gtest.h>

#include <map>

#include "library/catalogue/text_utilities.h"
#include "warehouse/documents/invoice_details.h"

namespace gm::documents {
namespace {

using catalogue::polish;

template <class Value>
std::optional<Value> found(const std::map<std::string, Value>& table, const std::string& key) {
  const auto at = table.find(key);
  if (at == table.end()) return std::nullopt;
  return at->second;
}

// The invoicing module's data as the look-ups would read it.
SaleTermsLookups invoicingData() {
  static const std::map<std::string, InvoiceSaleTerms> invoices{{"FV/1", {"FV/1", "P", "K", "Jan Nowak"}},
                                                                {"FV/2", {"FV/2", "X", "", ""}}};
  static const std::map<std::string, std::string> contracts{{"Z/1", "W"}}, proForma{{"PF/1", "K"}};
  static const std::map<std::string, std::string> codes{
      {"FP", "Przelew 14 dni"}, {"TK", "Kurier"}, {"TW", polish("Transport własny")}};
  const CodeDescription describe = [](char type, const std::string& code) { return found(codes, type + code).value_or(""); };
  return {{{[](const std::string& number) { return found(invoices, number); }, describe}},
          [](int table, const std::string& number) {
            return found(table == kContractsTable ? contracts : proForma, number);
          },
          describe};
}

TEST(InvoiceDetails, FromTheInvoiceOrTheOrderOrTheProForma) {
  const std::string own = polish("Transport własny");
  const struct {
    const char *invoice, *workOrder, *proForma;
    std::string payment, transport, receivedBy;
  } cases[] = {
      {"FV/1", "Z/1", "", "Przelew 14 dni", "Kurier", "Jan Nowak"},
      {"FV/2", "", "", "X", "", ""},    // a code the table does not name is shown as it is
      {"FV/9", "Z/1", "", "", "", ""},  // an invoice number that is not found
      {"", "Z/1", "PF/1", "", own, ""},
      {"", "Z/9", "PF/1", "", "Kurier", ""},  // no such order: the pro-forma
      {"", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    DocumentHeader header;
    header.invoice = c.invoice;
    header.workOrder = c.workOrder;
    header.proForma = c.proForma;
    const InvoiceDetails details = invoiceDetails(header, invoicingData());
    EXPECT_EQ(details.payment, c.payment) << c.invoice << c.workOrder;
    EXPECT_EQ(details.transport, c.transport) << c.invoice << c.workOrder;
    EXPECT_EQ(details.receivedBy, c.receivedBy) << c.invoice << c.workOrder;
  }
  DocumentHeader header;
  header.invoice = "FV/1";
  EXPECT_EQ(invoiceDetailsText(header, invoiceDetails(header, invoicingData())),
            polish("Faktura: FV/1;Forma płatności: Przelew 14 dni;  Odbiór: Kurier; Droga: Jan Nowak"));
}

TEST(InvoiceDetails, TheFirstCompanyHoldingTheInvoiceNamesItsCodes) {
  // The current company holds FV/1; another one FV/1 and FV/7 with codes
  // of its own, a third FV/7 too.
  SaleTermsLookups lookups = invoicingData();
  static const std::map<std::string, InvoiceSaleTerms> otherInvoices{{"FV/1", {"FV/1", "G", "", "Anna"}},
                                                                     {"FV/7", {"FV/7", "P", "K", "Ewa"}}};
  static const std::map<std::string, std::string> otherCodes{{"FP", "Przelew 30 dni"}, {"FG", polish("Gotówka")}};
  lookups.companies.push_back({[](const std::string& number) { return found(otherInvoices, number); },
                               [](char type, const std::string& code) { return found(otherCodes, type + code).value_or(""); }});
  lookups.companies.push_back({[](const std::string& number) { return found(otherInvoices, number); },
                               [](char, const std::string&) { return std::string("trzecia"); }});
  const struct {
    const char* invoice;
    std::string payment, transport, receivedBy;
  } cases[] = {
      {"FV/1", "Przelew 14 dni", "Kurier", "Jan Nowak"},  // the current company's first
      {"FV/7", "Przelew 30 dni", "K", "Ewa"},             // the other's, with the other's codes
      {"FV/9", "", "", ""},
  };
  for (const auto& c : cases) {
    DocumentHeader header;
    header.invoice = c.invoice;
    const InvoiceDetails details = invoiceDetails(header, lookups);
    EXPECT_EQ(details.payment, c.payment) << c.invoice;
    EXPECT_EQ(details.transport, c.transport) << c.invoice;
    EXPECT_EQ(details.receivedBy, c.receivedBy) << c.invoice;
  }
}

}  // namespace
}  // namespace gm::documents
