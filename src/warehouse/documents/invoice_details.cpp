/*
 * Builds the payment form, transport and receiver for a document header, reading through a set of
 * look-up functions instead of touching the tables directly. tableLookups() binds those functions
 * to real tables: the current data set's first, then the other companies', whose directories are
 * worked out up front but whose tables are opened only for the moment of a look-up.
 * invoiceDetails() then walks the companies or, without an invoice number, the contract and
 * pro-forma tables. Results are copied out as plain records or strings, so nothing returned
 * depends on a table that is still open.
 */
#include "warehouse/documents/invoice_details.h"

#include <optional>
#include <set>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/data_set.h"
#include "library/session/data_set_choice.h"
#include "platform/codepage/pl852.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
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
  // Self is deduced, so one list of field names serves both const and writable records.
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) { f("UMOWA", r.number); f("KOD_TRAN", r.transport); }
};
struct InvoicingCode {
  std::string type, code, description;  // TYP, KOD, OPIS
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) { f("TYP", r.type); f("KOD", r.code); f("OPIS", r.description); }
};

constexpr int kInvoicesTable = 36, kInvoicingCodesTable = 213;

// The first record of the table whose first order's key begins with `key`.
template <class Record>
std::optional<Record> firstWithKey(table::Table& t, const std::string& key) {
  // The seek goes by the beginning of the key, so a blank key could match a record that has
  // nothing to do with the document.
  if (trimmed(key).empty()) return std::nullopt;
  catalogue::TableRecords<Record> rows(t);
  const auto found = rows.seek(1, key);
  if (!found) return std::nullopt;
  return found->record;
}

// The same in the current data set's table; a table that is not there is
// passed over without a message.
template <class Record>
std::optional<Record> lookUp(int table, const std::string& key) {
  // Tested again here, before the table is opened, so that a blank number costs no file access.
  if (trimmed(key).empty()) return std::nullopt;
  catalogue::TableUse use(table, "E");
  if (!use) return std::nullopt;
  return firstWithKey<Record>(*use, key);
}

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// A catalogue table of another company's directory, opened for a look-up
// in a free work area without messages and closed again; the caller's
// area stays current.
class CompanyTable {
 public:
  // The work-area state is saved before anything is opened. Each early return leaves open_ false,
  // so get() gives null and the destructor closes nothing.
  CompanyTable(int number, const std::string& directory) : kept_(areas()) {
    std::optional<catalogue::TableDescriptor> descriptor = catalogue::findTable(number);
    area_ = areas().firstFree();
    if (!descriptor || directory.empty() || area_ <= 0) return;
    // The descriptor is a local copy renumbered to the free area, so the table opens there and not
    // in the area its catalogue number stands for. The alias carries the area number too: area 7
    // gives FIRMA7, which keeps it distinct from a table opened the same way in another area.
    descriptor->number = area_;
    catalogue::PrepareOptions options;
    options.alias = "FIRMA" + std::to_string(area_);
    options.path = directory;
    // Set only when the open succeeded and the area really holds a table; get() and the destructor
    // both rely on this flag.
    open_ = catalogue::dbfOpen(catalogue::prepare(std::move(*descriptor), options), "ES") &&
            areas().table(area_) != nullptr;
  }
  ~CompanyTable() {
    if (open_) areas().close(area_);
  }
  // The destructor closes the area, so a copy would close it a second time, perhaps after another
  // table had taken it.
  CompanyTable(const CompanyTable&) = delete;
  CompanyTable& operator=(const CompanyTable&) = delete;

  table::Table* get() const { return open_ ? areas().table(area_) : nullptr; }

 private:
  // Members are destroyed after the destructor's body has run, so the company's area is closed
  // first and the caller's state is dealt with afterwards.
  table::SavedAreaState kept_;
  int area_ = 0;
  bool open_ = false;
};

// The record is returned by value: it is copied out before `company` goes out of scope and closes
// the table it was read from.
template <class Record>
std::optional<Record> lookUpIn(int table, const std::string& directory, const std::string& key) {
  if (trimmed(key).empty()) return std::nullopt;
  const CompanyTable company(table, directory);
  table::Table* t = company.get();
  return t != nullptr ? firstWithKey<Record>(*t, key) : std::nullopt;
}

// A missing entry and an entry with an empty description look the same to the caller; codeName()
// falls back to the code itself for both.
std::string describedCode(const std::optional<InvoicingCode>& entry) { return entry ? entry->description : ""; }

// The directory of the class the catalogue table lives in, in the data set.
std::string directoryOfTable(const session::DataSetRecord& set, int table) {
  // Empty when the catalogue does not know the table or gives it no class; otherCompanies() leaves
  // out a data set with such a gap.
  const std::optional<catalogue::TableDescriptor> descriptor = catalogue::findTable(table);
  if (!descriptor || !descriptor->dataClass) return {};
  return set.directoryOf(*descriptor->dataClass);
}

