#include "warehouse/documents/invoice_details.h"

#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// The fields of the contract and pro-forma headers and of the invoicing
// code table the look-up reads.
struct ContractTransport {
  std::string number, transport;  // UMOWA, KOD_TRAN
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) { f("UMOWA", r.number); f("KOD_TRAN", r.transport); }
};
struct InvoicingCode {
  std::string type, code, description;  // TYP, KOD, OPIS
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) { f("TYP", r.type); f("KOD", r.code); f("OPIS", r.description); }
};

constexpr int kInvoicesTable = 36, kInvoicingCodesTable = 213;

// The first record of the table whose first order's key begins with `key`;
// a table that is not there is passed over without a message.
template <class Record>
std::optional<Record> lookUp(int table, const std::string& key) {
  if (trimmed(key).empty()) return std::nullopt;
  catalogue::TableUse use(table, "E");
  if (!use) return std::nullopt;
  catalogue::TableRecords<Record> rows(*use);
  const auto found = rows.seek(1, key);
  if (!found) return std::nullopt;
  return found->record;
}

// The description of a code, or the code when the table does not name it.
std::string codeName(const SaleTermsLookups& lookups, char type, const std::string& code) {
  if (trimmed(code).empty()) return {};
  const std::string description = trimmed(lookups.codeDescription(type, code));
  return description.empty() ? trimmed(code) : description;
}

std::string contractTransport(const SaleTermsLookups& lookups, int table, const std::string& number) {
  if (trimmed(number).empty()) return {};
  const std::optional<std::string> code = lookups.contractTransport(table, number);
  return code ? codeName(lookups, 'T', *code) : std::string();
}

bool showHighlighted() {
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers == nullptr || headers->eof() || numberValue("IL_REK") <= 0) return false;
  const DocumentHeader header = currentRecord<DocumentHeader>(*headers);
  if (kindFromCode(trimmed(header.key.kind)) != DocumentKind::WZ) return false;
  catalogue::ask(invoiceDetailsText(header, invoiceDetails(header)), {});
  return true;
}

}  // namespace

SaleTermsLookups tableLookups() {
  return {[](const std::string& number) { return lookUp<InvoiceSaleTerms>(kInvoicesTable, number); },
          [](int table, const std::string& number) -> std::optional<std::string> {
            const std::optional<ContractTransport> found = lookUp<ContractTransport>(table, number);
            if (!found) return std::nullopt;
            return found->transport;
          },
          [](char type, const std::string& code) {
            const std::optional<InvoicingCode> entry =
                lookUp<InvoicingCode>(kInvoicingCodesTable, std::string(1, type) + code);
            return entry ? entry->description : std::string();
          }};
}

InvoiceDetails invoiceDetails(const DocumentHeader& header, const SaleTermsLookups& lookups) {
  InvoiceDetails details;
  if (!trimmed(header.invoice).empty()) {
    if (const auto invoice = lookups.invoice(header.invoice)) {
      details.payment = codeName(lookups, 'F', invoice->paymentForm);
      details.transport = codeName(lookups, 'T', invoice->transport);
      details.receivedBy = trimmed(invoice->receivedBy);
    }
    return details;
  }
  details.transport = contractTransport(lookups, kContractsTable, header.workOrder);
  if (details.transport.empty()) details.transport = contractTransport(lookups, kProFormaTable, header.proForma);
  return details;
}

std::string invoiceDetailsText(const DocumentHeader& header, const InvoiceDetails& details) {
  return "Faktura: " + trimmed(header.invoice) + polish(";Forma płatności: ") + details.payment +
         polish(";  Odbiór: ") + details.transport + "; Droga: " + details.receivedBy;
}

void registerInvoiceDetails(xbase::FunctionTable& table) {
  table.add("WZDANEFA", [](xbase::Args&) { return Value(showHighlighted()); }, xbase::Reach::Program);
  table.add("WZTORVE", [](xbase::Args&) {
    table::Table* headers = headerTable(SetSide::Browsed);
    if (headers == nullptr || headers->eof()) return Value();
    const InvoiceDetails details = invoiceDetails(currentRecord<DocumentHeader>(*headers));
    return Value::makeArray({Value(details.payment), Value(details.transport), Value(details.receivedBy)});
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
