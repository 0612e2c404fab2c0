// A write the printer or the print file refused while a report prints
// (the report driver and the report objects alike). The user is asked
// "BŁĄD WYDRUKU !;; sprawdź drukarkę (papier, włączenie)" with
//   "Powtórzyć"         the refused output is written again (a print file
//                       writes what it held back, at the place it belongs;
//                       a printer goes on),
//   "Do zbioru"         a print-file name is asked as for "Zbiór"; the
//                       print file in use ends where it was written (a
//                       printer finishes its job), and the output goes on
//                       into the new file, starting with what the old one
//                       did not take,
//   "Wyjście z modułu"  every table is committed and closed and the
//                       program ends;
// and asked again while the device still refuses. Esc stops the printout,
// as the user's own stop does.
//
// The same "Do zbioru" serves the session's error handler when a printer
// error reaches it: the output chooser's file question, then the output
// goes on in that file as above.
//
// The session's thread, with the console current for the questions.
#pragma once

namespace gm::output {

// Nothing to ask when no write was refused. True when the printout goes
// on; false when it is to stop (Esc, a missing printer, or no print file
// could be opened after "Do zbioru").
bool recoverRefusedWrite();

// Makes "Do zbioru" of the session's error handler ask and switch as
// above (connected once per session, after the error handler).
void connectPrinterFallback();

}  // namespace gm::output
