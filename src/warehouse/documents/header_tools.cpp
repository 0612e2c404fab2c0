/*
 * Gives the register four small functions on the highlighted header: two change a single field and
 * two show a value in a message. Each begins with highlighted and does nothing without a header.
 * The changes then go through changeHighlighted, which writes the record and redraws the register.
 */
#include "warehouse/documents/header_tools.h"

#include <functional>
#include <memory>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/record_change.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

// The highlighted header, when the register shows one.
std::optional<DocumentHeader> highlighted() {
  table::Table* headers = headerTable(SetSide::Browsed);
  // IL_REK of zero or less counts as an empty register even when the table stands on a record. The
  // result is a copy, so changing it does not touch the table.
  if (headers == nullptr || headers->eof() || numberValue("IL_REK") <= 0) return std::nullopt;
  return currentRecord<DocumentHeader>(*headers);
}

// The highlighted header changed; the register shows it again.
bool changeHighlighted(const std::function<void(DocumentHeader&)>& change) {
  // The table is used without a test, so highlighted must have succeeded first. When the change
  // fails the screen is not redrawn.
  table::Table& headers = *headerTable(SetSide::Browsed);
  if (!changeRecord<DocumentHeader>(headers, headers.recno(), change)) return false;
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
  return true;
}

}  // namespace

bool changeInvoiceNumber() {
  const std::optional<DocumentHeader> header = highlighted();
  console::Console* console = console::currentConsole();
  // Only approved PZ and WZ documents can be changed, by a user with right 1; other cases return
  // false without a message.
  if (!header || console == nullptr || !approvedSetShown() || !userHasRight(1)) return false;
  const std::optional<DocumentKind> kind = kindFromCode(catalogue::trimmed(header->key.kind));
  if (kind != DocumentKind::PZ && kind != DocumentKind::WZ) return false;
  const char* what = kind == DocumentKind::PZ ? "dostawy" : "faktury";
  // The dialog edits this copy. The record is written only after the dialog is accepted; a result
  // of 0 leaves it as it was.
  Value number(header->invoice);
  screen::FormField field(std::make_unique<console::Get>(-1, -1, console::bindTo(number), "NRDOSTFA", "@K!"));
  field.prompt = std::string("Nr ") + what + ":";
  if (screen::formDialog(*console, std::string("Zmiana nr ") + what, {&field}, screen::DialogOptions{}) == 0)
    return false;
  return changeHighlighted([&](DocumentHeader& h) { h.invoice = number.strOr(""); });
}

bool clearExportMark() {
  if (!highlighted() || browsedSet() != DocumentSet::Working) return false;
  // Only the first answer, 1, goes on; leaving the question counts as a no.
  if (catalogue::ask(polish("Czy wyczyścić wskaźnik apsion?"), {"Tak", "Nie"}) != 1) return false;
  // The mark is overwritten with blanks of the same length, not emptied, so the field keeps its
  // width.
  return changeHighlighted([](DocumentHeader& h) { h.exportMark = std::string(h.exportMark.size(), ' '); });
}

void registerHeaderTools(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("NRDOSTFA", [](Args&) { return Value(changeInvoiceNumber()); }, Reach::Program);
  table.add("BEZAPSION", [](Args&) { return Value(clearExportMark()); }, Reach::Program);
  // The empty answer list makes the question a plain message, and its result is ignored.
  table.add("ILDOKDRU", [](Args&) {
    if (const std::optional<DocumentHeader> header = highlighted())
      catalogue::ask(polish("Ilość wydrukowanych dokumentów ") + xbase::formatNumber(header->copies, 2, 0), {});
    return Value();
  }, Reach::Program);
  table.add("PROCJPK", [](Args&) {
    if (const std::optional<DocumentHeader> header = highlighted())
      catalogue::ask("Procedury JPK: " + header->procedures, {});
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
