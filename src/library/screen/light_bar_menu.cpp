#include "library/screen/light_bar_menu.h"

#include <algorithm>
#include <vector>

#include "library/screen/colour_roles.h"
#include "library/screen/dialog_window.h"
#include "library/screen/frame.h"
#include "library/screen/help_texts.h"
#include "library/screen/screen_state.h"
#include "platform/codepage/pl852.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using console::Attr;
using console::Console;
using console::Rect;
using console::Screen;
using xbase::Value;
namespace key = console::key;

struct MenuEntry {
  DialogItem item;
  int row = 0;
  int col = 0;
  TopicHelp help;
};

// Each entry's help topic from the caller's list of help codes (by the
// caller's index).
void attachHelp(std::vector<MenuEntry>& entries, const Value& helpCodes) {
  if (!helpCodes.isArray()) return;
  const xbase::ValueList& codes = helpCodes.array();
  for (MenuEntry& e : entries)
    if (e.item.callerIndex <= static_cast<int>(codes.size()) && codes[e.item.callerIndex - 1].isText())
      e.help = TopicHelp(codes[e.item.callerIndex - 1].str());
}

struct MenuLook {
  Attr current;
  Attr other;
  Attr disabled;
};

MenuLook lookOf(std::string_view otherRole, std::string_view currentRole) {
  const console::ColorSpec other = roleColours(otherRole);
  return {roleAttr(currentRole), other.standard, other.unselected};
}

void drawEntry(Console& console, const MenuEntry& entry, Attr attr) {
  console.screen().write(entry.row, entry.col, entry.item.text, attr);
}

void drawEntries(Console& console, const std::vector<MenuEntry>& entries, int current, const MenuLook& look) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    drawEntry(console, entries[i],
              static_cast<int>(i) == current ? look.current
              : entries[i].item.enabled     ? look.other
                                            : look.disabled);
}

int step(const std::vector<MenuEntry>& entries, int from, int direction) {
  const int count = static_cast<int>(entries.size());
  for (int i = 1; i <= count; ++i) {
    const int at = ((from + direction * i) % count + count) % count;
    if (entries[static_cast<std::size_t>(at)].item.enabled) return at;
  }
  return from;
}

int entryAt(const std::vector<MenuEntry>& entries, int row, int col) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& e = entries[i];
    if (e.item.enabled && row == e.row && col >= e.col && col < e.col + static_cast<int>(e.item.text.size()))
      return static_cast<int>(i);
  }
  return -1;
}

int withLetter(const std::vector<MenuEntry>& entries, int code) {
  if (code < 32 || code > 255) return -1;
  const char letter = codepage::toUpper(static_cast<char>(code));
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].item.enabled && codepage::toUpper(entries[i].item.text.front()) == letter) return static_cast<int>(i);
  return -1;
}

// The shared loop; returns the caller's index of the chosen entry or 0.
int runMenu(Console& console, std::vector<MenuEntry>& entries, int current) {
  const console::ScreenRegionGuard bottom(console.screen(), Rect{kBottomRow, 0, kBottomRow, Screen::kCols - 1});
  const console::CursorGuard cursor(console.screen());
  console.screen().setCursorShape(console::CursorShape::None);
  const MenuLook active = lookOf(role::MenuActive, role::CurrentInput);
  while (true) {
    MenuEntry& entry = entries[static_cast<std::size_t>(current)];
    entry.help.showLine(console);
    drawEntry(console, entry, active.current);
    const int code = console.keyboard().waitKey();
    if (code != key::MouseMove) drawEntry(console, entries[static_cast<std::size_t>(current)], active.other);
    const int mouseRow = console.keyboard().mouseRow();
    const int mouseCol = console.keyboard().mouseCol();
    switch (code) {
      case key::Esc: case key::RightDouble: return 0;
      case key::Enter: return entries[static_cast<std::size_t>(current)].item.callerIndex;
      case key::F1: entry.help.showText(console); continue;
      case key::shiftF(1): entry.help.edit(console); continue;
      case key::Up: case key::Left: case key::WheelForward: current = step(entries, current, -1); continue;
      case key::Down: case key::Right: case key::WheelBackward: current = step(entries, current, 1); continue;
      case key::Home: case key::PgUp: current = step(entries, -1, 1); continue;
      case key::End: case key::PgDn: current = step(entries, 0, -1); continue;
      case key::LeftDown: case key::LeftDouble: {
        const int hit = entryAt(entries, mouseRow, mouseCol);
        if (hit < 0) continue;
        current = hit;
        if (code == key::LeftDouble) return entries[static_cast<std::size_t>(current)].item.callerIndex;
        continue;
      }
      default: break;
    }
    if (const int hot = withLetter(entries, code); hot >= 0) current = hot;
  }
}

