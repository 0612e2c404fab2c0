#include "warehouse/module/login_prompts.h"

#include "platform/xbase/clock.h"

#include <algorithm>
#include <ctime>

#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/help_texts.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/console/overlay.h"
#include "platform/xbase/functions.h"

namespace gm::warehouse {

namespace {

std::string withoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

bool typable(int key) { return key >= 32 && key <= 254 && key != 127; }

}  // namespace

std::optional<std::string> maskedEntry(console::Console& console, std::string_view prompt, std::string_view helpKey,
                                       int maxLength) {
  if (maxLength <= 0) maxLength = kDefaultPasswordLength;
  const int width = std::max(static_cast<int>(prompt.size()), maxLength) + 2;
  const int top = console::Screen::kRows / 2 - 4;
  const int left = (console::Screen::kCols - width) / 2;
  console::Overlay window(console, {top + 1, left + 1, top + 3, left + width - 2}, screen::roleAttr("C_K"), {});
  const console::Window inside = window.window();
  screen::showHelpLine(console, screen::helpItem(helpKey));
  inside.write(0, 0, prompt, screen::roleAttr("C_K"));
  std::string typed;
  for (;;) {
    inside.write(2, 0, std::string(typed.size(), '*') + std::string(static_cast<std::size_t>(maxLength) - typed.size(), ' '),
                 screen::roleAttr("C_I1", "N/W"));
    console.refresh();
    const int key = console.keyboard().waitKey();
    if (key == console::key::Esc) return std::nullopt;
    if (key == console::key::Enter) return withoutBlanks(typed);
    if (key == console::key::Backspace && !typed.empty()) typed.pop_back();
    else if (key == console::key::F1) screen::showHelpText(console, screen::helpItem(helpKey));
    else if (typable(key) && static_cast<int>(typed.size()) < maxLength) typed += static_cast<char>(key);
  }
}

std::optional<std::string> ScreenLoginPrompts::askIdentifier(const std::string& proposal) {
  xbase::Value id(proposal + std::string(proposal.size() < 8 ? 8 - proposal.size() : 0, ' '));
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(id), "id", "@K!"));
  field.helpName = "_PASSIDENT";
  const std::string text = codepage::pl852("Podaj identyfikator użytkownika;─────────────────────────;Aktualna data: ") + xbase::localTimeText("%Y.%m.%d");
  if (screen::formDialog(console_, text, {&field}, {}) == 0) return std::nullopt;
  std::string typed(id.strOr(""));
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  return typed;
}

std::optional<std::string> ScreenLoginPrompts::askPassword(std::string_view prompt, std::string_view helpKey) {
  return maskedEntry(console_, prompt, helpKey);
}

void registerLoginPromptFunctions(xbase::FunctionTable& table) {
  table.add("H_GETBOXED", [](xbase::Args& args) {
    console::Console* console = console::currentConsole();
    if (!console) return xbase::Value();
    auto typed = maskedEntry(*console, args[0].strOr(""), args[2].strOr(""), static_cast<int>(args[3].numOr(0)));
    return typed ? xbase::Value(*typed) : xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::warehouse
