// The drivers of text printers, shared by the whole installation in
// "PRINTERS.CFG" of the installation directory: comma-separated lines
// (items trimmed, lines beginning ";" are comments); the first line gives
// one label number per table position, the second the labels, and every
// further line is one driver - its name, its description, then the control
// strings of table positions 3 onwards (initialisation, reset, new line,
// new page, the 10/12/17/20 CPI codes, bold ... subscript off, the three
// typefaces, draft quality).
//
// A control string is a list of parts separated by blanks; a part that
// begins with a digit stands for the single byte of that decimal value,
// any other part for itself: "27 E" and "27 69" are both ESC "E".
//
// loadRawDriver reads the file each time a text printer is opened, so an
// edited file takes effect at the next printout; its messages go through
// the context's dialog port.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/output/control_codes.h"

namespace gm::output {

struct RawDriver {
  std::string name;
  std::string description;
  std::vector<std::string> codes;  // control strings of positions 3, 4, ... as bytes
};

std::string parseControlString(std::string_view text);
// The drivers of the file's text (the two heading lines skipped).
std::vector<RawDriver> parseDriverFile(std::string_view text);
// The first driver whose name begins with `name`; nullptr when none.
const RawDriver* findDriver(const std::vector<RawDriver>& drivers, std::string_view name);
// The table of a driver (position 1 its name).
ControlCodes driverTable(const RawDriver& driver);

// The drivers of the installation's "PRINTERS.CFG"; none, quietly, when it
// cannot be read.
std::vector<RawDriver> installedDrivers();

// PRNGETDOTDRIVER: the table of the driver named, from the installation's
// "PRINTERS.CFG"; none (after "U W A G A ... Brak lub brak dostępu do
// zbioru sterowników drukarek ..." or "Nieznany sterownik drukarki: ...")
// when the file cannot be read or holds no such driver.
std::optional<ControlCodes> loadRawDriver(std::string_view name);

}  // namespace gm::output
