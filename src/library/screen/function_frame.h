// The screen of a function run from a menu: the standard frame with the
// function's title drawn over the menu, and the whole screen as it was
// put back when the scope ends, so the menu comes back as it stood.
// Nothing without a console. Scope object; one thread.
#pragma once

#include <optional>
#include <string>

#include "platform/console/screen.h"

namespace gm::screen {

class FunctionFrame {
 public:
  // `title`: PL852.
  explicit FunctionFrame(const std::string& title);
  ~FunctionFrame();
  FunctionFrame(const FunctionFrame&) = delete;
  FunctionFrame& operator=(const FunctionFrame&) = delete;

 private:
  std::optional<console::SavedRegion> covered_;
};

}  // namespace gm::screen
