// The standard page header of printed reports (N_POCZ), written at LW
// through the output path, LW advancing by one per line:
//   the width code for the line width, "DATA " + date + " ", the module's
//   frame title centred, " Str. " + page;
//   on page 1 only: a line of "=", the title lines - "|" + title centred in
//   width - 38 + "|" + a name line of the data set centred in 35 + "|" -
//   (the non-empty titles and the report filter's lines, padded to three;
//   exactly the three titles when no filter is described), and
//   on every page a line of "-".
// The width is the larger of the given one and the first title's length +
// 38.
//
// Called from page-header hooks while a report prints; reads the module
// identity, the data set and the report options of the current context.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace gm::output {

// The width at which a standard header shows each of the titles whole.
int standardHeaderWidth(const std::array<std::string, 3>& titles);

// Returns the width used.
int writeStandardHeader(int minimumWidth, const std::array<std::string, 3>& titles);

// Writes the lines at LW from column 0, LW advancing by one per line.
void writeLines(const std::vector<std::string>& lines);

// The text centred in the width (PADC): cut to the width when longer.
std::string centred(std::string_view text, int width);

}  // namespace gm::output
