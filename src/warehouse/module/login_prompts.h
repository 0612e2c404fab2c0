// The login's questions on the screen: the identifier dialog (a field "id"
// in upper case with today's date below a separator) and the screen kit's
// masked password entry (library/screen/masked_entry.h).
//
// Used by the run modes as the session's LoginPrompts. Needs the console,
// which must outlive the object; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/session/login.h"
#include "platform/console/console.h"

namespace gm::warehouse {

class ScreenLoginPrompts final : public session::LoginPrompts {
 public:
  explicit ScreenLoginPrompts(console::Console& console) : console_(console) {}
  std::optional<std::string> askIdentifier(const std::string& proposal) override;
  std::optional<std::string> askPassword(std::string_view prompt, std::string_view helpKey) override;
  void tone() override { console_.beep(); }

 private:
  console::Console& console_;
};

}  // namespace gm::warehouse
