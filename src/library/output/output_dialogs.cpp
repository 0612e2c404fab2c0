#include "library/output/output_dialogs.h"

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

std::string pl(std::string_view utf8) { return codepage::pl852(utf8); }

}  // namespace gm::output
