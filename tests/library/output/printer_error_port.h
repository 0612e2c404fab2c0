// A dialog port for tests that acts when the printer error "BŁĄD WYDRUKU"
// is put to the user (the disk given room again, the keys of the form that
// follows typed then, so that no loop reads them before) and otherwise
// answers as the scripted port does.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codepage/unicode.h"
#include "support/scripted_dialogs.h"

namespace gm::output::test {

class OnPrinterError : public testing::ScriptedDialogs {
 public:
  explicit OnPrinterError(std::function<void()> action) : action_(std::move(action)) {}
  int alert(std::string_view text, const std::vector<std::string>& options) override {
    if (text.starts_with(codepage::pl852("BŁĄD WYDRUKU"))) action_();
    return ScriptedDialogs::alert(text, options);
  }

 private:
  std::function<void()> action_;
};

}  // namespace gm::output::test
