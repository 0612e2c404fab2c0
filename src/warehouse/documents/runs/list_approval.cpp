/*
 * Lets the user pick working documents from a list and approves the chosen ones together.
 * approveList() drives it: readHeaders() copies the headers out of the tables, listLine() turns
 * them into rows, and the rows picked lead back to document keys for approveDocumentList(). Its
 * failures come back as a list, which failureLines() lays out under a heading. Rows and headers
 * are matched by position alone, so both must keep the same order.
 */
#include "warehouse/documents/runs/list_approval.h"

#include <algorithm>
#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/multiple_choice.h"
#include "platform/console/console.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/runs/warehouse_approval.h"
#include "warehouse/documents/screen_approval_port.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

constexpr int kByKey = 1;
constexpr std::size_t kContractorShown = 15, kRemarksShown = 25;
// Over the rows, which follow two columns of marks.
constexpr std::string_view kColumnLine = " Mag. Dokument      MagP Klient          Data     Uwagi*";

struct Listed {
  std::vector<DocumentHeader> headers;
  std::size_t total = 0;  // headers of the user's warehouses, listed or not
  bool anyPosition = false;
};

// The working headers of the user's warehouses in key order, the first
// 2000 of them (with `invoicesOnly` those with an invoice number).
Listed readHeaders(bool invoicesOnly) {
  Listed listed;
  const SetTables tables = tablesOf(DocumentSet::Working);
  catalogue::TableUse headers(tables.headers, ""), positions(tables.positions, "");
  if (!headers || !positions) return listed;
  // One position not marked as deleted is enough, whichever document it belongs to, so the scan
  // stops at the first.
  for (positions->first(); !positions->eof(); positions->skip(1))
    if (!positions->deleted()) {
      listed.anyPosition = true;
      break;
    }
  catalogue::TableRecords<DocumentHeader> records(*headers);
  for (const auto& held : records.every(kByKey, "")) {
    if (held.record.key.number.find_first_not_of(' ') == std::string::npos) continue;
    if (!userMayUseWarehouse(held.record.key.unit + held.record.key.warehouse, false)) continue;
    // Counted before the invoice filter and the limit, so that the caller can tell when there are
    // more documents than the list takes: with 2500 headers total is 2500 while headers stops at
    // 2000.
    ++listed.total;
    if (invoicesOnly && catalogue::trimmed(held.record.invoice).empty()) continue;
    if (listed.headers.size() < kListedDocumentsLimit) listed.headers.push_back(held.record);
  }
  return listed;
}

// The check box " tylko dokumenty z nr faktury"; none after Esc.
std::optional<bool> askInvoicesOnly(console::Console& console) {
  // The check box is bound to this value, which therefore has to live until the dialog has ended;
  // it starts unticked.
  Value invoicesOnly(false);
  const std::unique_ptr<screen::FormField> box = screen::makeCheckBox(console::bindTo(invoicesOnly), 0, 0);
  box->description = polish(" tylko dokumenty z nr faktury");
  if (screen::formDialog(console, "", {box.get()}, {}) == 0) return std::nullopt;
  return invoicesOnly.logicalOr(false);
}

}  // namespace

// The fields stand in the order of kColumnLine, and the padding keeps the columns below their
// headings. A change of width or order here needs the same change there.
std::string listLine(const DocumentHeader& h) {
  const DocumentKey& k = h.key;
  return k.warehouse + " " + k.kind + k.sign + " " + k.number + " " + catalogue::padded(k.counterWarehouse, 3) +
         " " + catalogue::padded(h.contractor, kContractorShown) + " " + xbase::formatDate(h.date, "dd.mm.yy") + " " +
         catalogue::padded(h.remarks, kRemarksShown);
}

// The first line is the heading and the failures follow from index 1; approveList() relies on that
// split.
std::vector<std::string> failureLines(const std::vector<ListFailure>& failures) {
  std::vector<std::string> lines{polish("-Mag Dokument       Poz. Rodzaj błędu")};
  for (const ListFailure& f : failures)
    lines.push_back(f.key.warehouse + " " + f.key.kind + f.key.sign + " " + f.key.number + " " + f.position + " " +
                    catalogue::trimmed(f.text) + ".");
  // The heading takes part in the measuring, so it is never longer than the width it is padded to.
  // With a longest line of 50 it is filled to 50 and the closing dash becomes character 51.
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  lines.front() = catalogue::padded(lines.front(), longest) + "-";
  return lines;
}

void approveList() {
  console::Console* console = console::currentConsole();
  if (!console) return;
  if (const auto refusal = openingBalanceRefusal()) {
    catalogue::ask(*refusal, {});
    return;
  }
  // This first reading serves the count alone. It runs without the invoice filter, as the user has
  // not been asked about it yet; the rows come from the second reading below.
  if (readHeaders(false).total > kListedDocumentsLimit)
    catalogue::ask(polish("Zbiór zawiera ponad 2000 dokumentów niezatwierdzonych; lista będzie zawierała tylko 2000 "
                          "dokumentów"),
                   {});
  const std::optional<bool> invoicesOnly = askInvoicesOnly(*console);
  // Esc in the check box ends the run, whereas leaving the box unticked goes on with all
  // documents.
  if (!invoicesOnly) return;
  const Listed listed = readHeaders(*invoicesOnly);
  // Headers alone do not suffice: with no position in the working set there is nothing to approve,
  // and the same message is shown as for an empty list.
  if (!listed.anyPosition || listed.headers.empty()) {
    catalogue::ask(polish("Brak dokumentów do zatwierdzenia"), {});
    return;
  }
  std::vector<screen::ChoiceEntry> entries;
  for (std::size_t i = 0; i < listed.headers.size(); ++i)
    entries.push_back({listLine(listed.headers[i]), Value(static_cast<double>(i + 1))});
  screen::DialogOptions options;
  options.header = polish(kColumnLine);
  options.headerAtItems = true;
  const std::optional<std::vector<std::size_t>> chosen =
      screen::chooseEntries(*console, polish("Lista dokumentów"), entries, "Wszystkie", options);
  // Esc and a confirmed list with nothing marked end alike, without a message.
  if (!chosen || chosen->empty()) return;
  std::vector<DocumentKey> keys;
  // The choice holds indexes from 0 into entries, and each entry was made from the header at the
  // same index. The values i + 1 given to the entries play no part here.
  for (const std::size_t i : *chosen) keys.push_back(listed.headers[i].key);
  ScreenApprovalPort port(*console);
  const std::vector<ListFailure> failures = approveDocumentList(port, keys);
  if (failures.empty()) {
    catalogue::ask(polish("Dokumenty zatwierdzone poprawnie"), {});
    return;
  }
  const std::vector<std::string> lines = failureLines(failures);
  std::vector<screen::DialogItem> items;
  for (std::size_t i = 1; i < lines.size(); ++i) items.push_back({lines[i], true, static_cast<int>(i)});
  screen::DialogOptions shown;
  shown.header = lines.front();
  screen::listDialog(*console, "", items, 1, shown);
}

}  // namespace gm::documents
