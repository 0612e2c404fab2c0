// The group runner with its return stack, the keys bound while a register
// of a group waits in its menu, and the engine's group hooks.
#include "library/screen/register_group.h"

#include <algorithm>
#include <array>

#include "library/screen/alert.h"
#include "library/screen/register_run.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"

namespace gm::screen {

namespace {

using xbase::Value;

// The pointer goes straight into the list, so adding or removing an entry can leave it dangling.
// Null when the key is not there.
const GroupEntry* entryOf(const std::vector<std::pair<int, GroupEntry>>& list, int key) {
  for (const auto& [entryKey, entry] : list)
    if (entryKey == key) return &entry;
  return nullptr;
}

bool userHasRight(const Value& right) {
  // A right that is not a number counts as kNoRightNeeded, and that level passes without calling
  // USER_RIGHT. An answer that is not logical counts as refusal.
  return static_cast<int>(right.numOr(kNoRightNeeded)) == kNoRightNeeded ||
         xbase::functions().call("USER_RIGHT", {right}).logicalOr(false);
}

// Push: a new key goes on top (dropping the oldest at full depth); a key
// already on the stack moves to the top.
void push(std::vector<int>& stack, int key) {
  // With keys 1 to 8 on the stack, pushing 3 gives 1 2 4 5 6 7 8 3, and pushing 9 drops the 1 and
  // gives 2 to 9. A key is therefore on the stack once at most.
  const auto at = std::find(stack.begin(), stack.end(), key);
  if (at != stack.end()) {
    stack.erase(at);
  } else if (static_cast<int>(stack.size()) >= kGroupStackDepth) {
    stack.erase(stack.begin());
  }
  stack.push_back(key);
}

// A register key while a register of the group waits: the register is
// left (its menu gets Esc) and the group starts the chosen one.
void switchRegister(int key) {
  RegisterGroup& group = registerGroup();
  // The key must be set before Esc reaches the menu: runGroup takes Esc with currentKey 0 as a
  // return to the previous register, and with a key set as a switch. A refusal puts the 0 back, so
  // the waiting register stays and a later Esc means return again.
  group.currentKey = key;
  if (!entryAllowed(group.registerOf(key))) {
    group.currentKey = 0;
    return;
  }
  endOfAction(9, registerSession().switching);
  if (console::Console* console = console::currentConsole()) console->keyboard().put(console::key::Esc);
}

void runHotKey(int key) {
  RegisterGroup& group = registerGroup();
  const GroupEntry* entry = group.hotKeyOf(key);
  if (!entryAllowed(entry)) return;
  // The block is copied because the action may itself add or delete hot keys, which would
  // invalidate the entry.
  const Value action = entry->block;
  RegisterRun* run = currentRegister();
  // The register's navigation keys are off while the action runs, so that they do not move the
  // register underneath it; afterwards they are bound again and the highlight is shown.
  if (run != nullptr) run->unbindNavigation();
  xbase::evalBlock(action);
  if (run != nullptr) {
    run->bindNavigation();
    run->highlightOn();
  }
}

// The registers whose menu has the module's own keys on (LOCALSET), each
// taking them off once: a register started under another one's record
// ends its own keys without touching its caller's.
struct LocalKeys {
  explicit LocalKeys(xbase::Context&) {}
  std::vector<const RegisterRun*> bound;
};

}  // namespace

RegisterGroup& registerGroup() { return xbase::context().extension<RegisterGroup>(); }

const GroupEntry* RegisterGroup::registerOf(int key) const { return entryOf(registers, key); }
const GroupEntry* RegisterGroup::hotKeyOf(int key) const { return entryOf(hotKeys, key); }

Value RegisterGroup::paddedLabel(const GroupEntry& entry) const {
  if (!entry.label) return Value();
  std::string label = *entry.label;
  // With labelWidth 6 the label "abc" becomes "abc...", and an empty label becomes six dots.
  if (static_cast<int>(label.size()) < labelWidth) label.resize(static_cast<std::size_t>(labelWidth), '.');
  return Value(label);
}

void RegisterGroup::add(std::vector<std::pair<int, GroupEntry>>& list, int key, GroupEntry entry) {
  // The width only grows here, also when an entry is replaced by one with a shorter label;
  // runGroup sets it back to 0 at the end.
  if (entry.label) labelWidth = std::max(labelWidth, static_cast<int>(entry.label->size()));
  for (auto& [entryKey, existing] : list)
    if (entryKey == key) {
      existing = std::move(entry);
      return;
    }
  list.emplace_back(key, std::move(entry));
}

std::string keyName(const Value& key) {
  if (!key.isNumber()) return {};
  const int code = static_cast<int>(key.num());
  const auto numbered = [](std::string_view stem, int n) { return std::string(stem) + std::to_string(n); };
  // These codes are settled first because some also fall in the ranges below: 23 would otherwise
  // come out as "CTRL+W".
  switch (code) {
    case 28: return "F1";
    case 32: return "[Spacja]";
    case 281: return "ALT+P";
    case 305: return "ALT+N";
    case 274: return "ALT+E";
    case 401: return std::string("Ctrl+") + static_cast<char>(25);
    case 397: return std::string("Ctrl+") + static_cast<char>(24);
    case 30: return "Ctrl+PgDn";
    case 31: return "Ctrl+PgUp";
    case 23: return "Ctrl+End";
    case 29: return "Ctrl+Home";
    default: break;
  }
  // Each range is turned into a number by its own offset: -1 gives F2 and -9 gives F10, while -40
  // and -41 give F11 and F12. The other three families start at 1, as -10 gives Shift+F1, and have
  // their 11 and 12 in a separate pair too.
  if (code >= -9 && code <= -1) return numbered("F", -code + 1);
  if (code == -40 || code == -41) return numbered("F", -code - 29);
  if (code >= -19 && code <= -10) return numbered("Shift+F", -code - 9);
  if (code == -42 || code == -43) return numbered("Shift+F", -code - 31);
  if (code >= -29 && code <= -20) return numbered("Ctrl+F", -code - 19);
  if (code == -44 || code == -45) return numbered("Ctrl+F", -code - 33);
  if (code >= -39 && code <= -30) return numbered("Alt+F", -code - 29);
  if (code == -46 || code == -47) return numbered("Alt+F", -code - 35);
  if (code >= 1 && code <= 26) return std::string("CTRL+") + static_cast<char>('A' + code - 1);
  // The position is the letter: 286 comes first and gives ALT+A, 300 comes last and gives ALT+Z.
  constexpr std::array<int, 26> kAltLetters = {286, 304, 302, 288, 274, 289, 290, 291, 279, 292, 293, 294, 306,
                                               305, 280, 281, 272, 275, 287, 276, 278, 303, 273, 301, 277, 300};
  for (std::size_t i = 0; i < kAltLetters.size(); ++i)
    if (kAltLetters[i] == code) return std::string("ALT+") + static_cast<char>('A' + i);
  return {};
}

bool entryAllowed(const GroupEntry* entry) {
  if (entry == nullptr) {
    showMessage(codepage::pl852("Błędny opis ewidencji/funkcji"));
    return false;
  }
  // A false condition refuses without a message, and it is tried before the right, so the user is
  // not told of a missing right for something that does not apply now.
  if (entry->condition.isBlock() && !xbase::evalBlock(entry->condition).logicalOr(false)) return false;
  if (userHasRight(entry->right)) return true;
  showMessage(codepage::pl852("Brak uprawnień do wykonania funkcji"));
  return false;
}

void runGroup(int startKey) {
  RegisterGroup& group = registerGroup();
  group.currentKey = startKey;
  // The loop ends when currentKey names no register, which is also how a 0 ends the group as long
  // as no register is bound to key 0.
  while (const GroupEntry* entry = group.registerOf(group.currentKey)) {
    group.toTop = true;
    push(group.stack, group.currentKey);
    // Reset before the block runs, so that a key found afterwards was chosen while this register
    // was open.
    group.currentKey = 0;
    // Copied, since the block may clear or change the registers while it runs.
    const Value start = entry->block;
    xbase::evalBlock(start);
    group.hotKeys.clear();
    console::Console* console = console::currentConsole();
    const bool escaped = console != nullptr && console->keyboard().lastKey() == console::key::Esc;
    // With 5 and 7 on the stack, Esc in 7 leaves 5 and starts it again; Esc in 5 then empties the
    // stack, currentKey stays 0 and the group ends. The key test is needed because switchRegister
    // sends an Esc of its own.
    if (group.currentKey == 0 && escaped) {
      group.stack.pop_back();
      if (!group.stack.empty()) group.currentKey = group.stack.back();
    } else if (group.toTop) {
      std::erase(group.stack, group.currentKey);
    }
  }
  // An empty stack is what makes running() false, so from here on the engine hooks behave as
  // outside a group.
  group.stack.clear();
  if (xbase::functions().find("TRACEINIT") != nullptr) xbase::functions().call("TRACEINIT", xbase::ValueList{});
  group.labelWidth = 0;
  group.hotKeys.clear();
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  for (int area = 1; area <= table::WorkAreas::kAreaCount; ++area)
    if (table::Table* table = areas.table(area)) table->commit();
}

void runAsOwnGroup(int key, const std::function<void()>& body) {
  RegisterGroup& group = registerGroup();
  // Only the registers are kept and given back. runGroup also clears the stack, the hot keys and
  // the label width, so this is for use while no group is running.
  const std::vector<std::pair<int, GroupEntry>> outer = group.registers;
  group.registers.clear();
  GroupEntry entry;
  // The body is held by reference, which holds good because runGroup has finished with the block
  // before this function returns.
  entry.block = Value(xbase::nativeBlock([&body](std::span<Value>) {
    body();
    return Value();
  }));
  group.add(group.registers, key, std::move(entry));
  runGroup(key);
  group.registers = outer;
}

void startInGroup(RegisterRun& run) {
  // runGroup pushes the key before it evaluates the start block, so a register started by that
  // block already finds the group running.
  if (registerGroup().running()) run.placeCurrentOnFullPage();
}

bool endOfAction(int, bool) { return true; }

void bindGroupKeys() {
  RegisterGroup& group = registerGroup();
  console::Console* console = console::currentConsole();
  if (!group.running() || console == nullptr) {
    xbase::functions().call("LOCALSET", xbase::ValueList{});
    // LOCALSET is called each time, but the register is noted once, so a single unbinding clears
    // its mark.
    std::vector<const RegisterRun*>& bound = xbase::context().extension<LocalKeys>().bound;
    if (std::ranges::find(bound, currentRegister()) == bound.end()) bound.push_back(currentRegister());
    return;
  }
  // Registers are bound first and hot keys after them, so on a key in both lists the hot key is
  // the later binding. Each call adds to the list, and unbindGroupKeys takes off all of it.
  for (const auto& [key, entry] : group.registers)
    group.bindings.push_back(std::make_unique<console::ScopedKeyBinding>(console->keyboard(), key, switchRegister));
  for (const auto& [key, entry] : group.hotKeys)
    group.bindings.push_back(std::make_unique<console::ScopedKeyBinding>(console->keyboard(), key, runHotKey));
}

void unbindGroupKeys() {
  // The bindings are removed from the back, one at a time, so each gives its key back in the
  // reverse order of binding; clear() promises no such order.
  RegisterGroup& group = registerGroup();
  while (!group.bindings.empty()) group.bindings.pop_back();
  // LOCALUNSET runs only for a register that bound the module's keys, and the mark goes first, so
  // a second call does nothing.
  if (!forgetLocalKeys(currentRegister())) return;
  xbase::functions().call("LOCALUNSET", xbase::ValueList{});
}

bool forgetLocalKeys(const RegisterRun* run) {
  std::vector<const RegisterRun*>& bound = xbase::context().extension<LocalKeys>().bound;
  const auto found = std::ranges::find(bound, run);
  if (found == bound.end()) return false;
  bound.erase(found);
  return true;
}

}  // namespace gm::screen
