// Small services on the work areas that routines all over the module use:
// saving and restoring the current area with its record and order (SAREA,
// RAREA), and writing a number into a numeric field with a check that it
// fits the field (NRREPL).
//
// They act on the current context's work areas; messages go through the
// context's dialog port.
#pragma once

#include <cstdint>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

struct AreaState {
  int area = 0;
  std::uint32_t recno = 0;
  int order = 0;
};

// The current area, its record number and its controlling order.
AreaState saveArea();
// Selects the area again and goes back to the record; the order is set
// again only when one was controlling (a saved natural order leaves the
// current order alone).
void restoreArea(const AreaState& state);

// Writes `value` into the numeric field of the current record. A missing
// field writes nothing; a value whose integer part has more digits than
// the field allows (width - decimals - 1, or the whole width without
// decimals; a minus sign counts as a digit) is replaced by the largest value
// that fits. Both show their message when `showMessages`, and give false.
bool replaceNumber(std::string_view field, double value, bool showMessages = true);

// SAREA, RAREA and NRREPL.
void registerWorkAreaUtilityFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
