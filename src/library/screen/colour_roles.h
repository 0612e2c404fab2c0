// The colour roles of the screens: the public colour strings C_S (normal
// text), C_1 (highlighted rows), C_I (input fields), C_I1 (current field and
// menu entry), C_R (inactive menu), C_R1 (active menu), C_K (header rows,
// messages, dialogs) and C_H (help texts), built from the eight colour slots
// of the session (screen_state.h), which "COLOR.CFG" may override.
//
// Callers draw in a role with roleColours()/roleAttr(); the selectors
// (KOLORS, COLSTANDARD ...) make a role the console's current colour.
// Needs the current context; the selectors also need a current console.
#pragma once

#include <string>
#include <string_view>

#include "library/screen/screen_state.h"
#include "platform/console/color.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// Names of the public variables holding the roles.
namespace role {
inline constexpr std::string_view Normal = "C_S";
inline constexpr std::string_view Highlighted = "C_1";
inline constexpr std::string_view Input = "C_I";
inline constexpr std::string_view CurrentInput = "C_I1";
inline constexpr std::string_view MenuInactive = "C_R";
inline constexpr std::string_view MenuActive = "C_R1";
inline constexpr std::string_view Message = "C_K";
inline constexpr std::string_view Help = "C_H";
}  // namespace role

// The slots as "COLOR.CFG" gives them over `slots`: the last line of exactly
// eight comma-separated parts wins, an empty part keeps the slot; lines
// starting with ";" are comments. A missing file changes nothing. When
// slots 3 and 4 both end up "N/W", slot 3 becomes "W+/W".
ColourSlots readColourFile(const std::string& file, ColourSlots slots);
// Writes the slots as one line, each followed by ", ", ended by CR LF.
bool writeColourFile(const std::string& file, const ColourSlots& slots);

// Declares (or updates) the eight public role strings from the slots.
void buildColourRoles(const ColourSlots& slots);

// The role's colour string, or nullptr when the variable does not exist
// or is not text.
const std::string* roleText(std::string_view name);
// The role parsed, or `fallback` parsed when the role does not exist.
console::ColorSpec roleColours(std::string_view name, std::string_view fallback = "W/N");
// The role's standard colour.
inline console::Attr roleAttr(std::string_view name, std::string_view fallback = "W/N") {
  return roleColours(name, fallback).standard;
}
// Makes the role the current colour of the current console.
void selectRole(std::string_view name);

// UST_KOLORC, the selectors and COLORGET.
void registerColourFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
