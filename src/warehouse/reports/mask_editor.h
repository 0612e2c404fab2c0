// The mask editor ("MASKA") of the filter form's mask fields: the mask in a
// dialog titled "MASKA" under a ruler of its positions, "?" standing for
// any character and every other character, a blank included, to be found
// at its position. The mask stays a value compared character by character
// (report_filter.h), never text of an expression.
//
// Needs the console; one thread.
#pragma once

#include <optional>
#include <string>

namespace gm::console {
class Console;
}

namespace gm::reports {

// The mask as edited (as wide as `mask`), or none for Esc.
std::optional<std::string> editMask(console::Console& console, const std::string& label, const std::string& mask);

// The ruler over a mask of that width: the last digit of each position.
std::string maskRuler(std::size_t width);

}  // namespace gm::reports