// The invoicing of the other companies the user may choose, each once.
std::vector<CompanyInvoicing> otherCompanies() {
  // Starts with the current data set's own invoice directory, which tableLookups() already covers.
  // Directories are compared in upper case, so spellings differing only in case count as one
  // company.
  std::set<std::string> seen{codepage::upper(directoryOfTable(session::DataSetState::current().record(), kInvoicesTable))};
  std::vector<CompanyInvoicing> companies;
  for (const session::DataSetRecord& set : session::choosableDataSets()) {
    const std::string invoices = directoryOfTable(set, kInvoicesTable);
    const std::string codes = directoryOfTable(set, kInvoicingCodesTable);
    // The insert comes last on purpose: a data set without a code directory is passed over before
    // its invoice directory is marked as seen, so a later data set sharing that directory can
    // still be used.
    if (invoices.empty() || codes.empty() || !seen.insert(codepage::upper(invoices)).second) continue;
    // The directories are captured by value because these functions outlive the loop. Nothing is
    // opened here; each call opens its table and closes it again.
    companies.push_back(
        {[invoices](const std::string& number) { return lookUpIn<InvoiceSaleTerms>(kInvoicesTable, invoices, number); },
         [codes](char type, const std::string& code) {
           // The key is the type letter followed by the code: type 'F' with code "02" seeks "F02".
           return describedCode(lookUpIn<InvoicingCode>(kInvoicingCodesTable, codes, std::string(1, type) + code));
         }});
  }
  return companies;
}

// The description of a code, or the code when the table does not name it.
std::string codeName(const CodeDescription& describe, char type, const std::string& code) {
  if (trimmed(code).empty()) return {};
  const std::string description = trimmed(describe(type, code));
  return description.empty() ? trimmed(code) : description;
}

// Gives an empty text for a blank number, for a number not found and for a record without a
// transport code, which lets invoiceDetails() go on to its next source in all three cases.
std::string contractTransport(const SaleTermsLookups& lookups, int table, const std::string& number) {
  if (trimmed(number).empty()) return {};
  const std::optional<std::string> code = lookups.contractTransport(table, number);
  return code ? codeName(lookups.codeDescription, 'T', *code) : std::string();
}

// Returns false without showing anything when the register is empty, no record is highlighted or
// the document is not a WZ.
bool showHighlighted() {
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers == nullptr || headers->eof() || numberValue("IL_REK") <= 0) return false;
  const DocumentHeader header = currentRecord<DocumentHeader>(*headers);
  if (kindFromCode(trimmed(header.key.kind)) != DocumentKind::WZ) return false;
  catalogue::ask(invoiceDetailsText(header, invoiceDetails(header)), {});
  return true;
}

}  // namespace

// The current data set's company goes in first and the others are appended, because
// invoiceDetails() stops at the first company that holds the invoice.
SaleTermsLookups tableLookups() {
  const CodeDescription codes = [](char type, const std::string& code) {
    return describedCode(lookUp<InvoicingCode>(kInvoicingCodesTable, std::string(1, type) + code));
  };
  SaleTermsLookups lookups{
      {{[](const std::string& number) { return lookUp<InvoiceSaleTerms>(kInvoicesTable, number); }, codes}},
      [](int table, const std::string& number) -> std::optional<std::string> {
        const std::optional<ContractTransport> found = lookUp<ContractTransport>(table, number);
        // No record gives nullopt, while a record with a blank code gives an empty string;
        // contractTransport() turns both into an empty text.
        if (!found) return std::nullopt;
        return found->transport;
      },
      codes};
  for (CompanyInvoicing& company : otherCompanies()) lookups.companies.push_back(std::move(company));
  return lookups;
}

InvoiceDetails invoiceDetails(const DocumentHeader& header, const SaleTermsLookups& lookups) {
  InvoiceDetails details;
  // An invoice number settles the source: if no company holds the invoice, the details stay empty
  // and the work order and pro-forma are not consulted.
  if (!trimmed(header.invoice).empty()) {
    for (const CompanyInvoicing& company : lookups.companies) {
      const std::optional<InvoiceSaleTerms> invoice = company.invoice(header.invoice);
      if (!invoice) continue;
      // The codes are named by the table of the company that holds the invoice, as another company
      // may give the same code a different meaning.
      details.payment = codeName(company.codeDescription, 'F', invoice->paymentForm);
      details.transport = codeName(company.codeDescription, 'T', invoice->transport);
      details.receivedBy = trimmed(invoice->receivedBy);
      break;
    }
    return details;
  }
  details.transport = contractTransport(lookups, kContractsTable, header.workOrder);
  // Reached also when the contract exists but carries no transport code, not only when it is
  // missing.
  if (details.transport.empty()) details.transport = contractTransport(lookups, kProFormaTable, header.proForma);
  return details;
}

// The labels are written even when a detail is empty, so an invoice that was not found still shows
// its number followed by blank entries.
std::string invoiceDetailsText(const DocumentHeader& header, const InvoiceDetails& details) {
  return "Faktura: " + trimmed(header.invoice) + polish(";Forma płatności: ") + details.payment +
         polish(";  Odbiór: ") + details.transport + "; Droga: " + details.receivedBy;
}

// Both functions use the default look-ups, which are built anew at each call and so follow the
// data set current at that moment. WZTORVE does not check the document kind as WZDANEFA does; it
// gives an empty value when there is no record, otherwise an array in the fixed order payment,
// transport, receiver.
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
