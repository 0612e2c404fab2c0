/*
 * Takes the register's current document to paper and records the result on its header. Header,
 * positions, price columns and session settings are gathered into one DocumentForm, which feeds
 * both the form and the attachment, so the two work from the same positions and layout. The form
 * is chosen beforehand and arrives in the job by name. The header is marked after the printing,
 * because the number of copies that came out is known only then, and the attachment is offered
 * last.
 */
#include "warehouse/documents/printing/document_job.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/forms/form_choice.h"
#include "library/output/forms/form_files.h"
#include "library/output/output_path.h"
#include "library/output/printer_list.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/record_change.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/documents/printing/document_positions.h"
#include "warehouse/documents/printing/document_values.h"

namespace gm::documents {
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

RegisterTables::RegisterTables() : headers(headerTable(SetSide::Browsed)), positions(positionTable(SetSide::Browsed)) {}

bool RegisterTables::documentOrRefused() const {
  // The order matters: the table pointers are tested before headers is dereferenced, as either may
  // be null. The positions table has to be open, but a document without positions is accepted.
  if (headers && positions && !headers->eof() && numberValue("IL_REK") > 0) return true;
  refuse(polish("Brak dokumentu do emisji"));
  return false;
}

std::string documentKind(const DocumentHeader& header) { return trimmed(header.key.kind); }

std::string documentFormsFolder() {
  return xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf("ZR_FMG");
}

std::string kindSymbol(const std::string& kind) {
  // When the conversion gives no string, the internal kind code itself serves as the symbol.
  return trimmed(xbase::functions().call("KONWER_DK", xbase::ValueList{Value(kind)}).strOr(kind));
}

DocumentForm documentFormOf(const DocumentHeader& header, table::Table& positions, int formWidth) {
  DocumentForm document;
  // The columns are fetched once and used twice, for the layout's two column switches and for the
  // prices of each position, so that a column shown and the price put in it follow the same code.
  const PriceColumns columns = documentPriceColumns(header);
  document.layout = itemListLayout(header, formWidth, positions);
  document.layout.column1 = columns.column1();
  document.layout.column2 = columns.column2();
  document.positions = itemListPositions(header, positions, columns);
  document.kindSymbol = kindSymbol(documentKind(header));
  document.number = trimmed(header.key.number);
  document.date = header.date;
  document.totalPicture = textValue("MEMWAR");
  return document;
}

AttachmentText attachmentOf(const DocumentHeader& header, const DocumentForm& document) {
  AttachmentText text;
  text.kindSymbol = document.kindSymbol;
  text.number = document.number;
  text.width = document.layout.formWidth;
  text.pageLength = output::OutputPath::current().printer().pageLength;
  text.header = headerLines(document.layout);
  // The body is built again here, including the amount in words, because printDocumentForm keeps
  // its own lines to itself. Layout and positions are the same, so the total is too.
  text.body = bodyLines(document.layout, document.positions,
                        amountWordsLine(document, payableTotal(document.layout, documentTotals(document))));
  if (documentKind(header) == "MM") {
    // The receiving side is a shop when the transfer's other unit is one.
    const char* receiving = trimmed(header.key.counterUnit) == "S" ? "Sklep" : "Magazyn";
    text.warehouseLines = {polish("Magazyn wydał:") + std::string(18, ' ') + receiving + polish(" przyjął:"),
                           catalogue::padded(warehouseName(header.key.warehouse), 30) +
                               catalogue::padded(warehouseName(header.key.counterWarehouse), 30)};
  } else {
    text.warehouseLines = {"Magazyn:" + trimmed(header.key.warehouse) + " " + warehouseName(header.key.warehouse)};
  }
  return text;
}

// The form of the document's kind chosen in the forms folder.
std::optional<std::string> chooseDocumentForm(const std::string& kind) {
  const std::string code = kind == "WZ" ? "W1" : kind;
  const std::vector<std::string> names = output::forms::formFileNames(documentFormsFolder(), "{" + code + "*.dbf");
  if (names.empty()) {
    catalogue::ask("Brak formularzy", {});
    return std::nullopt;
  }
  const std::optional<std::string> chosen = output::forms::chooseName(names, "FORMULARZE ");
  if (!chosen) return std::nullopt;
  // Drops the leading "{", so "{W1ABC" is returned as "W1ABC". printDocumentJob puts the brace and
  // the extension back when it looks for the file.
  return chosen->substr(1);
}

// The attachment form's width; none after the message.
std::optional<int> attachmentWidth(const std::string& kind) {
  const std::string name = kind == "WZ" ? "{w1form.dbf" : "{" + kind + "form.dbf";
  if (const auto width = output::forms::formWidth(catalogue::hostFile(documentFormsFolder(), name)))
    return static_cast<int>(*width);
  catalogue::ask(polish("Brak zbioru ") + name + polish(". Emisja nie jest możliwa."), {});
  return std::nullopt;
}

void printDocumentJob(table::Table& headers, table::Table& positions, const DocumentJob& job) {
  catalogue::showStatus(polish("Trwa emisja dokumentu"));
  const std::string folder = documentFormsFolder();
  // A form whose width cannot be read is laid out at 80 columns, whereas attachmentWidth refuses
  // in that case.
  const int width =
      static_cast<int>(output::forms::formWidth(catalogue::hostFile(folder, "{" + job.form + ".DBF")).value_or(80));
  const xbase::Routine routine("DRUK_DOK");
  // This copy is taken before printing and also serves the attachment, so it does not carry the
  // mark and the copy count written further down.
  const DocumentHeader header = currentRecord<DocumentHeader>(headers);
  // The TableUse is a temporary that ends with the condition, so this merely tests whether the
  // rate codes can be opened; the code that needs them opens them itself. The status line is
  // cleared here because the early return skips the later clearing.
  if (documentKind(header) == "MM" && !catalogue::TableUse(cards::kRateCodesTable, "E")) {
    catalogue::showStatus("");
    catalogue::ask(polish("Nie można otworzyć zbioru KODYPR; aby obliczyć cenę netto z Kartoteki Produktów"), {});
    return;
  }
  declareDocumentValues(header, job.delivery);
  DocumentForm document = documentFormOf(header, positions, width);
  // Set after documentFormOf, which takes no margin, and before printing, where MARZ_P, MARZ_Z and
  // the payable total are worked out from the layout. The attachment reads the same layout.
  document.layout.margin = job.margin;
  const DocumentFormResult result = printDocumentForm(folder, job.form, document, job.copies, job.mode);
  catalogue::showStatus("");
  // With no copy printed the test stops here: the header is neither locked nor changed, and no
  // message appears.
  const bool marked = result.copiesPrinted == 0 ||
                      changeRecord<DocumentHeader>(headers, headers.recno(), [&](DocumentHeader& h) {
                        h.printed = true;
                        // Adds to the earlier count: a header with 1 copy whose job printed 2 of 3
                        // ends at 3.
                        h.copies += result.copiesPrinted;
                      });
  if (!marked)
    catalogue::ask(polish("Dokument ") + trimmed(header.key.number) +
                       polish(" wydrukowano, ale nie zaznaczono jako wydrukowany;- dokument jest używany przez "
                              "innego użytkownika"),
                   {});
  // Asked once for the whole job, however many copies were printed. Answer 1 is "T"; with any
  // other answer the attachment is not printed.
  if (result.inAttachment &&
      catalogue::ask(polish("Specyfikacja dokumentu w załączniku.;   Czy wydrukować załącznik ?"), {"T", "N"}) == 1)
    printAttachment(attachmentOf(header, document));
}

}  // namespace gm::documents
