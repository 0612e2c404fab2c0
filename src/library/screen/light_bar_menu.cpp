/*
 * Lays out light-bar menus, runs them until a choice or a cancel, and gives xBase programs the
 * functions that open them. Each builder turns the caller's items into a Menu, paints it in the
 * active colours and passes it to runAndLeaveInactive, which lets runMenu handle the keys and then
 * repaints in the inactive colours. Inside a Menu entries are known by 0-based position, while
 * callers give and get 1-based indexes, so results go back through callerIndex and 0 means no
 * choice. The replay text in the screen state outlives a single menu: one function sets it and
 * vertical menus use it up a character at a time.
 */
#include "library/screen/light_bar_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "library/screen/colour_roles.h"
#include "library/screen/context_menus.h"
#include "library/screen/dialog_window.h"
#include "library/screen/frame.h"
#include "library/screen/help_texts.h"
#include "library/screen/kit_support.h"
#include "library/screen/screen_state.h"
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

// The entries of a menu: their items and, by position, where each is drawn
// and its help topic.
struct Menu {
  // The three vectors run in parallel: add() extends them together, so one position means the same
  // entry in each.
  std::vector<DialogItem> items;
  std::vector<console::Rect> places;  // one row each
  std::vector<TopicHelp> help;

  void add(DialogItem item, int row, int col) {
    // The right edge is inclusive: a 5-character text at column 10 covers 10 to 14. The size has
    // to be read before the item is moved away below.
    places.push_back(Rect{row, col, row, col + static_cast<int>(item.text.size()) - 1});
    items.push_back(std::move(item));
    help.emplace_back();
  }
  // Each entry's help topic from the caller's help codes (by the caller's index).
  void attachHelp(const Value& helpCodes) {
    // Topics are looked up by callerIndex, not by position, so an entry with index 3 takes
    // codes[2] even when an element before it was skipped. Entries without a text code keep their
    // default topic.
    if (!helpCodes.isArray()) return;
    const xbase::ValueList& codes = helpCodes.array();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const int index = items[i].callerIndex;
      if (index <= static_cast<int>(codes.size()) && codes[static_cast<std::size_t>(index - 1)].isText())
        help[i] = TopicHelp(codes[static_cast<std::size_t>(index - 1)].str());
    }
  }
  // The enabled entry under a screen cell, or -1.
  int at(int row, int col) const {
    // A disabled entry is passed over, so a click on it counts as a miss.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].enabled && places[i].contains(row, col)) return static_cast<int>(i);
    return -1;
  }
  // The position of the entry with the caller's index, -1 when none.
  int positionOfChoice(int callerIndex) const {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].callerIndex == callerIndex) return static_cast<int>(i);
    return -1;
  }
};

struct MenuLook {
  Attr current;
  Attr other;
  Attr disabled;
};

MenuLook lookOf(std::string_view otherRole, std::string_view currentRole) {
  // The disabled colour is the unselected part of the other role's colours; only the current
  // entry's colour comes from a second role.
  const console::ColorSpec other = roleColours(otherRole);
  return {roleAttr(currentRole), other.standard, other.unselected};
}

void drawEntry(Console& console, const Menu& menu, int i, Attr attr) {
  const Rect& place = menu.places[static_cast<std::size_t>(i)];
  console.screen().write(place.top, place.left, menu.items[static_cast<std::size_t>(i)].text, attr);
}

void drawEntries(Console& console, const Menu& menu, int current, const MenuLook& look) {
  // Being current is tested before being enabled, so the bar shows even on a disabled entry.
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i)
    drawEntry(console, menu, i,
              i == current                                     ? look.current
              : menu.items[static_cast<std::size_t>(i)].enabled ? look.other
                                                               : look.disabled);
}

// A primary click on a register page shown under the menu moves the page's
// record highlight through the routines bound to Down and Up: one record
// on the more-below and more-above mark cells (right of the page's last
// and first rows), elsewhere by the clicked row's distance from the
// highlighted record (the page's PR and X_LIN). False outside the page.
bool clickOnPage(Console& console, const Rect& page, int row, int col) {
  // The routine is copied and called directly, so every repeat uses the same one even if a call
  // rebinds the key. With no routine bound nothing moves, yet the click still counts as handled.
  const auto move = [&](int code, int times) {
    if (const console::KeyHandler routine = console.keyboard().binding(code))
      for (int i = 0; i < times; ++i) routine(code);
  };
  // The mark cells lie one column outside the page, so they must be tested before contains() turns
  // them away. On a one-row page the Down mark wins.
  if (col == page.right + 1 && (row == page.bottom || row == page.top)) {
    move(row == page.bottom ? key::Down : key::Up, 1);
    return true;
  }
  if (!page.contains(row, col)) return false;
  const auto memvar = [](std::string_view name, double fallback) {
    const Value* value = xbase::context().memvars.find(name);
    return value != nullptr ? value->numOr(fallback) : fallback;
  };
  // At least 1, because the distance below divides by it.
  const int lines = std::max(static_cast<int>(memvar("X_LIN", 1)), 1);
  const int highlighted = static_cast<int>(memvar("PR", 0));
  const int line = row - page.top + 1;
  const int distance = static_cast<int>(std::floor(static_cast<double>(line - lines * highlighted - 1) / lines));
  move(distance < 0 ? key::Up : key::Down, std::abs(distance));
  return true;
}

