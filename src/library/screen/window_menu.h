// The menu bar of a register window (MTEWIDENGR, windowed_register.cpp):
// items with a caption ("~" before the shortcut letter), shortcut key codes
// that act without Alt, and an action or a submenu. The bar is drawn on one
// screen row; a shortcut of an enabled item runs its action, or shows its
// submenu as a list and runs the chosen entry's action.
//
// `aHotKeys` holds one binding per item - its keys, enabled or not - and is
// what a key is looked up in: adding an item binds its keys (a submenu's
// own items' keys as well), disabling unbinds them. Captions are PL852.
// Needs the current console to show a submenu; one thread (each register
// thread has its own current bar).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/xbase/value.h"

namespace gm::screen {

struct MenuBarItem {
  std::string caption;            // PL852, "~" before the shortcut letter
  std::vector<int> keys;          // shortcut key codes
  std::function<void()> action;   // empty for a submenu
  std::vector<MenuBarItem> submenu;
  xbase::Value right;             // a rights level (USER_RIGHT), or NIL for none needed
};

class BWvtMenu {
 public:
  struct HotKey {
    std::vector<int> keys;
    int item = 0;          // 1-based item of the bar
    int subItem = 0;       // 1-based entry of its submenu, 0 for the item itself
    bool enabled = true;
  };

  // Empties the bar.
  void Create();
  // Adds the item (its keys bound unless disabled); returns its number.
  int AddItem(MenuBarItem item, bool enabled = true);
  void DelItem(int item);
  void EnableItem(int item);
  void DisableItem(int item);
  // The number of the item with that caption ("~" ignored), or 0.
  int FindItembyCaption(std::string_view caption) const;
  void SetHotKey(int item);
  void SetHotKeys();
  void UnSetHotKey(int item);
  void UnSetHotKeys();

  std::vector<HotKey> aHotKeys;

  std::size_t size() const { return items_.size(); }
  const MenuBarItem& item(int number) const { return items_[static_cast<std::size_t>(number - 1)]; }
  bool enabled(int item) const;
  // The enabled binding of the key, if any.
  std::optional<HotKey> boundTo(int key) const;
  // The bar on the row from column `left`, at most `width` cells.
  void draw(console::Screen& screen, int row, int left, int width) const;

 private:
  void bindItem(int item, bool enabled);
  std::vector<MenuBarItem> items_;
};

// SETMENU: a bar of the items; an item whose right is a number not granted
// by USER_RIGHT is added disabled.
BWvtMenu setMenu(std::vector<MenuBarItem> items);
// ACTIVATEMENU: runs the action of the binding (an item's, or its submenu's
// entry; a submenu item alone shows the submenu and runs the chosen entry).
void activateMenu(const BWvtMenu& menu, const BWvtMenu::HotKey& chosen);

}  // namespace gm::screen
