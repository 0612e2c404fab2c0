// The login's questions on the screen: the identifier dialog (a field "id"
// in upper case with today's date below a separator) and the masked
// password entry (H_GETBOXED): a small modal window four rows above the
// middle of the screen, one "*" per character typed; Backspace removes the
// last, Esc gives none, Enter the text without blanks (a blank typed
// between characters moves behind them and is trimmed away).
//
// Used by the run modes as the session's LoginPrompts. Needs the console,
// which must outlive the object; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/session/login.h"
#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

inline constexpr int kDefaultPasswordLength = 11;

// H_GETBOXED: the masked entry; none for Esc.
std::optional<std::string> maskedEntry(console::Console& console, std::string_view prompt, std::string_view helpKey,
                                       int maxLength = kDefaultPasswordLength);

class ScreenLoginPrompts final : public session::LoginPrompts {
 public:
  explicit ScreenLoginPrompts(console::Console& console) : console_(console) {}
  std::optional<std::string> askIdentifier(const std::string& proposal) override;
  std::optional<std::string> askPassword(std::string_view prompt, std::string_view helpKey) override;
  void tone() override { console_.beep(); }

 private:
  console::Console& console_;
};

// H_GETBOXED.
void registerLoginPromptFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
