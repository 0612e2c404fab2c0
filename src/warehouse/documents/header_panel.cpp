/*
 * Turns a header into text for two places: the side panel, drawn directly on the console, and the
 * list line, returned as a string for the caller to put. The panel is rebuilt for each header by
 * clearing it, drawing the labels of its kind and then writing the values beside them, so labels
 * and values must choose their rows by the same kinds. The address painters also work alone, for a
 * contractor or receiver code that is not yet in a record.
 */
#include "warehouse/documents/header_panel.h"

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/context.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using namespace panel;

constexpr std::size_t kPanelValueWidth = layout::kPanelWidth - (kValueCol - kLabelCol);
constexpr std::string_view kInvoiceValuePicture = "@E 999,999,999,999.99";

// These kinds show a contractor and, in the list, no sign. MM, IN, IW and PC fall outside and have
// branches of their own; no kind at all gives false.
bool basic(std::optional<DocumentKind> kind) {
  if (!kind) return false;
  switch (*kind) {
    case DocumentKind::PZ: case DocumentKind::ZW: case DocumentKind::PW:
    case DocumentKind::WZ: case DocumentKind::RW: case DocumentKind::WD: return true;
    default: return false;
  }
}

// Everything but a plus, a blank sign included, reads as an issue. The trailing blank gives both
// words eight characters.
std::string direction(std::string_view sign) { return polish(sign == "+" ? "Przychód" : "Rozchód "); }

void label(int row, std::string_view text) { put(row, kLabelCol, polish(text)); }

// The width runs from the column to the left edge of the list box, so a long value cannot spill
// into the list.
void value(int row, std::string_view text, int col = kValueCol) {
  put(row, col, fit(text, static_cast<std::size_t>(layout::kListBoxLeft - col)));
}

// The contractor block: code, two name lines, town and street.
void paintContractor(const DocumentHeader& h) {
  value(kContractorRow, trimmed(h.contractor));
  paintContractorAddress(h.contractor);
}

void paintReceiver(const DocumentHeader& h) {
  value(kReceiverRow, trimmed(h.receiver));
  paintReceiverAddress(h.receiver);
}

// An MM has no address lines, so the rows under its contractor take the work order and the other
// document's number. The labels are put here because drawHeaderLabels does not draw them.
void paintTransfer(const DocumentHeader& h) {
  value(kContractorRow, trimmed(h.contractor));
  put(kContractorRow + 1, kLabelCol, polish("Zlecenie :"));
  value(kContractorRow + 1, trimmed(h.workOrder));
  // The number of the other side is shown for approved documents only, and the sign picks its
  // label: a plus names the preliminary document, any other sign the created one.
  if (approvedSetShown()) {
    put(kContractorRow + 2, kLabelCol,
        polish(h.key.sign == "+" ? "Nr dok. wstępnego  " : "Nr dok. utworzonego") + trimmed(h.otherSideNumber));
  }
}

}  // namespace

void paintContractorAddress(const std::string& contractor) {
  // The code is looked up at its full stored length, padding included.
  const AddressLines lines = addressLines(findCustomer(contractor, contractor.size()));
  // Four lines from row 9 to row 12 fill the space exactly up to the receiver in row 13.
  for (int i = 0; i < 4; ++i) {
    const std::string& text = i == 0 ? lines.name1 : i == 1 ? lines.name2 : i == 2 ? lines.town : lines.street;
    value(kContractorRow + 1 + i, text, kLabelCol);
  }
}

void paintReceiverAddress(const std::string& receiver) {
  const AddressLines lines = addressLines(findCustomer(receiver, receiver.size()));
  // Trimming the joined text leaves nothing, not a lone blank, when both town and street are
  // empty.
  value(kReceiverRow + 1, trimmed(lines.town + " " + lines.street), kLabelCol);
}

// Each label is ten characters wide, so from column 1 it ends just before the values in column 11.
std::string contractorLabel(std::optional<DocumentKind> kind) {
  if (kind == DocumentKind::PZ || kind == DocumentKind::WD) return polish("Dostawca :");
  if (kind == DocumentKind::WZ) return polish("Klient   :");
  return polish("Kontrah. :");
}

void drawHeaderLabels(std::optional<DocumentKind> kind, bool allKinds) {
  // Clearing comes first and wipes the values too, so whoever draws the labels must paint the
  // values afterwards.
  clearPanel();
  put(layout::kListHeaderRow, layout::kHeaderPageLeft + 1,
      fit(polish(allKinds ? "Mag. Dok Nr dokumentu Data     Kontrahent" : "Mag. Nr dokumentu Data     Kontrahent"),
          static_cast<std::size_t>(layout::kHeaderPageRight - layout::kHeaderPageLeft)));
  label(kWarehouseRow, "Magazyn  :");
  label(kDocumentRow, "Dokument :");
  label(kDateRow, "Data     :");
  if (kind == DocumentKind::WZ || kind == DocumentKind::MM) put(kDateRow, kConsignmentCol, polish("Przew.:"));
  // IW and PC get no contractor label, and paintHeaderPanel leaves their contractor out as well.
  if (basic(kind) || kind == DocumentKind::IN || kind == DocumentKind::MM) put(kContractorRow, kLabelCol, contractorLabel(kind));
  if (kind == DocumentKind::WZ) label(kReceiverRow, "Odbiorca :");
  label(kInvoiceRow, "Faktura  :");
  label(kValueRow, "Wartość  :");
  label(kOrderRow, "Zamówien.:");
  label(kWorkOrderRow, "Zl:");
  put(kWorkOrderRow, kLabelCol + 18, polish("Pf:"));
  label(kRemarksRow, "Uwagi:");
  label(kOperationRow, "R.Op.:");
}

