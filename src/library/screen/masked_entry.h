// The masked entry of passwords (H_GETBOXED): a small modal window four
// rows above the middle of the screen in the role C_K, the prompt on its
// first row and one "*" per character typed on its third, padded to the
// maximum length; the help line of the help key below. Characters 32 to
// 254 (not 127) are added while fewer than the maximum are typed,
// Backspace removes the last, F1 shows the help text, Esc gives none, Enter
// the text without blanks (a blank typed between characters moves behind
// them and is trimmed away), so the same entry sets and checks passwords.
// The typed buffer is wiped when the entry ends; the caller wipes the
// result once it is used (native/secret_wipe.h).
//
// Used by the login prompts, the screen lock and the password change of the
// module. Needs the current context's colour roles and the console; one
// thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

inline constexpr int kDefaultPasswordLength = 11;

// The typed text; none for Esc. A maximum length of 0 or less means 11.
std::optional<std::string> maskedEntry(console::Console& console, std::string_view prompt, std::string_view helpKey,
                                       int maxLength = kDefaultPasswordLength);

// H_GETBOXED.
void registerMaskedEntryFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
