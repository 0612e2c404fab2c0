// The stocktaking menu "INWENTARYZACJA" (IWMENI) and its screens: the
// selection rounds (IWBLOK "BL"), the cancellation (IWBLOK "RE") with the
// global cancel (REZIW), and the close's questions (IWKON) with its
// protocol file "inwrap.prn". The work itself is stocktaking_selection.h's
// and stocktaking_close.h's.
//
// Needs the console and the dialog port; acts on the current context; one
// thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::stocktaking {

void stocktakingMenu();

// IWMENI, IWKON, REZIW.
void registerStocktakingFunctions(xbase::FunctionTable& table);

}  // namespace gm::stocktaking
