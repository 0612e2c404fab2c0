// What the closes show on the screen while they run: the frame's title and
// status, the lines of their progress and the start and end times. Each
// does nothing without a console (a close run by a test or unattended).
// Texts are given as UTF-8 source literals or PL852 system text as named.
// One thread.
#pragma once

#include <string_view>

namespace gm::periods {

// A line of progress (UTF-8) at the row, from column 2, the rest of the
// row cleared; shown at once, before the work it announces.
void showCloseLine(int row, std::string_view utf8);
// The same with PL852 text.
void showCloseText(int row, int col, std::string_view pl852);
// The frame with its title (UTF-8) and status text ("M-C 24.06"; empty:
// the session's).
void showCloseFrame(std::string_view utf8Title, std::string_view status = {});
// The label and the time of day ("Start :" at row 3, "Koniec:" at row 4).
void showCloseTime(int row, std::string_view label);
// Drops the keys typed while a close worked, so that none of them answers
// the question that follows the work.
void dropTypedAhead();

}  // namespace gm::periods