void paintHeaderPanel(const DocumentHeader& h) {
  const std::optional<DocumentKind> kind = kindFromCode(h.key.kind);
  // The labels are drawn anew for each header because in a list of all kinds the next line may be
  // of another kind.
  drawHeaderLabels(kind, textValue("WYB_DOK") == "**");
  value(kWarehouseRow, h.key.warehouse + " " + warehouseName(h.key.warehouse));
  const KindSymbols symbols = KindSymbols::fromSession();
  // For an MM the text is brought to 29 - 11 - 4 = 14 characters; with the four of the arrow the
  // other warehouse starts in column 29, where the form edits it.
  std::string document = symbols.symbolOf(h.key.kind) + h.key.sign + " " + trimmed(h.key.number);
  // a transfer's other warehouse after the arrow, where the form edits it
  if (kind == DocumentKind::MM)
    document = fit(document, static_cast<std::size_t>(kCounterWarehouseCol - kValueCol - 4)) + " -> " +
               h.key.counterWarehouse;
  value(kDocumentRow, document);
  const std::string date = xbase::formatDate(h.date, xbase::context().settings.dateFormat);
  if (kind == DocumentKind::WZ || kind == DocumentKind::MM) {
    // the date keeps clear of the consignment's label beside it
    put(kDateRow, kValueCol, fit(date, static_cast<std::size_t>(kConsignmentCol - kValueCol)));
    // The label is seven characters long, so the value starts right behind it in column 29.
    put(kDateRow, kConsignmentCol + 7, fit(trimmed(h.consignment), 8));
  } else {
    value(kDateRow, date);
  }
  if (kind == DocumentKind::MM) paintTransfer(h);
  else if (basic(kind) || kind == DocumentKind::IN) paintContractor(h);
  if (kind == DocumentKind::WZ) paintReceiver(h);
  // The direction can use the receiver's row because only a WZ has a receiver there.
  if (kind == DocumentKind::IN || kind == DocumentKind::IW) value(kReceiverRow, direction(h.key.sign), kLabelCol);
  value(kInvoiceRow, fit(trimmed(h.invoice), 14) + polish(" Rap:") + trimmed(h.reportNumber));
  // Hidden prices leave the field empty while its label stays, and a value that cannot be
  // formatted is shown as empty too.
  value(kValueRow, cards::pricesHidden() ? std::string() : xbase::transform(xbase::Value(h.invoiceValue), kInvoiceValuePicture).value_or(""));
  value(kOrderRow, trimmed(h.order));
  // Two numbers share this row: the first fills columns 4 to 17, the second label stands in 19 and
  // its number starts in 22.
  put(kWorkOrderRow, kLabelCol + 3, fit(trimmed(h.workOrder), 14));
  put(kWorkOrderRow, kLabelCol + 21, fit(trimmed(h.proForma), 14));
  value(kRemarksRow, h.remarks.substr(0, std::min<std::size_t>(h.remarks.size(), 30)), kLabelCol + 6);
  // The line grows from left to right: kind, account, the export mark when MEMAPSION is on, and
  // for approved documents the export date, or twelve dashes while there is none.
  std::string operation = fit(trimmed(h.operationKind), 5) + trimmed(h.counterAccount);
  if (switchOn("MEMAPSION")) operation += " " + trimmed(h.exportMark);
  if (approvedSetShown())
    operation += polish(" Exp:") + (h.exported.empty() ? std::string(12, '-')
                                                         : xbase::formatDate(h.exported, xbase::context().settings.dateFormat));
  value(kOperationRow, operation, kLabelCol + 6);
}

std::string headerRowText(const DocumentHeader& h, bool allKinds, std::size_t width) {
  const std::optional<DocumentKind> kind = kindFromCode(h.key.kind);
  std::string text = h.key.unit + h.key.warehouse + " ";
  // A basic kind gets a blank in place of its sign, which keeps the columns after it aligned with
  // the other kinds.
  if (allKinds) text += KindSymbols::fromSession().symbolOf(h.key.kind) + (basic(kind) ? " " : h.key.sign) + " ";
  text += h.key.number + " " + xbase::formatDate(h.date, xbase::context().settings.dateFormat) + " ";
  if (kind == DocumentKind::MM) {
    // A blank sign means a transfer with both sides in one document; the three words have six
    // characters each.
    const char* side = h.key.sign == "+" ? "Przych" : h.key.sign == "-" ? "Rozch." : "Dwustr";
    text += h.key.counterUnit + h.key.counterWarehouse + " " + side;
  } else if (kind == DocumentKind::IN || kind == DocumentKind::IW || (kind == DocumentKind::PC && approvedSetShown())) {
    // A working PC does not come here and ends after its date.
    text += direction(h.key.sign);
  } else if (basic(kind)) {
    // With MEMODB on, a WZ is listed by its receiver in place of the contractor.
    const bool receiver = kind == DocumentKind::WZ && switchOn("MEMODB");
    if (switchOn("MEMDRUK") && h.printed) text += "#";
    text += trimmed(receiver ? h.receiver : h.contractor);
  }
  // The cut comes last, so a narrow list loses the end of the name before the number or the date.
  return fit(text, width);
}

}  // namespace gm::documents