int initialPosition(const std::vector<MenuEntry>& entries, int initial) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].item.callerIndex == initial && entries[i].item.enabled) return static_cast<int>(i);
  return step(entries, -1, 1);
}

bool anyEnabled(const std::vector<MenuEntry>& entries) {
  return std::any_of(entries.begin(), entries.end(), [](const MenuEntry& e) { return e.item.enabled; });
}

void replayOneKey(Console& console) {
  std::string& replay = screenState().replayKeys;
  if (replay.empty()) return;
  console.keyboard().put(static_cast<unsigned char>(replay.front()));
  replay.erase(0, 1);
}

}  // namespace

int verticalMenu(Console& console, int row, int col, const Value& items, int initial, std::string_view title,
                 const Value& helpCodes) {
  std::vector<MenuEntry> entries;
  int width = 0;
  for (DialogItem& item : dialogItems(items)) {
    width = std::max(width, static_cast<int>(item.text.size()));
    entries.push_back({std::move(item), row + 1 + static_cast<int>(entries.size()), col + 2, TopicHelp()});
  }
  if (!anyEnabled(entries)) return 0;
  attachHelp(entries, helpCodes);
  for (MenuEntry& e : entries) e.item.text.resize(static_cast<std::size_t>(width), ' ');
  const Rect frame{row, col, row + static_cast<int>(entries.size()) + 1, col + width + 3};
  const auto drawFrame = [&](std::string_view lines, Attr attr) {
    console.screen().box(frame, lines, attr);
    std::string shown(title.substr(0, title.find_last_not_of(' ') + 1));
    shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
    if (shown.empty()) return;
    shown = " " + shown.substr(0, static_cast<std::size_t>(std::max(frame.width() - 4, 0))) + " ";
    console.screen().write(row, col + (frame.width() - static_cast<int>(shown.size())) / 2, shown, attr);
  };
  int current = initialPosition(entries, initial);
  const MenuLook active = lookOf(role::MenuActive, role::CurrentInput);
  console.screen().fill(frame, ' ', active.other);
  drawFrame(console::kDoubleFrame, active.other);
  drawEntries(console, entries, current, active);
  replayOneKey(console);
  const int chosen = runMenu(console, entries, current);
  const MenuLook inactive = lookOf(role::MenuInactive, role::Input);
  drawFrame(console::kSingleFrame, inactive.other);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].item.callerIndex == chosen) current = static_cast<int>(i);
  drawEntries(console, entries, current, inactive);
  return chosen;
}

int horizontalMenu(Console& console, int row, int col, int gap, const Value& items, int initial,
                   const Value& helpCodes) {
  std::vector<MenuEntry> entries;
  int at = col;
  for (DialogItem& item : dialogItems(items)) {
    const int width = static_cast<int>(item.text.size());
    if (at + width > Screen::kCols) break;
    entries.push_back({std::move(item), row, at, TopicHelp()});
    at += width + std::max(gap, 0);
  }
  if (!anyEnabled(entries)) return 0;
  attachHelp(entries, helpCodes);
  int current = initialPosition(entries, initial);
  const MenuLook active = lookOf(role::MenuActive, role::CurrentInput);
  const MenuEntry& last = entries.back();
  console.screen().fill(Rect{row, col, row, last.col + static_cast<int>(last.item.text.size()) - 1}, ' ', active.other);
  drawEntries(console, entries, current, active);
  const int chosen = runMenu(console, entries, current);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].item.callerIndex == chosen) current = static_cast<int>(i);
  drawEntries(console, entries, current, lookOf(role::MenuInactive, role::Input));
  return chosen;
}

void registerMenuFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("VACHOICE", [](xbase::Args& a) -> Value {
    Console* console = console::currentConsole();
    if (console == nullptr) return 0;
    return verticalMenu(*console, static_cast<int>(a[0].numOr(0)), static_cast<int>(a[1].numOr(0)), a[2],
                        static_cast<int>(a[3].numOr(1)), a[4].strOr(""), a[5]);
  }, Reach::Program);
  table.add("HACHOICE", [](xbase::Args& a) -> Value {
    Console* console = console::currentConsole();
    if (console == nullptr) return 0;
    return horizontalMenu(*console, static_cast<int>(a[0].numOr(0)), static_cast<int>(a[1].numOr(0)),
                          static_cast<int>(a[2].numOr(1)), a[3], static_cast<int>(a[5].numOr(1)), a[6]);
  }, Reach::Program);
  table.add("SETKBUFFER", [](xbase::Args& a) {
    screenState().replayKeys = std::string(a[0].strOr(""));
    return Value();
  }, Reach::Program);
}

}  // namespace gm::screen
