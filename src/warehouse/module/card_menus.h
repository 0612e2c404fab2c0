// The menus that reach the card registers: KARTMENU (the main menu's "1
// Bilans Otwarcia" and "2 Obsługa Kartotek") with the card menu MENUKA and
// the opening-balance menu MENUBO, the entry of run modes "K" and "B"
// (GMKA1), and the administration path to the code tables - MENUADM's "7
// Obsługa kodów" and the code-table menu O_KODYE, whose entries run the
// code tables as one register group (shown to rights level 5 and user 0).
// Items of functions not in this version say so.
//
// Need the console and a logged-in session; one thread.
#pragma once

#include <string>

#include "platform/console/console.h"
#include "warehouse/module/menu_skeleton.h"

namespace gm::warehouse {

// The status text: "M-C " and the warehouse month MKCMC as YY.MM.
void setStatusTextFromMonth();

// KARTMENU with "B" (opening balance) or "K" (cards).
void cardMenuLauncher(console::Console& console, char letter, MenuCall call);

// PRZETW: the processing menu (PRZEMENI) in the card family's session,
// WYBOR "P" while it runs.
void processingLauncher(console::Console& console, MenuCall call);

int cardMenu(console::Console& console, MenuCall call);            // MENUKA
// Whether the card menu offers "Naprawa kartotek" and "Kasowanie
// kartotek": right level 4, or only level 0 when MEMKKART is on.
bool cardRepairsAllowed();
int openingBalanceMenu(console::Console& console, MenuCall call);  // MENUBO

// ADM2: the administration menu of the full module; MENUADM, the menu
// itself, also run by the entry of run mode "A".
void administrationLauncher(console::Console& console, MenuCall call);
int administrationMenu(console::Console& console, MenuCall call);
int codeTableMenu(console::Console& console, MenuCall call);       // O_KODYE
int repairMenu(console::Console& console, MenuCall call);          // MENUFN
int tableOperationsMenu(console::Console& console, MenuCall call); // OPR_ZB

// GMAD1: the start loop of run mode "A" (letter "a"): session start, data
// set, widths and the administration menu, whose first item ends the work.
int administrationEntry(console::Console& console);

// GMKA1: the start loop of run modes "K" (letter "k") and "B" ("b").
int cardEntry(console::Console& console, const std::string& keystrokes, char letter);

}  // namespace gm::warehouse
