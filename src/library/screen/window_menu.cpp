/*
 * Keeps a menu bar's items and their key bindings in two lists that must stay in step: a binding
 * names its item by position, counted from 1. Whether an item is enabled is recorded only in its
 * bindings, so drawing and key lookup both read it there. setMenu builds a bar from items and
 * their rights; a key then goes through boundTo, and the binding found is handed to activateMenu,
 * which runs an action directly or after a choice from the submenu.
 */
#include "library/screen/window_menu.h"

#include <algorithm>

#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

std::string withoutTilde(std::string_view caption) {
  std::string text(caption);
  std::erase(text, '~');
  return text;
}

// A right that is not a number needs no check; for a numeric one, an answer without a logical
// value counts as refusal.
bool granted(const xbase::Value& right) {
  return !right.isNumber() || xbase::functions().call("USER_RIGHT", {right}).logicalOr(false);
}

}  // namespace

void BWvtMenu::Create() {
  items_.clear();
  aHotKeys.clear();
}

void BWvtMenu::bindItem(int item, bool enabled) {
  const MenuBarItem& added = this->item(item);
  // Added even when the item has no keys, because enabled() looks for a binding with subItem 0;
  // submenu entries get one only when they have keys.
  aHotKeys.push_back({added.keys, item, 0, enabled});
  for (std::size_t i = 0; i < added.submenu.size(); ++i)
    if (!added.submenu[i].keys.empty())
      aHotKeys.push_back({added.submenu[i].keys, item, static_cast<int>(i) + 1, enabled});
}

int BWvtMenu::AddItem(MenuBarItem item, bool enabled) {
  items_.push_back(std::move(item));
  const int number = static_cast<int>(items_.size());
  bindItem(number, enabled);
  return number;
}

void BWvtMenu::DelItem(int item) {
  if (item < 1 || item > static_cast<int>(items_.size())) return;
  items_.erase(items_.begin() + (item - 1));
  std::erase_if(aHotKeys, [item](const HotKey& h) { return h.item == item; });
  // Later items have moved up one place, so their bindings follow: after item 3 is deleted, those
  // of item 4 say 3.
  for (HotKey& h : aHotKeys)
    if (h.item > item) --h.item;
}

void BWvtMenu::SetHotKey(int item) {
  for (HotKey& h : aHotKeys)
    if (h.item == item) h.enabled = true;
}

// Covers the submenu's bindings too, and keeps them in the list so that SetHotKey can switch them
// on again.
void BWvtMenu::UnSetHotKey(int item) {
  for (HotKey& h : aHotKeys)
    if (h.item == item) h.enabled = false;
}

void BWvtMenu::SetHotKeys() {
  for (HotKey& h : aHotKeys) h.enabled = true;
}

void BWvtMenu::UnSetHotKeys() {
  for (HotKey& h : aHotKeys) h.enabled = false;
}

void BWvtMenu::EnableItem(int item) { SetHotKey(item); }
void BWvtMenu::DisableItem(int item) { UnSetHotKey(item); }

bool BWvtMenu::enabled(int item) const {
  return std::any_of(aHotKeys.begin(), aHotKeys.end(),
                     [item](const HotKey& h) { return h.item == item && h.subItem == 0 && h.enabled; });
}

int BWvtMenu::FindItembyCaption(std::string_view caption) const {
  const std::string sought = withoutTilde(caption);
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (withoutTilde(items_[i].caption) == sought) return static_cast<int>(i) + 1;
  return 0;
}

std::optional<BWvtMenu::HotKey> BWvtMenu::boundTo(int key) const {
  // When two enabled bindings share a key, the one added first wins.
  for (const HotKey& h : aHotKeys)
    if (h.enabled && std::find(h.keys.begin(), h.keys.end(), key) != h.keys.end()) return h;
  return std::nullopt;
}

void BWvtMenu::draw(console::Screen& screen, int row, int left, int width) const {
  const console::Attr normal = roleAttr(role::Normal);
  const console::Attr letter = roleAttr(role::Input);
  screen.fill(console::Rect{row, left, row, left + width - 1}, ' ', normal);
  int col = left + 1;
  const int end = left + width;
  for (std::size_t i = 0; i < items_.size() && col < end; ++i) {
    const bool on = enabled(static_cast<int>(i) + 1);
    const std::string& caption = items_[i].caption;
    for (std::size_t c = 0; c < caption.size() && col < end; ++c) {
      if (caption[c] == '~') continue;
      // The tilde takes no cell, so "~Kasuj" fills five, and its K gets the input colour only
      // while the item is enabled.
      const bool shortcut = on && c > 0 && caption[c - 1] == '~';
      screen.write(row, col++, std::string(1, caption[c]), shortcut ? letter : normal);
    }
    col += 2;
  }
}

BWvtMenu setMenu(std::vector<MenuBarItem> items) {
  BWvtMenu menu;
  menu.Create();
  for (MenuBarItem& item : items) {
    const bool enabled = granted(item.right);
    menu.AddItem(std::move(item), enabled);
  }
  return menu;
}

// The binding must come from this same bar, as neither of its numbers is range-checked here.
void activateMenu(const BWvtMenu& menu, const BWvtMenu::HotKey& chosen) {
  const MenuBarItem& item = menu.item(chosen.item);
  if (chosen.subItem > 0) {
    const MenuBarItem& entry = item.submenu[static_cast<std::size_t>(chosen.subItem - 1)];
    if (entry.action) entry.action();
    return;
  }
  if (item.submenu.empty()) {
    if (item.action) item.action();
    return;
  }
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  std::vector<DialogItem> entries;
  // Each entry carries its position counted from 1, which is how the picked number leads back to
  // the submenu; zero or less means no choice.
  for (std::size_t i = 0; i < item.submenu.size(); ++i)
    entries.push_back({withoutTilde(item.submenu[i].caption), granted(item.submenu[i].right), static_cast<int>(i) + 1});
  const int picked = listDialog(*console, withoutTilde(item.caption), entries, 1, DialogOptions{});
  if (picked <= 0) return;
  const MenuBarItem& entry = item.submenu[static_cast<std::size_t>(picked - 1)];
  if (entry.action) entry.action();
}

}  // namespace gm::screen
