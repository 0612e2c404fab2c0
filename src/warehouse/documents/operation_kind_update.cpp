/*
 * Lets the user change the operation kind and the two accounts of the highlighted position through
 * a three-field form. The form edits local copies, so the record is touched only after the form is
 * accepted, and then through changeRecord. The action is reached by its registered xbase name and
 * answers true only when the record was written.
 */
#include "warehouse/documents/operation_kind_update.h"

#include <memory>

#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/record_change.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using xbase::Value;

// The field is bound to the caller's value, which must therefore outlive it; updateHighlighted
// declares its values before the fields, so they are destroyed after them.
std::unique_ptr<screen::FormField> field(Value& value, const char* name, const char* prompt) {
  auto made = std::make_unique<screen::FormField>(std::make_unique<console::Get>(-1, -1, console::bindTo(value), name));
  made->prompt = prompt;
  return made;
}

bool updateHighlighted() {
  table::Table* positions = positionTable(SetSide::Browsed);
  console::Console* console = console::currentConsole();
  // A missing table is ruled out before eof() is asked of it, and a failed condition ends the
  // action without a message.
  if (!inPositionRegister() || browsedSet() != DocumentSet::Working || positions == nullptr || positions->eof() ||
      numberValue("IL_REK") <= 0 || console == nullptr || !userHasRight(1))
    return false;
  const DocumentPosition position = currentRecord<DocumentPosition>(*positions);
  if (kindFromCode(catalogue::trimmed(position.key.kind)) != DocumentKind::IW) return false;
  Value kind(position.operationKind), counter(position.counterAccount), classFour(position.classFourAccount);
  const auto kindField = field(kind, "R_RODZOP", "Rodzaj operacji    :");
  const auto counterField = field(counter, "R_KONTOPRZEC", "Konto przeciwstawne:");
  const auto classFourField = field(classFour, "R_KONTO4", "Konto 4-ki         :");
  if (screen::formDialog(*console, "Aktualizacja rodzaju operacji",
                         {kindField.get(), counterField.get(), classFourField.get()}, screen::DialogOptions{}) == 0)
    return false;
  // Only the three edited fields are assigned here, each falling back to empty text.
  const bool written = changeRecord<DocumentPosition>(*positions, positions->recno(), [&](DocumentPosition& p) {
    p.operationKind = kind.strOr("");
    p.counterAccount = counter.strOr("");
    p.classFourAccount = classFour.strOr("");
  });
  // The register is refreshed whether or not the record was written.
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
  return written;
}

}  // namespace

void registerOperationKindUpdate(xbase::FunctionTable& table) {
  table.add("AKT_ROPIW", [](xbase::Args&) { return Value(updateHighlighted()); }, xbase::Reach::Program);
}

}  // namespace gm::documents
