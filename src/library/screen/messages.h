// Messages on the bottom row and the warning band: KOMENT (a text, timed or
// not), CMT, UWAGA (a warning that leaves the bottom row as it was), PRZERWA
// (the warning pause), KOMUWAGA (a framed band across the screen), BELL and
// BLAD (the input-error signal of forms).
//
// The pause and the number of beeps are the session values PRNPRZER
// (seconds, 2 when not set) and PRNBELL (1 when not set). Needs the current
// console for everything that draws or waits.
#pragma once

#include <optional>
#include <string_view>

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// The bottom row cleared and the text written in C_K at `column` (centred
// when nullopt); with `seconds` waits for a key that long (0: until a key)
// and blanks the row again.
void comment(console::Console& console, std::string_view text, std::optional<double> seconds = std::nullopt,
             bool beep = false, int row = 24, std::optional<int> column = std::nullopt);
// PRNBELL beeps.
void bell(console::Console& console);
// Flushes the keyboard, waits PRNPRZER seconds for a key, clears the bottom row.
void pause(console::Console& console);
// The warning of UWAGA: shown, beeped, paused; the bottom row is put back.
void warn(console::Console& console, std::string_view text);
// The band alone: the text wrapped at 79 columns between two single lines,
// the lower one on row MIN(row + lines, 23).
void drawWarningBand(console::Console& console, int row, std::string_view text);
// The warning band of KOMUWAGA ("U W A G A  !!!" when the text is empty).
void warningBand(console::Console& console, int row, std::string_view text, std::optional<double> seconds);

// KOMENT, CMT, UWAGA, PRZERWA, KOMUWAGA, BELL, BLAD.
void registerMessageFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
