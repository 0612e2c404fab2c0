#include "library/screen/context_menus.h"

#include <algorithm>
#include <vector>

#include "library/screen/alert.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using console::Rect;
using xbase::Value;

struct ContextMenu {
  Rect rect;
  xbase::ValueList labels;
  xbase::ValueList blocks;
};

struct ContextMenus {
  explicit ContextMenus(xbase::Context&) {}
  std::vector<ContextMenu> menus;
};

std::vector<ContextMenu>& registry() { return xbase::context().extension<ContextMenus>().menus; }

Value addContextMenu(xbase::Args& a) {
  const bool rectOk = a[0].isArray() && a[0].array().size() == 4;
  if (!rectOk) {
    showMessage(codepage::pl852("Błędny pierwszy parametr."));
    return Value();
  }
  const bool menuOk = a[1].isArray() && a[1].array().size() >= 2 && a[1].array()[0].isArray() &&
                      a[1].array()[1].isArray();
  if (!menuOk) {
    showMessage(codepage::pl852("Błędny drugi parametr."));
    return Value();
  }
  const xbase::ValueList& r = a[0].array();
  const Rect rect{static_cast<int>(r[0].numOr(0)), static_cast<int>(r[1].numOr(0)), static_cast<int>(r[2].numOr(0)),
                  static_cast<int>(r[3].numOr(0))};
  auto& menus = registry();
  auto it = std::find_if(menus.begin(), menus.end(), [&](const ContextMenu& m) { return m.rect == rect; });
  if (it == menus.end()) it = menus.insert(menus.end(), ContextMenu{rect, {}, {}});
  const xbase::ValueList& labels = a[1].array()[0].array();
  const xbase::ValueList& blocks = a[1].array()[1].array();
  it->labels.insert(it->labels.end(), labels.begin(), labels.end());
  it->blocks.insert(it->blocks.end(), blocks.begin(), blocks.end());
  return Value();
}

}  // namespace

int offerContextMenu(console::Console& console, int row, int col) {
  for (const ContextMenu& menu : registry()) {
    if (!menu.rect.contains(row, col)) continue;
    DialogOptions options;
    options.row = row;
    options.col = col;
    const ContextMenu chosenMenu = menu;  // a block may change the registry
    const int chosen = listDialog(console, "", dialogItems(Value::makeArray(chosenMenu.labels)), 1, options);
    if (chosen > 0 && chosen <= static_cast<int>(chosenMenu.blocks.size()))
      xbase::evalBlock(chosenMenu.blocks[static_cast<std::size_t>(chosen - 1)]);
    return chosen;
  }
  return 0;
}

void clearContextMenus() { registry().clear(); }

void registerContextMenuFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("ADDCONTEXTMENU", addContextMenu, Reach::Program);
  table.add("SCANCONTEXT", [](xbase::Args& a) {
    console::Console* console = console::currentConsole();
    if (console == nullptr) return Value(0);
    return Value(offerContextMenu(*console, static_cast<int>(a[0].numOr(0)), static_cast<int>(a[1].numOr(0))));
  }, Reach::Program);
  table.add("CLEARCONTEXT", [](xbase::Args&) {
    clearContextMenus();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::screen
