// A document printed onto its form: the values the form's expressions read
// (NRKOPII the copy, RAZE and RAZE1 the totals of the price columns, F_LP
// the number of positions, PICTWAR2, NWAGA and NKUBATURA the total weight
// and volume, MARZ_P and MARZ_Z the margin's percent and amount,
// S_KODPASKOWY the barcode of the position whose line was given last), and the
// item list fields fed line by line (item_list_feed.h) from the
// header and body lines of the document's positions. Each copy is one
// print of the form; the answer says whether the item list went to
// the attachment.
//
// The amount in words is FORM_SLOWNIE's, by name, in the currency "ZLS"
// for a document dated before 1995 and "ZLN" after.
//
// The session's thread, with the output path prepared (printer or print
// file) by the caller.
#pragma once

#include <string>
#include <vector>

#include "library/output/forms/form_print.h"
#include "platform/xbase/date.h"
#include "warehouse/documents/printing/item_list_lines.h"

namespace gm::documents {

struct DocumentForm {
  ItemListLayout layout;
  std::vector<ItemListPosition> positions;
  std::string kindSymbol;    // the user's two letters
  std::string number;        // trimmed
  xbase::Date date;
  std::string totalPicture;  // MEMWAR
};

struct DocumentFormResult {
  output::forms::FormOutcome outcome = output::forms::FormOutcome::NotPrinted;
  int copiesPrinted = 0;
  bool inAttachment = false;
};

// Prints the copies of the document onto the form `formName` of the folder.
DocumentFormResult printDocumentForm(const std::string& folder, const std::string& formName, const DocumentForm& document,
                                     int copies, output::forms::FormMode mode);

// The totals of the document's positions (a PC's values by its own rule).
ItemListTotals documentTotals(const DocumentForm& document);

// The words line of a total: empty without a price column.
std::string amountWordsLine(const DocumentForm& document, double total);

}  // namespace gm::documents
