// A print file as the target of report output: the name asked of the user
// for "Zbiór", and the console output directed into the file (the file part
// of USTAW_SETPRN) and back.
//
// A print file is written by one report at a time (print_file.h): a name
// that another user - or another report of this session - is writing is
// refused like a file that cannot be written, so two users never print
// into one file.
//
// Dialogs through the screen kit (the name) and the dialog port (the
// messages); the output path of the current context.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::output {

// The file name of a typed print-file name: upper case, ".PRN" added when
// it has no extension or one longer than three characters.
std::string printFileName(std::string_view typed);

// "Podaj nazwę zbioru do którego;chcesz skierować wydruk:" (default
// "WYDRUK", up to 8 letters or digits), repeated after "Zbiór wyjściowy
// musi zostać podany !" or "Brak dostępu do zbioru: " + name + ";" + the
// system's text; the file name, or none for Esc.
std::optional<std::string> askPrintFileName();

// Directs the console output into the print file in the current folder:
// an existing file asks "Kasowanie" / "Dopisywanie" / "Rezygnacja" (with
// `append`, "Dopisywanie" without asking). The file values are put in force
// and the printer record's target names the file. False when the user gave
// up or the file cannot be written (after the message).
bool directOutputToFile(const std::string& name, bool append);

// Ends the output into the print file: the file is closed and the printer
// tokens are in force again; false (after a message) when writing it failed.
bool endOutputToFile();

}  // namespace gm::output