// The shared loop; returns the caller's index of the chosen entry or 0.
int runMenu(Console& console, Menu& menu, int current, const std::optional<Rect>& page) {
  const console::ScreenRegionGuard bottom(console.screen(), Rect{kBottomRow, 0, kBottomRow, Screen::kCols - 1});
  const console::CursorGuard cursor(console.screen());
  console.screen().setCursorShape(console::CursorShape::None);
  const MenuLook active = lookOf(role::MenuActive, role::CurrentInput);
  // Captures current by reference, so it gives the entry current at the moment of the call,
  // including one a click has just set.
  const auto chosen = [&] { return menu.items[static_cast<std::size_t>(current)].callerIndex; };
  while (true) {
    // Each round shows the help line and bar for the current entry afresh, so the branches below
    // need only change current and continue.
    TopicHelp& help = menu.help[static_cast<std::size_t>(current)];
    help.showLine(console);
    drawEntry(console, menu, current, active.current);
    const int code = console.keyboard().waitKey();
    // This must run before the switch, while current still names the entry that carries the bar.
    // Mouse moves skip it, as they would repaint the entry for nothing.
    if (code != key::MouseMove) drawEntry(console, menu, current, active.other);
    const int mouseRow = console.keyboard().mouseRow();
    const int mouseCol = console.keyboard().mouseCol();
    switch (code) {
      case key::Esc: case key::RightDouble: return 0;
      case key::Enter: return chosen();
      case key::F1: help.showText(console); continue;
      case key::shiftF(1): help.edit(console); continue;
      case key::Up: case key::Left: case key::WheelForward: current = nextEnabledItem(menu.items, current, -1); continue;
      case key::Down: case key::Right: case key::WheelBackward: current = nextEnabledItem(menu.items, current, 1); continue;
      // Starting at -1 and stepping forward reaches the first enabled entry; End starts at 0 and
      // steps back, wrapping to the last one.
      case key::Home: case key::PgUp: current = nextEnabledItem(menu.items, -1, 1); continue;
      case key::End: case key::PgDn: current = nextEnabledItem(menu.items, 0, -1); continue;
      case key::RightDown: offerContextMenu(console, mouseRow, mouseCol); continue;
      case key::LeftDown: case key::LeftDouble: {
        // Only a single click is offered to the page first; a double click goes straight to the
        // menu's entries.
        if (code == key::LeftDown && page && clickOnPage(console, *page, mouseRow, mouseCol)) continue;
        const int hit = menu.at(mouseRow, mouseCol);
        if (hit < 0) continue;
        current = hit;
        // Current has already moved to the clicked entry, so chosen() returns that one.
        if (code == key::LeftDouble) return chosen();
        continue;
      }
      default: break;
    }
    // Only codes without a case of their own get here. A letter just moves the bar; choosing still
    // takes Enter or a double click.
    if (const int hot = itemWithLetter(menu.items, code); hot >= 0) current = hot;
  }
}

// Runs the menu and leaves it drawn in the inactive colours.
int runAndLeaveInactive(Console& console, Menu& menu, int current, const std::optional<Rect>& page = {}) {
  const int chosen = runMenu(console, menu, current, page);
  // After Esc the result 0 matches no entry, so the starting entry is painted as current, not the
  // one the bar had reached.
  if (const int position = menu.positionOfChoice(chosen); position >= 0) current = position;
  drawEntries(console, menu, current, lookOf(role::MenuInactive, role::Input));
  return chosen;
}

void replayOneKey(Console& console) {
  std::string& replay = screenState().replayKeys;
  if (replay.empty()) return;
  // The cast keeps character codes above 127 positive where char is signed: 0xA5 goes in as 165,
  // not -91.
  console.keyboard().put(static_cast<unsigned char>(replay.front()));
  replay.erase(0, 1);
}

}  // namespace

