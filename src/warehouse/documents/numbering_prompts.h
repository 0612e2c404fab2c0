// The questions numbering puts to the user beyond the dialog port's
// alerts: the one-field box "Nowy numer początkowy:" of the overflow
// dialog. A session may install its own (an unattended run answers by
// rule); otherwise the box is read on the current console, and without a
// console no number is given.
//
// Kept per context (the installed prompts are not owned); one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::documents {

class NumberingPrompts {
 public:
  virtual ~NumberingPrompts() = default;
  // The number typed over `proposal` and accepted by the number check
  // (Enter), or none for any other ending.
  virtual std::optional<std::string> startingNumber(std::string_view proposal) = 0;
};

// The prompts of the current context.
NumberingPrompts& numberingPrompts();
// Installs prompts for the current context (nullptr: the console's again).
void setNumberingPrompts(NumberingPrompts* prompts);

}  // namespace gm::documents
