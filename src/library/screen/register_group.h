// Register groups and hot keys. A group binds related registers to keys
// so that the user moves between them without the menus: the registers
// opened form a return stack of at most 8, Esc returns to the previous
// one, "Zakończ" ends the whole group, and the special-functions menu
// (EWGRMACTIONS) lists the group's registers and the current register's
// hot keys. Hot keys are actions bound to keys inside a register; each
// register adds its own when it starts and they are dropped when it ends.
//
// Labels are padded with "." to the width of the longest label added so
// far (all labels again when a longer one arrives); a register added
// without a label shows only dots, a hot key without one works by its key
// but is listed nowhere. Rights: an entry's right is a rights level
// (USER_RIGHT), 6 needing none; its condition a block that must give .T.
//
// The register engine calls startInGroup (STARTGREWID), endOfAction
// (ENDEWID) and bindGroupKeys/unbindGroupKeys (SET_T/UNSET_T, which fall
// back to the module's LOCALSET/LOCALUNSET outside a group).
//
// The state is the session's (a context extension), so register windows
// in threads of their own, each with its own context, never share it
// unguarded. Needs the console for the menus and the keys; one thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/keyboard.h"
#include "platform/xbase/context.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

class RegisterRun;

inline constexpr int kGroupStackDepth = 8;
inline constexpr int kNoRightNeeded = 6;

// A register of the group (start block) or a hot key (action block).
struct GroupEntry {
  xbase::Value block;
  std::optional<std::string> label;  // as given, without padding
  xbase::Value right = kNoRightNeeded;
  xbase::Value condition;            // a block, or NIL for always
  xbase::Value description;
};

struct RegisterGroup {
  explicit RegisterGroup(xbase::Context&) {}
  std::vector<std::pair<int, GroupEntry>> registers;
  std::vector<std::pair<int, GroupEntry>> hotKeys;
  std::vector<int> stack;   // keys of the opened registers, oldest first
  int currentKey = 0;       // the register to start next
  bool toTop = true;
  int labelWidth = 0;
  std::vector<std::unique_ptr<console::ScopedKeyBinding>> bindings;

  bool running() const { return !stack.empty(); }
  const GroupEntry* registerOf(int key) const;
  const GroupEntry* hotKeyOf(int key) const;
  // The label padded to the width, NIL for a hot key without one.
  xbase::Value paddedLabel(const GroupEntry& entry) const;
  // Adds (or replaces) an entry; a longer label widens every label.
  void add(std::vector<std::pair<int, GroupEntry>>& list, int key, GroupEntry entry);
};

RegisterGroup& registerGroup();

// FKEYDESC: the name of a key code ("F1", "Shift+F11", "CTRL+A", "ALT+Z"
// ...), "" for anything else.
std::string keyName(const xbase::Value& key);

// CONDRIGHT: whether the entry of the key may run now; says why not,
// except when its condition is false.
bool entryAllowed(const GroupEntry* entry);

// EWGRDO: runs the group from the register bound to the start key, the
// session's settings made again first.
void runGroup(int startKey);
// Runs `body` as the one register of a group of its own, bound to `key`,
// so that hot keys work in a register started outside a group; the group's
// registers are given back afterwards.
void runAsOwnGroup(int key, const std::function<void()>& body);
// EWGRMACTIONS: 9, or 0 when the user switched to another register.
int groupActions();
// EWGRDESCRIPT: the help page of the group's keys under the topic.
void describeGroupKeys(const std::string& topic);

// Engine hooks.
void startInGroup(RegisterRun& run);
bool endOfAction(int entry, bool switching);
void bindGroupKeys();
void unbindGroupKeys();
// The register no longer has the module's keys on (it ended); whether it
// had them.
bool forgetLocalKeys(const RegisterRun* run);

// EWGRCLEAR, EWGRADD, HKEYADD, HKEYDEL, HKEYGET, GETHOTKEYS, GETACTIONS,
// EWGRDO, EWGRMACTIONS, EWGRDESCRIPT, OFF_MODI, SET_T, UNSET_T,
// STARTGREWID, ENDEWID, FKEYDESC, CONDRIGHT, SS_AREA, SR_AREA.
void registerGroupFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
