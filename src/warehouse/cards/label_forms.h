// Pages of labels printed on the installation's label form: the printer
// list first (Esc prints nothing), the chosen printer current for every
// page and the default printer current again at the end; then each page is
// one print of the form `formName` of the forms folder (directory class
// ZR_FMG), its labels - each an array of its texts - in the private array
// TP, so that the form's fields read TP[label][element]. A form that
// cannot be read is reported by the form reader and ends the print, as
// does Esc during a page.
//
// The session's thread, with the output path of the current context.
#pragma once

#include <string>
#include <vector>

#include "warehouse/cards/label_layout.h"

namespace gm::cards {

void printLabelForms(const std::vector<std::vector<Label>>& pages, const std::string& formName);

// Labels go to a printer or a print file only: a user who may not print is
// told "Brak uprawnień do wykonania funkcji" (true) before he is asked for
// labels he cannot have. The administrator is never refused.
bool labelsRefusedForRights();

}  // namespace gm::cards
