/*
 * Prints pages of labels by placing each page in the private array TP and running one form print
 * for it. The printer is chosen once for the whole job, and labelsRefusedForRights is a separate
 * check for the caller to make beforehand.
 */
#include "warehouse/cards/label_forms.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/forms/form_print.h"
#include "library/output/printer_list.h"
#include "library/session/session_user.h"
#include "platform/xbase/context.h"

namespace gm::cards {

void printLabelForms(const std::vector<std::vector<Label>>& pages, const std::string& formName) {
  if (pages.empty()) return;
  // Built before the printer is chosen, so its destructor runs on every later way out, including a
  // cancelled choice.
  const output::DefaultPrinterBack printerBack;
  if (output::choosePrinter(true, false) == 0) return;
  const std::string folder =
      xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf("ZR_FMG");
  // Must precede declarePrivate, so that TP belongs to this routine.
  const xbase::Routine routine("ETYKDRUK");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  memvars.declarePrivate("TP", xbase::Value::makeArray());
  for (const std::vector<Label>& page : pages) {
    xbase::ValueList labels;
    for (const Label& label : page) {
      xbase::ValueList texts;
      for (const std::string& text : label) texts.emplace_back(text);
      labels.push_back(xbase::Value::makeArray(std::move(texts)));
    }
    *memvars.find("TP") = xbase::Value::makeArray(std::move(labels));
    // Any outcome other than Printed drops the remaining pages.
    if (output::forms::printForm({folder, formName, true, formName, {}}) != output::forms::FormOutcome::Printed) break;
  }
}

bool labelsRefusedForRights() {
  const session::UserSession& user = session::UserSession::current();
  if (user.isAdministrator() || user.mayPrint()) return false;
  catalogue::ask(catalogue::polish("Brak uprawnień do wykonania funkcji"), {});
  return true;
}

}  // namespace gm::cards
