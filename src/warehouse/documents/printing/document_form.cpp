/*
 * Prints a document copy by copy through the form printer, which takes the document's values from
 * private variables and calls back for each item list line. The totals, header lines and body
 * lines are worked out once and shared by the copies, while the line feed starts afresh with each
 * copy. The variables have to be declared before the first copy, because the loop and the
 * callbacks overwrite some of them in place. The run stops at the first copy that is not printed.
 */
#include "warehouse/documents/printing/document_form.h"

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/documents/printing/item_list_feed.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

}  // namespace

ItemListTotals documentTotals(const DocumentForm& document) {
  return totalsOf(document.positions, document.layout.kind == "PC");
}

std::string amountWordsLine(const DocumentForm& document, double total) {
  if (!document.layout.column1 && !document.layout.column2) return {};
  // The year 1995 itself already counts as the new currency: 31 December 1994 gives "ZLS" and 1
  // January 1995 gives "ZLN".
  const std::string currency = document.date.year() < 1995 ? "ZLS" : "ZLN";
  const Value line = xbase::functions().call("FORM_SLOWNIE", xbase::ValueList{Value::number(total, 17, 2), Value(currency)});
  return std::string(line.strOr(""));
}

DocumentFormResult printDocumentForm(const std::string& folder, const std::string& formName, const DocumentForm& document,
                                     int copies, output::forms::FormMode mode) {
  const ItemListTotals totals = documentTotals(document);
  const double total = payableTotal(document.layout, totals);
  ItemListFeed::Texts texts;
  texts.header = headerLines(document.layout);
  // Runs parallel to the body lines and holds the index of the position a line belongs to, or
  // nothing. The item list callback uses it to get from a line to its barcode.
  std::vector<std::optional<std::size_t>> owners;
  texts.body = bodyLines(document.layout, document.positions, amountWordsLine(document, total), &owners);
  texts.formWidth = document.layout.formWidth;
  texts.attachmentNotice = "SPECYFIKACJA DOKUMENTU " + document.kindSymbol + " nr " + document.number + polish(" W ZAŁĄCZNIKU");
  texts.totalLine = polish("Razem wartość dokumentu: ") +
                    xbase::transform(Value::number(total, 17, 2), document.totalPicture).value_or(std::string());

  xbase::Routine routine("DRUK_DOK");
  xbase::MemvarStore& vars = xbase::context().memvars;
  vars.declarePrivate("RAZE", Value::number(totals.value1, 17, 2));
  vars.declarePrivate("RAZE1", Value::number(totals.value2, 17, 2));
  vars.declarePrivate("F_LP", Value::number(static_cast<double>(document.positions.size()), 6, 0));
  // The extra "9" gives the picture one more digit than the value column has: "999.99" becomes
  // "9999.99".
  vars.declarePrivate("PICTWAR2", Value("9" + document.layout.valuePicture));
  vars.declarePrivate("NRKOPII", Value::number(0, 3, 0));
  vars.declarePrivate("NWAGA", Value::number(totals.weight, 17, 3));
  vars.declarePrivate("NKUBATURA", Value::number(totals.volume, 17, 3));
  const Margin margin = document.layout.margin.value_or(Margin{});
  vars.declarePrivate("MARZ_P", Value::number(margin.percent, 5, 2));
  // Without a margin the variable is still declared, with amount 0, so a form expression that
  // reads it finds a value.
  vars.declarePrivate("MARZ_Z", Value::number(document.layout.margin ? marginAmount(margin, totals.value1) : 0, 17, 2));
  vars.declarePrivate("S_KODPASKOWY", Value(std::string()));

  DocumentFormResult result;
  for (int copy = 1; copy <= copies; ++copy) {
    *vars.find("NRKOPII") = Value::number(copy, 3, 0);
    const std::string previousName = output::forms::setFormDocumentName(document.kindSymbol + document.number);
    std::optional<ItemListFeed> feed;
    output::forms::FormCallbacks callbacks;
    callbacks.beforePrint = [mode](output::forms::FormMode& chosen) { chosen = mode; };
    callbacks.itemList = [&](int, int, int counter, int fieldsOnForm) {
      // The feed is built at the first item list call, since the number of fields on the form is
      // known only then. It lives for one copy, so the next copy begins again at the first line.
      if (!feed) feed.emplace(texts, fieldsOnForm);
      std::string text = feed->text(counter);
      // Asked after text(), because it refers to the line just given. A line with no owner leaves
      // the previous barcode in place.
      if (const auto line = feed->bodyLine(); line && *line < owners.size() && owners[*line])
        *vars.find("S_KODPASKOWY") = Value(document.positions[*owners[*line]].barcode);
      return text;
    };
    result.outcome = output::forms::printForm({folder, formName, true, document.kindSymbol + document.number, callbacks});
    // The name is put back before the outcome is tested, so a copy that fails restores it too.
    output::forms::setFormDocumentName(previousName);
    if (result.outcome != output::forms::FormOutcome::Printed) break;
    ++result.copiesPrinted;
    result.inAttachment = feed && feed->inAttachment();
  }
  return result;
}

}  // namespace gm::documents
