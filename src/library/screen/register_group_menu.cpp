// The group's special-functions menu and the help page of its keys.
#include <algorithm>
#include <set>

#include "library/screen/alert.h"
#include "library/screen/help_texts.h"
#include "library/screen/register_group.h"
#include "library/screen/register_run.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using xbase::Value;

constexpr char kLine = static_cast<char>(0xC4);  // PL852 box line
constexpr int kHelpWidth = 76;
// The longest names keyName gives, such as "Shift+F10", have nine characters, so at least one
// blank stays before the label.
constexpr int kHelpKeyWidth = 10;

enum class ItemKind { HotKey, Register, Active };

// What the dialog item at the same position stands for. The key of an Active item is not used.
struct MenuItem {
  ItemKind kind;
  int key = 0;
};

// The same test as in entryAllowed but without its messages, as it runs for each item while the
// menu is built and only decides whether the item can be chosen.
bool conditionHolds(const GroupEntry& entry) {
  return !entry.condition.isBlock() || xbase::evalBlock(entry.condition).logicalOr(false);
}

bool rightGranted(const GroupEntry& entry) {
  return static_cast<int>(entry.right.numOr(kNoRightNeeded)) == kNoRightNeeded ||
         xbase::functions().call("USER_RIGHT", {entry.right}).logicalOr(false);
}

// "Aktywne ewidencje": the stacked registers, oldest first; the current
// one cannot be chosen. 0 when the user stays.
int chooseActiveRegister(RegisterGroup& group) {
  std::vector<DialogItem> items;
  for (std::size_t i = 0; i < group.stack.size(); ++i) {
    const GroupEntry* entry = group.registerOf(group.stack[i]);
    const Value label = entry != nullptr ? group.paddedLabel(*entry) : Value("");
    // Items are numbered from 1, because 0 or less from the dialog means nothing was chosen. With
    // 5, 7 and 9 on the stack the first two can be picked, and item 2 leads to stack[1], key 7.
    items.push_back({std::string(label.strOr("")), i + 1 < group.stack.size(), static_cast<int>(i) + 1});
  }
  console::Console* console = console::currentConsole();
  if (console == nullptr) return 9;
  const int chosen = listDialog(*console, "Aktywne ewidencje", items, 1, DialogOptions{});
  if (chosen <= 0) return 9;
  group.currentKey = group.stack[static_cast<std::size_t>(chosen - 1)];
  // Tells runGroup to leave the key on the stack; push then moves it to the top, so 5 7 9 with 7
  // chosen becomes 5 9 7.
  group.toTop = false;
  return 0;
}

}  // namespace

int groupActions() {
  RegisterGroup& group = registerGroup();
  console::Console* console = console::currentConsole();
  if (console == nullptr) return 9;
  std::vector<DialogItem> items;
  std::vector<MenuItem> meaning;
  std::set<int> named;
  const auto offer = [&](const std::pair<int, GroupEntry>& pair, ItemKind kind) {
    const Value label = group.paddedLabel(pair.second);
    // Leaving before either list grows keeps items and meaning in step, which the lookup by chosen
    // - 1 relies on.
    if (!label.isText()) return;
    std::string text = label.str();
    // A key is named once, at its first item. Hot keys are offered first, so a register sharing a
    // key with a listed hot key appears without it.
    if (named.insert(pair.first).second) text += " (" + keyName(pair.first) + ")";
    items.push_back({text, conditionHolds(pair.second) && rightGranted(pair.second), static_cast<int>(items.size()) + 1});
    meaning.push_back({kind, pair.first});
  };
  for (const auto& pair : group.hotKeys) offer(pair, ItemKind::HotKey);
  // The top of the stack is the register now open, so it is not offered as one to switch to.
  const int top = group.stack.empty() ? 0 : group.stack.back();
  for (const auto& pair : group.registers)
    if (pair.first != top) offer(pair, ItemKind::Register);
  if (!group.registers.empty()) {
    items.push_back({"Aktywne ewidencje", true, static_cast<int>(items.size()) + 1});
    meaning.push_back({ItemKind::Active, 0});
  }
  const int chosen = listDialog(*console, codepage::pl852("Wybierz akcję do wykonania"), items, 1, DialogOptions{});
  if (chosen <= 0) return 9;
  const MenuItem item = meaning[static_cast<std::size_t>(chosen - 1)];
  if (item.kind == ItemKind::Active) return chooseActiveRegister(group);
  if (item.kind == ItemKind::Register) {
    // Asked again at the choice, this time with a message on refusal. The 0 then keeps runGroup
    // from taking an earlier key for a switch.
    if (!entryAllowed(group.registerOf(item.key))) {
      group.currentKey = 0;
      return 9;
    }
    // The register is not started here: runGroup finds the key once the block of the open register
    // has returned. No Esc is sent as in switchRegister; the 0 returned tells the caller.
    group.currentKey = item.key;
    registerSession().switching = true;
    endOfAction(9, true);
    return 0;
  }
  const GroupEntry* entry = group.hotKeyOf(item.key);
  RegisterRun* run = currentRegister();
  if (run != nullptr) run->unbindNavigation();
  // The block is copied for the call because the action may change the hot key list that entry
  // points into.
  if (entry != nullptr && rightGranted(*entry)) xbase::evalBlock(Value(entry->block));
  else showMessage(*console, codepage::pl852("Brak uprawnień do wykonania funkcji."));
  if (run != nullptr) run->bindNavigation();
  return 9;
}

void describeGroupKeys(const std::string& topic) {
  const RegisterGroup& group = registerGroup();
  const std::string rule(kHelpWidth, kLine);
  std::string text = "Klawisze funkcyjne\r\n" + rule + "\r\n";
  std::set<int> listed;
  const auto describe = [&](const std::vector<std::pair<int, GroupEntry>>& list) {
    for (const auto& [key, entry] : list) {
      const Value label = group.paddedLabel(entry);
      // The label is tested first, so an unlabelled hot key does not use up its key and a register
      // on the same key is still described.
      if (!label.isText() || !listed.insert(key).second) continue;
      std::string name = keyName(key);
      name.resize(kHelpKeyWidth, ' ');
      text += name + label.str() + "\r\n";
    }
  };
  describe(group.hotKeys);
  text += rule + "\r\n";
  describe(group.registers);
  // The page replaces an earlier one under the same topic, so it has to be made again after the
  // keys change.
  helpState().named[topic.empty() ? "KLAWISZEFUNKCYJNE" : topic] = text;
}

}  // namespace gm::screen
