// The close of the opening balance (BOKON): the end of mode "BO" - the
// warehouse month becomes the first month of work typed by the user,
// saved with the card parameters to "kcmem.mem" of the data set.
//
// The close cannot be undone, so the year typed is shown back as four
// digits for a last confirmation, and the month is read again from the
// file just before it is saved: a close made meanwhile by another
// workstation is not overwritten. Questions go through the dialog port and
// the month through the prompts (the console's field unless a session
// installs its own). Acts on the current context's memory variables; one
// thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::opening {

// FBO: the message refusing the "YYMM" text typed, or none.
std::optional<std::string> openingMonthProblem(std::string_view entered);

// The four-digit year of a two-digit one by the century rule of the cards.
int fullYear(int twoDigits);

class OpeningPrompts {
 public:
  virtual ~OpeningPrompts() = default;
  // The "YYMM" typed over the proposal and accepted by FBO; none for Esc.
  virtual std::optional<std::string> firstMonth(std::string_view proposal) = 0;
};

enum class OpeningCloseOutcome { Closed, InOperation, NoRights, Cancelled, NotSaved };

OpeningCloseOutcome closeOpeningBalance(OpeningPrompts& prompts);

// The prompts reading the month on the current console.
OpeningPrompts& consoleOpeningPrompts();

// BOKON (on the console's prompts).
void registerOpeningFunctions(xbase::FunctionTable& table);

}  // namespace gm::opening
