/*
 * Finds approved documents that match a range and writes the chosen ones to an exchange file. The
 * two steps are separate calls joined by document keys: exportCandidates gives keys with display
 * lines, and exportDocuments looks each key up again, since the tables are closed in between. For
 * each document found it joins the header with the invoice's marker, adds the positions with their
 * product card and tax rate, and passes the whole to the file writer. startExchangeFile has to run
 * before the first document, because the writer counts up from the zero it sets.
 */
#include "warehouse/documents/exchange_ini/exchange_export.h"

#include <cstdio>
#include <map>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/ini_section_file.h"
#include "platform/table/table.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/approval_settings.h"
#include "warehouse/documents/approval_tables.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::trimmed;

constexpr int kInvoicesTable = 36;

// The JPK markers (P4JPK) of the invoicing module's invoices, read while an
// export runs; none for an invoice that table does not hold, or when the
// installation has no such table.
class InvoiceMarkers {
 public:
  InvoiceMarkers() : invoices_(kInvoicesTable, "E") {}

  // The number is padded to the width of the FAKTURA field, as the index holds it, before the
  // search. Each obstacle, be it a missing table, a missing column, a blank number or an unknown
  // invoice, gives an empty marker and does not stop the export.
  std::string of(const std::string& invoice) {
    if (!invoices_ || trimmed(invoice).empty()) return {};
    table::Table& t = *invoices_;
    const int number = t.layout().find("FAKTURA"), marker = t.layout().find("P4JPK");
    if (number < 0 || marker < 0) return {};
    const cards::KeptPosition kept(t);
    t.setOrder(1);
    if (!t.seek(xbase::Value(cards::paddedTo(t, "FAKTURA", catalogue::rightTrimmed(invoice))), false, false)) return {};
    return trimmed(t.field(marker).strOr(""));
  }

 private:
  catalogue::TableUse invoices_;
};

// Empty parts of the range let everything through. Document numbers are compared as text, which
// follows their order when they have equal width: "0010" passes a start of "0009".
bool inRange(const DocumentHeader& h, const ExportRange& range) {
  if (!trimmed(range.warehouse).empty() && trimmed(h.key.warehouse) != trimmed(range.warehouse)) return false;
  if (!trimmed(range.kind).empty() && trimmed(h.key.kind) != trimmed(range.kind)) return false;
  if (!range.fromDate.empty() && h.date < range.fromDate) return false;
  return trimmed(range.fromNumber).empty() || trimmed(h.key.number) >= trimmed(range.fromNumber);
}

bool rangeEmpty(const ExportRange& range) {
  return trimmed(range.warehouse).empty() && trimmed(range.kind).empty() && trimmed(range.fromNumber).empty() &&
         range.fromDate.empty();
}

std::string keyLine(const DocumentKey& key) {
  return key.warehouse + " " + key.kind + key.sign + " " + key.number + " " + key.counterWarehouse;
}

}  // namespace

bool rangeTooWide(const ExportRange& range, std::size_t most) {
  catalogue::TableUse headers(tablesOf(DocumentSet::Approved).headers, "");
  // Counts the table's records without reading them, so it is a cheap test made before the list is
  // built. A table that cannot be opened gives false.
  return headers && rangeEmpty(range) && headers->recordCount() > most;
}

std::vector<ExportCandidate> exportCandidates(const ExportRange& range, std::size_t most) {
  std::vector<ExportCandidate> found;
  catalogue::TableUse headers(tablesOf(DocumentSet::Approved).headers, "");
  if (!headers) return found;
  const catalogue::RecordMap<DocumentHeader> map(headers->layout());
  // Only the warehouses the user may work in, each asked once.
  std::map<std::string, bool> admitted;
  // The answer is remembered under unit and warehouse together, since the same warehouse code may
  // occur in more than one unit.
  const auto mayUse = [&admitted](const DocumentKey& key) {
    const std::string code = key.unit + key.warehouse;
    auto known = admitted.find(code);
    if (known == admitted.end()) known = admitted.emplace(code, userMayUseWarehouse(code, false)).first;
    return known->second;
  };
  headers->setOrder(1);
  // The limit applies to the documents accepted, not to the records passed over, so a narrow range
  // may still walk the whole table.
  for (headers->first(); !headers->eof() && found.size() < most; headers->skip()) {
    if (headers->deleted()) continue;
    const DocumentHeader h = map.read(*headers);
    if (inRange(h, range) && mayUse(h.key)) found.push_back({h.key, keyLine(h.key) + " " + h.contractor});
  }
  return found;
}

bool exportDocuments(const std::string& path, const std::vector<DocumentKey>& documents, const ExportOptions& options,
                     const DateFormat& format, std::vector<std::string>& report,
                     const std::function<void(const std::string&)>& writing) {
  // Settings and tables are obtained before the file is opened, so a failure here comes before the
  // target is touched.
  const std::optional<ApprovalSettings> settings = approvalSettingsFromSession();
  if (!settings) return false;
  ApprovalTables tables(*settings);
  if (!tables.valid()) return false;
  session::IniSectionFile file(path, session::IniSectionFile::kEmptied);
  if (!file.isOpen()) return false;
  cards::RateCodes rates;
  InvoiceMarkers markers;
  startExchangeFile(file);
  int n = 0;
  for (const DocumentKey& key : documents) {
    const auto header = tables.findHeader(DocumentSet::Approved, key);
    // A document that is no longer among the approved ones is skipped without a report line.
    if (!header) continue;
    if (writing)
      writing(catalogue::polish("Przepisywanie dokumentu: nr:") + trimmed(key.number) + key.counterUnit +
              key.counterWarehouse + " mag:" + key.warehouse);
    ExchangedDocument content{exportedHeader(header->record, markers.of(header->record.invoice), format), {}};
    for (const auto& held : tables.positionsOf(DocumentSet::Approved, key)) {
      const auto product = tables.cards().findProduct(held.record.index);
      // A position without a product card is still written, with a null card and a rate of 0.
      const cards::ProductCard* card = product ? &product->record : nullptr;
      const double rate = card != nullptr ? rates.percent('V', card->vatCode).value_or(0) : 0;
      content.positions.push_back(exportedPosition(held.record, card, rate, options, format));
    }
    // The number advances only for documents written, which keeps the sections free of gaps: of
    // three keys with the second not found, the others become 1 and 2.
    writeExchangedDocument(file, ++n, content);
    char count[16];
    std::snprintf(count, sizeof count, "%5zu", content.positions.size());
    report.push_back(key.warehouse + "  " + key.kind + key.sign + " " + key.number + " " + key.counterWarehouse +
                     std::string(10, ' ') + count);
  }
  // Nothing more is read from the tables, so the locks need not last through the closing of the
  // file.
  tables.releaseLocks();
  // The result of closing is the result of the export, because the content counts as written only
  // then.
  return file.close();
}

}  // namespace gm::documents
