/*
 * Builds the component sheet of one document and prints it through a form. The header is read
 * first, then the matching issue documents are scanned and their positions turned into components,
 * and these become finished text lines. The form print then asks for those lines one at a time by
 * counter, so the whole list exists before printing starts.
 */
#include "warehouse/documents/printing/production_sheet.h"

#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "library/output/forms/form_print.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/printing/document_job.h"
#include "warehouse/documents/printing/document_values.h"
#include "warehouse/documents/printing/item_list_text.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using namespace item_list;

// The RW documents of the PW's warehouse with its work order, and their
// positions.
std::vector<ProductionComponent> componentsOf(const DocumentHeader& pw, table::Table& headers, table::Table& positions) {
  std::vector<ProductionComponent> components;
  const std::string workOrder = trimmed(pw.workOrder);
  // Without this return, a blank work order would equal the blank one of every unassigned RW and
  // draw in their positions.
  if (workOrder.empty()) return components;
  std::vector<DocumentKey> issues;
  {
    // The scan below changes the order and the current record of the headers, so it runs in a
    // block of its own under this guard. Only keys are gathered here; the positions are read once
    // the block has ended.
    const TablePlace place(headers);
    const std::string prefix = kindKey(pw.key.unit, pw.key.warehouse, "RW", "-");
    headers.setOrder(kDocumentKeyOrder);
    // In key order the documents sharing the prefix stand together, so the walk starts at the
    // first of them and stops at the first key that begins otherwise.
    if (headers.seek(xbase::Value(prefix), false, false))
      for (; headers.valid() && headers.keyValue().strOr("").starts_with(prefix); headers.next())
        if (!headers.deleted()) {
          const DocumentHeader issue = currentRecord<DocumentHeader>(headers);
          if (trimmed(issue.workOrder) == workOrder) issues.push_back(issue.key);
        }
  }
  cards::CardStore store(false);
  for (const DocumentKey& key : issues)
    for (const StoredPosition& stored : documentPositions(positions, key)) {
      const DocumentPosition& p = stored.position;
      const auto product = store.findProduct(p.index);
      // A component whose product card is not found keeps its line and quantity, with an empty
      // name.
      components.push_back({p.position, trimmed(p.index), product ? trimmed(product->record.name) : std::string(), p.quantity});
    }
  return components;
}

}  // namespace

// The heading's blanks match the columns of the rows. With an index width of 20, a row has the
// index at offset 5, the name at 26 and the quantity at 67; the heading reaches 67 as 11 + 15 + 5
// + 36. Changing a width in one place means changing it in the other.
std::vector<std::string> productionSheetLines(const ProductionSheetLayout& l, const std::vector<ProductionComponent>& components) {
  std::vector<std::string> lines = {"  Lp Indeks" + blanks(l.indexWidth - 5) + "Nazwa" + blanks(36) +
                                    right(polish("Ilość"), l.quantityWidth)};
  double total = 0;
  for (const ProductionComponent& c : components) {
    lines.push_back(pad(c.position, 4) + " " + pad(c.index, l.indexWidth) + " " + pad(c.name, 40) + " " +
                    formatted(c.quantity, l.quantityPicture));
    total += c.quantity;
  }
  lines.push_back(blanks(41 + l.indexWidth) + std::string(static_cast<std::size_t>(std::max(l.quantityWidth + 6, 0)), '-'));
  lines.push_back("Razem:" + right(catalogue::trimmed(formatted(total, l.quantityPicture)), l.quantityWidth + l.indexWidth + 47));
  return lines;
}

bool printProductionSheet(table::Table& headers, table::Table& positions) {
  const DocumentHeader header = currentRecord<DocumentHeader>(headers);
  if (documentKind(header) != "PW") return false;
  const xbase::Routine routine("DRUK_PW");
  declareDocumentValues(header);
  ProductionSheetLayout layout;
  layout.indexWidth = static_cast<int>(numberValue("DL_S", 20));
  layout.quantityWidth = static_cast<int>(numberValue("DL_I", 13));
  layout.quantityPicture = textValue("MEMIL1");
  const std::vector<std::string> lines = productionSheetLines(layout, componentsOf(header, headers, positions));
  output::forms::FormCallbacks callbacks;
  callbacks.itemList = [&lines](int, int, int counter, int) {
    // Counters start at 1, so counter 1 takes the first line. A counter of 0 wraps to a huge
    // unsigned value and gets the blank line, like one past the end.
    const std::size_t line = static_cast<std::size_t>(counter - 1);
    return line < lines.size() ? lines[line] : std::string(80, ' ');
  };
  const std::string name = kindSymbol("PW") + trimmed(header.key.number);
  const std::string previous = output::forms::setFormDocumentName(name);
  const auto outcome = output::forms::printForm({documentFormsFolder(), "PTform", true, name, callbacks});
  // The former document name is put back whether or not the form printed.
  output::forms::setFormDocumentName(previous);
  return outcome == output::forms::FormOutcome::Printed;
}

}  // namespace gm::documents
