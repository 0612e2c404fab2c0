// The repricing menu "P R Z E C E N A" (PCMENI) and its screens: the
// selection rounds with the price method (PCBLOK "BL"), the cancellation
// (PCBLOK "RE") with the global cancel (REZPC) and the close's questions
// (PCKON). The work is repricing_selection.h's and repricing_close.h's.
//
// Needs the console and the dialog port; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::repricing {

void repricingMenu();

// PCMENI, PCKON, REZPC.
void registerRepricingFunctions(xbase::FunctionTable& table);

}  // namespace gm::repricing
