/*
 * Asks for the identifier in a one-field form and passes the password question on to the masked
 * entry.
 */
#include "warehouse/module/login_prompts.h"

#include "library/screen/alert.h"
#include "library/screen/masked_entry.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/clock.h"

namespace gm::warehouse {

std::optional<std::string> ScreenLoginPrompts::askIdentifier(const std::string& proposal) {
  // Pads the proposal to 8 characters to give room for typing: "ABC" gets five blanks. The size
  // test keeps the unsigned subtraction from wrapping on longer proposals.
  xbase::Value id(proposal + std::string(proposal.size() < 8 ? 8 - proposal.size() : 0, ' '));
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(id), "id", "@K!"));
  field.helpName = "_PASSIDENT";
  const std::string text = codepage::pl852("Podaj identyfikator użytkownika;─────────────────────────;Aktualna data: ") + xbase::localTimeText("%Y.%m.%d");
  // A result of 0 means no answer, distinct from an identifier left empty.
  if (screen::formDialog(console_, text, {&field}, {}) == 0) return std::nullopt;
  std::string typed(id.strOr(""));
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  return typed;
}

std::optional<std::string> ScreenLoginPrompts::askPassword(std::string_view prompt, std::string_view helpKey) {
  return screen::maskedEntry(console_, prompt, helpKey);
}

}  // namespace gm::warehouse
