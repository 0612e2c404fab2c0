// The values the printer settings dialogs offer, each with its label: the
// system's paper sizes by their names and codes, the character sets of a
// page printer and of a text printer, the print qualities, and the fonts -
// the fixed-pitch fonts a page printer draws with (the standard PDF fonts
// of the Courier family) and the 14 standard fonts of the PDF emulator.
//
// Plain constant data; safe from any thread.
#pragma once

#include <string>
#include <vector>

namespace gm::output {

struct NamedCode {
  const char* name;
  int code;
};

// The 66 paper sizes, LETTER 1 ... A3_EXTRA_TRANS 68.
const std::vector<NamedCode>& paperSizes();
// The character sets of a page printer (ANSI 0 ... OEM 255).
const std::vector<NamedCode>& pagePrinterCharsets();
// The character sets of a text printer (238, 255, 256, 257, 2).
const std::vector<NamedCode>& textPrinterCharsets();
// "Szybki (300)" ... "Najlepszy (1200)".
const std::vector<NamedCode>& printQualities();

const std::vector<std::string>& pagePrinterFonts();
const std::vector<std::string>& pdfStandardFonts();

// The name of a code in the list; empty when absent.
std::string nameOfCode(const std::vector<NamedCode>& list, int code);

}  // namespace gm::output
