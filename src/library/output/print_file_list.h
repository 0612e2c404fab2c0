// The print files of the current folder (PRNVIEWPRN, also the session's
// Ctrl+P): a list "Wybierz zbiór:" of the files matching the mask - name,
// size and date - and for the chosen one "Przeglądaj" (the viewer),
// "Usuń", "Drukuj strony" (a page range on the current printer) and
// "Przerwij"; the list comes back after each until Esc.
//
// Printing pages needs the right to print (USER_WYDR). Needs the current
// console; messages through the dialog port; the session's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gm::output {

void showPrintFiles(std::string_view mask = "*.prn");

// The size column of the list: the number right-aligned in 6 and the unit:
// whole mebibytes "MB" from 1,048,576 bytes, whole kibibytes "kB" from
// 1,024, else bytes "B ".
std::string printFileSize(std::uint64_t bytes);

// PRNPAGES: asks the page range ("Wydruk stron zbioru: " + name, "od strony
// " 1, "do strony " 9999) unless `askRange` is false, and prints those pages
// of the print file on the current printer. False when nothing was printed.
bool printFilePages(const std::string& path, bool askRange = true, int from = 1, int to = 9999);

}  // namespace gm::output