int verticalMenu(Console& console, int row, int col, const Value& items, int initial, std::string_view title,
                 const Value& helpCodes) {
  std::vector<DialogItem> listed = dialogItems(items);
  std::size_t width = 0;
  for (const DialogItem& item : listed) width = std::max(width, item.text.size());
  // a menu that would pass the working area's frame on the right or below
  // moves left or up, inside it
  col = std::max(0, std::min(col, Screen::kCols - 5 - static_cast<int>(width)));
  // At these limits the frame's right edge falls on kCols - 2 and its lower edge on kRows - 2. A
  // menu too large for that starts at 0.
  row = std::max(0, std::min(row, Screen::kRows - 3 - static_cast<int>(listed.size())));
  Menu menu;
  for (DialogItem& item : listed) {
    // Padding to the widest text gives an even bar and, since add() measures the padded text,
    // makes the blanks clickable too.
    item.text.resize(width, ' ');
    menu.add(std::move(item), row + 1 + static_cast<int>(menu.items.size()), col + 2);
  }
  // With no usable entry the function returns before drawing anything or taking a replay key.
  const int current = itemPosition(menu.items, initial);
  if (current < 0) return 0;
  menu.attachHelp(helpCodes);
  // Three items of width 10 at row 2, column 5 give rows 2 to 6 and columns 5 to 18; the texts
  // fill 7 to 16, with a blank and the border on either side.
  const Rect frame{row, col, row + static_cast<int>(menu.items.size()) + 1, col + static_cast<int>(width) + 3};
  const auto drawFrame = [&](std::string_view lines, Attr attr) {
    console.screen().box(frame, lines, attr);
    const std::string_view shown = trimmed(title);
    if (shown.empty()) return;
    // The title is cut to the frame's width less 4, so that with its two blanks it still leaves
    // both corners visible.
    const std::string edge = " " + std::string(shown.substr(0, static_cast<std::size_t>(std::max(frame.width() - 4, 0)))) + " ";
    console.screen().write(row, col + (frame.width() - static_cast<int>(edge.size())) / 2, edge, attr);
  };
  const MenuLook active = lookOf(role::MenuActive, role::CurrentInput);
  console.screen().fill(frame, ' ', active.other);
  drawFrame(console::kDoubleFrame, active.other);
  drawEntries(console, menu, current, active);
  // The key has to be put in before the loop starts waiting for one.
  replayOneKey(console);
  const int chosen = runAndLeaveInactive(console, menu, current);
  drawFrame(console::kSingleFrame, lookOf(role::MenuInactive, role::Input).other);
  return chosen;
}

int horizontalMenu(Console& console, int row, int col, int gap, const Value& items, int initial,
                   const Value& helpCodes, const std::optional<Rect>& page) {
  Menu menu;
  int at = col;
  for (DialogItem& item : dialogItems(items)) {
    const int width = static_cast<int>(item.text.size());
    // The first entry that would pass the right edge ends the menu; later ones are dropped even if
    // they are short enough to fit.
    if (at + width > Screen::kCols) break;
    menu.add(std::move(item), row, at);
    // A 3-character entry at column 2 with gap 2 puts the next one at column 7. A negative gap
    // counts as 0, so entries cannot overlap.
    at += width + std::max(gap, 0);
  }
  const int current = itemPosition(menu.items, initial);
  // Going past this point means the menu has at least one entry, which places.back() below relies
  // on.
  if (current < 0) return 0;
  menu.attachHelp(helpCodes);
  const MenuLook active = lookOf(role::MenuActive, role::CurrentInput);
  // Filling up to the last entry's right edge colours the gaps between entries as well.
  console.screen().fill(Rect{row, col, row, menu.places.back().right}, ' ', active.other);
  drawEntries(console, menu, current, active);
  return runAndLeaveInactive(console, menu, current, page);
}

void registerMenuFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("VACHOICE", [](xbase::Args& a) -> Value {
    Console* console = console::currentConsole();
    // Without a console the result is 0, the same as a cancelled menu.
    if (console == nullptr) return 0;
    return verticalMenu(*console, static_cast<int>(a[0].numOr(0)), static_cast<int>(a[1].numOr(0)), a[2],
                        static_cast<int>(a[3].numOr(1)), a[4].strOr(""), a[5]);
  }, Reach::Program);
  table.add("HACHOICE", [](xbase::Args& a) -> Value {
    Console* console = console::currentConsole();
    if (console == nullptr) return 0;
    std::optional<Rect> page;
    // An array of any other length is ignored, and the menu then runs without a page.
    if (a[7].isArray() && a[7].array().size() == 4) {
      const xbase::ValueList& r = a[7].array();
      page = Rect{static_cast<int>(r[0].numOr(0)), static_cast<int>(r[1].numOr(0)), static_cast<int>(r[2].numOr(0)),
                  static_cast<int>(r[3].numOr(0))};
    }
    return horizontalMenu(*console, static_cast<int>(a[0].numOr(0)), static_cast<int>(a[1].numOr(0)),
                          static_cast<int>(a[2].numOr(1)), a[3], static_cast<int>(a[5].numOr(1)), a[6], page);
  }, Reach::Program);
  table.add("SETKBUFFER", [](xbase::Args& a) {
    // Replaces whatever keys are still waiting; an argument that is not text empties the buffer.
    screenState().replayKeys = std::string(a[0].strOr(""));
    return Value();
  }, Reach::Program);
}

}  // namespace gm::screen
