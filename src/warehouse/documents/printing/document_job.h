// One document printed onto a form of its kind, as the print dialogs and
// the range print share it: the form chosen among the files "{" + kind
// ("W1" for WZ) + "*.dbf" of the forms folder (class ZR_FMG) - none
// "Brak formularzy", several a list "FORMULARZE " -, the document laid out
// from its header, positions, product cards and the session's widths,
// pictures and price columns, its copies printed (document_form.h) and its
// header marked printed (DRUK, DRUKIL; a header that cannot be locked is
// printed unmarked); an item list that went to the attachment asks
// "Specyfikacja dokumentu w załączniku." / "   Czy wydrukować załącznik ?"
// and prints it. An MM needs the rate codes for the net prices of the
// product cards: without them "Nie można otworzyć zbioru KODYPR; aby
// obliczyć cenę netto z Kartoteki Produktów" and nothing is printed.
//
// Needs the data set's tables and the output path's current printer; one
// thread.
#pragma once

#include <optional>
#include <string>

#include "library/output/forms/form_print.h"
#include "library/output/printer_list.h"
#include "platform/table/table.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/printing/attachment.h"
#include "warehouse/documents/printing/document_form.h"
#include "warehouse/documents/printing/document_values.h"

namespace gm::documents {

// The register's browsed tables; documentOrRefused says "Brak dokumentu do
// emisji" when there is no current document.
struct RegisterTables {
  RegisterTables();
  table::Table* headers;
  table::Table* positions;
  bool documentOrRefused() const;
};

using output::DefaultPrinterBack;

std::string documentKind(const DocumentHeader& header);
// The forms folder (directory class ZR_FMG).
std::string documentFormsFolder();
// The user's two letters of an internal kind code (KONWER_DK).
std::string kindSymbol(const std::string& kind);

// The form's name (without "{"); none after the message or Esc.
std::optional<std::string> chooseDocumentForm(const std::string& kind);
// The width of the kind's attachment form "{" + kind + "form.dbf"
// ("{w1form.dbf" for WZ); none after "Brak zbioru " + name + ". Emisja nie
// jest możliwa.".
std::optional<int> attachmentWidth(const std::string& kind);

DocumentForm documentFormOf(const DocumentHeader& header, table::Table& positions, int formWidth);
AttachmentText attachmentOf(const DocumentHeader& header, const DocumentForm& document);

struct DocumentJob {
  std::string form;
  output::forms::FormMode mode = output::forms::FormMode::Full;
  std::optional<Margin> margin;
  int copies = 1;
  DeliveryAddress delivery = DeliveryAddress::Applied;
};

// Prints the current header of `headers` with its positions.
void printDocumentJob(table::Table& headers, table::Table& positions, const DocumentJob& job);

}  // namespace gm::documents
