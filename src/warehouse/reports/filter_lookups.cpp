#include "warehouse/reports/filter_lookups.h"

#include "library/screen/form_field.h"
#include "library/screen/form_reader.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/lookups/lookup_dispatch.h"
#include "warehouse/documents/lookups/lookup_functions.h"
#include "warehouse/reports/mask_editor.h"
#include "warehouse/reports/report_choices.h"

namespace gm::reports {
namespace {

// The field's value lent to the lookup as a private variable of that name
// (the session's variable of the name, if any, is left as it was); the
// value the lookup leaves there goes into the field. The customer list of
// the contractor fields gets the kind as it stands in the form.
void lookUpAs(screen::FormField& field, const std::string& variable) {
  if (field.get->changed()) field.get->assign();
  xbase::Routine routine("TABKLAW");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  memvars.declarePrivate(variable, field.get->value());
  if (const screen::FormField* kind = screen::readFieldNamed("F_RODZD"); kind != nullptr && variable.starts_with("F_KH")) {
    const std::string symbol(kind->get->value().strOr(""));
    const std::string code = documents::KindSymbols::fromSession().codeOf(symbol);
    memvars.declarePrivate("F_RODZD", xbase::Value(code.empty() ? std::string("  ") : code));
  }
  documents::openLookup(variable, 'T');
  if (const xbase::Value* chosen = memvars.find(variable)) field.get->setValue(*chosen);
}

FieldLookup maskLookup(const char* label) {
  return [label](screen::FormField& field, bool asDefault) {
    console::Console* console = console::currentConsole();
    if (asDefault || console == nullptr) return;
    if (const auto mask = editMask(*console, label, std::string(field.get->value().strOr("")))) {
      field.get->setValue(xbase::Value(*mask));
    }
  };
}

}  // namespace

FieldLookup filterFieldLookup(const std::string& variable) {
  if (variable == "MSWW") return maskLookup("Maska na Indeks");
  if (variable == "CNRZLMAS") return maskLookup("Maska na Nr Zlec");
  // The index fragment takes an index from the product lookup.
  const std::string lentAs = variable == "F_SWWX" ? "S_SWW" : variable;
  if (documents::lookupFor(lentAs, 'T', "") == documents::LookupId::None) return {};
  const bool warehouse = variable == "F_MAG_O" || variable == "F_MAG_D" || variable == "F_MAG_P";
  return [lentAs, warehouse](screen::FormField& field, bool asDefault) {
    if (!asDefault) return lookUpAs(field, lentAs);
    // Ctrl+F1: a report warehouse as the last form confirmed it.
    const auto& last = ReportChoices::current().warehouses;
    if (const auto found = last.find(lentAs); warehouse && found != last.end())
      field.get->setValue(xbase::Value(found->second));
  };
}

}  // namespace gm::reports
