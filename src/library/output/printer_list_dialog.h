// PRNSETCONFIG, "Parametry wydruków": the user's printer list edited one
// printer at a time - which printer ("Drukarka: "), whether it is
// installed, whether it is the default ("Domyślna w Win ARVO: ", taken off
// every other printer when set) and its kind (a change between a page
// printer and the other kinds sets the character set to 238 or 255).
//
// The full form's buttons: "Konfiguracja" (the printer's settings dialog),
// "Test raportu" (the test page), "Test formularza" - these three for an
// installed printer or a PDF emulator - "Zastąp systemowymi" (the list
// replaced by the installed queues, after a warning), "Dopisz" (an
// installed printer not yet in the list, or a new PDF emulator, takes the
// shown printer's place, which moves to the end), "Usuń" and "Zapisz". The
// short form (the start-up question's) has only "Zapisz". Every button but
// "Zapisz" closes the dialog, which opens again on the printer it left.
//
// "Zapisz" saves the list (an emptied list only after "Usunięto wszystkie
// drukarki. Zatwierdzić zmiany ?"); Esc brings back the list as saved.
// After each pass without a default, while the warning is on, "Nie
// zdefiniowano drukarki domyślnej dla systemu QD-ARVO" and no current
// printer. At the end the list is saved and its default made current.
//
// Needs the current console; the session's thread.
#pragma once

namespace gm::output {

void editPrinterList(bool shortForm);

}  // namespace gm::output
