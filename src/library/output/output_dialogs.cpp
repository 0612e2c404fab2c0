#include "library/output/output_dialogs.h"

#include <algorithm>

#include "library/screen/alert.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/xbase/context.h"

namespace gm::output {

int ask(std::string_view text, const std::vector<std::string>& buttons) {
  xbase::DialogPort* port = xbase::context().dialogPort();
  return port ? port->alert(text, buttons) : 0;
}

int chooseFromList(std::string_view text, const std::vector<std::string>& items, int initial, std::string_view title) {
  console::Console* console = console::currentConsole();
  if (!console || items.empty()) return 0;
  std::vector<screen::DialogItem> entries;
  for (std::size_t i = 0; i < items.size(); ++i) entries.push_back({items[i], true, static_cast<int>(i) + 1});
  screen::DialogOptions options;
  options.title = std::string(title);
  return screen::listDialog(*console, text, entries, initial > 0 ? initial : 1, options);
}

std::optional<std::string> askText(std::string_view prompt, int width, std::string_view title,
                                   std::string_view initial) {
  console::Console* console = console::currentConsole();
  if (!console) return std::nullopt;
  std::string start(initial);
  start.resize(static_cast<std::size_t>(std::max(width, static_cast<int>(start.size()))), ' ');
  xbase::Value typed(start);
  const std::string picture = static_cast<int>(start.size()) > width ? "@S" + std::to_string(width) : std::string();
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(typed), "", picture));
  field.prompt = std::string(prompt);
  screen::DialogOptions options;
  options.title = std::string(title);
  if (screen::formDialog(*console, "", {&field}, options) == 0) return std::nullopt;
  std::string text(typed.strOr(""));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string pl(std::string_view utf8) { return codepage::pl852(utf8); }

}  // namespace gm::output
