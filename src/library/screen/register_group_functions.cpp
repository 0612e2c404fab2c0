/*
 * Lets programs build, inspect and run a register group through the function table. The adding,
 * deleting and clearing functions edit the two lists of the session's RegisterGroup, which
 * runGroup, the menu and the help page then read. The registers must be added before EWGRDO,
 * because a start key without an entry ends the group at once. Hot keys belong in a register's own
 * start, since runGroup drops them after each register. SS_AREA and SR_AREA stand apart and save
 * and restore the place in the work areas.
 */
#include "library/screen/register_group.h"

#include "library/screen/register_run.h"
#include "library/screen/register_windows.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;

// The key is the first argument and is read by the callers. A label that is not text stays unset,
// which is not the same as an empty one: paddedLabel gives NIL for the first and dots for the
// second.
GroupEntry entryFromArgs(Args& a) {
  GroupEntry entry;
  entry.block = a[1];
  if (a[2].isText()) entry.label = a[2].str();
  entry.right = a[3].isNumber() ? a[3] : Value(kNoRightNeeded);
  entry.condition = a[4];
  entry.description = a[5];
  return entry;
}

// {{key, {block, label, right, condition, description}}, ...}
Value dictionaryOf(const RegisterGroup& group, const std::vector<std::pair<int, GroupEntry>>& list) {
  // Labels go out padded, so "ab" at width 4 is seen as "ab..". The list of pairs is built anew on
  // each call, and entries added later do not appear in one already handed out.
  xbase::ValueList pairs;
  for (const auto& [key, entry] : list)
    pairs.push_back(Value::makeArray(
        {key, Value::makeArray({entry.block, group.paddedLabel(entry), entry.right, entry.condition, entry.description})}));
  return Value::makeArray(std::move(pairs));
}

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

}  // namespace

void registerGroupFunctions(xbase::FunctionTable& table) {
  table.add("EWGRCLEAR", [](Args&) {
    RegisterGroup& group = registerGroup();
    // The stack, the current key and the label width are left alone; runGroup resets the stack and
    // the width when it ends.
    group.registers.clear();
    group.hotKeys.clear();
    return Value();
  }, Reach::Program);
  table.add("EWGRADD", [](Args& a) {
    RegisterGroup& group = registerGroup();
    GroupEntry entry = entryFromArgs(a);
    // A register always gets a label, if only an empty one, so that the menu lists it as dots.
    // HKEYADD leaves a missing label unset, and such a hot key works by its key alone.
    if (!entry.label) entry.label = std::string();
    group.add(group.registers, static_cast<int>(a[0].numOr(0)), std::move(entry));
    return Value();
  }, Reach::Program);
  table.add("HKEYADD", [](Args& a) {
    RegisterGroup& group = registerGroup();
    group.add(group.hotKeys, static_cast<int>(a[0].numOr(0)), entryFromArgs(a));
    return Value();
  }, Reach::Program);
  table.add("HKEYDEL", [](Args& a) -> Value {
    RegisterGroup& group = registerGroup();
    const int key = static_cast<int>(a[0].numOr(0));
    for (auto it = group.hotKeys.begin(); it != group.hotKeys.end(); ++it) {
      if (it->first != key) continue;
      // The label must be taken before the erase, which destroys the entry and invalidates the
      // iterator. One match is enough, since add keeps a key only once in a list.
      const Value label = group.paddedLabel(it->second);
      group.hotKeys.erase(it);
      return label;
    }
    return Value();
  }, Reach::Program);
  table.add("HKEYGET", [](Args&) { return dictionaryOf(registerGroup(), registerGroup().hotKeys); }, Reach::Program);
  table.add("GETHOTKEYS", [](Args&) { return dictionaryOf(registerGroup(), registerGroup().hotKeys); }, Reach::Program);
  table.add("GETACTIONS", [](Args&) { return dictionaryOf(registerGroup(), registerGroup().registers); }, Reach::Program);
  // EWGRDO(start key, windowed): the session's settings made again (the
  // header's company label with them); windowed, the key's register opens
  // in a window of its own, otherwise the group runs here.
  table.add("EWGRDO", [](Args& a) {
    // SAMBA is optional: a program without that function goes straight on to the group.
    if (xbase::functions().find("SAMBA") != nullptr) xbase::functions().call("SAMBA", xbase::ValueList{});
    const int key = static_cast<int>(a[0].numOr(0));
    if (a[1].logicalOr(false)) {
      startRegisterWindow(key);
      return Value();
    }
    runGroup(key);
    return Value();
  }, Reach::Program);
  table.add("EWGRMACTIONS", [](Args&) { return Value(groupActions()); }, Reach::Program);
  table.add("EWGRDESCRIPT", [](Args& a) {
    describeGroupKeys(std::string(a[0].strOr("")));
    return Value();
  }, Reach::Program);
  table.add("OFF_MODI", [](Args& a) {
    // With the right granted nothing changes. Otherwise the named positions of the array AM_K are
    // set to 0 in place, for whatever reads that variable afterwards.
    if (xbase::functions().call("USER_RIGHT", {a[0]}).logicalOr(false)) return Value();
    Value* labels = xbase::context().memvars.find("AM_K");
    if (labels == nullptr || !labels->isArray()) return Value();
    // A single number is treated as a list of one. Positions count from 1: with four labels, {2,
    // 5} clears the second and passes over the 5, as it does over anything that is not a number.
    const xbase::ValueList entries = a[1].isArray() ? a[1].array() : xbase::ValueList{a[1]};
    for (const Value& entry : entries) {
      const int n = static_cast<int>(entry.numOr(0));
      if (n >= 1 && n <= static_cast<int>(labels->array().size())) labels->array()[static_cast<std::size_t>(n - 1)] = 0;
    }
    return Value();
  }, Reach::Program);
  table.add("SET_T", [](Args&) {
    bindGroupKeys();
    return Value();
  }, Reach::Program);
  table.add("UNSET_T", [](Args&) {
    unbindGroupKeys();
    return Value();
  }, Reach::Program);
  table.add("STARTGREWID", [](Args&) {
    if (RegisterRun* run = currentRegister()) startInGroup(*run);
    return Value();
  }, Reach::Program);
  table.add("ENDEWID", [](Args& a) { return Value(endOfAction(static_cast<int>(a[0].numOr(0)), a[1].logicalOr(false))); },
            Reach::Program);
  table.add("FKEYDESC", [](Args& a) { return Value(keyName(a[0])); }, Reach::Program);
  table.add("SS_AREA", [](Args&) {
    // Gives {area, record, order}, with 0 for the last two when no table is open in the area.
    // SR_AREA takes the same three values in the same order.
    table::Table* current = areas().currentTable();
    return Value::makeArray({areas().current(), current != nullptr ? static_cast<double>(current->recno()) : 0.0,
                             current != nullptr ? current->order() : 0});
  }, Reach::Program);
  table.add("SR_AREA", [](Args& a) {
    if (!a[0].isArray() || a[0].array().size() < 3) return Value();
    const xbase::ValueList& saved = a[0].array();
    // The area is selected first because the current table, and so the record and the order,
    // depend on it. {3, 120, 2} selects area 3, goes to record 120 and sets order 2; {3, 0, 0}
    // only selects the area.
    if (saved[0].isNumber() && saved[0].num() > 0) areas().select(static_cast<int>(saved[0].num()));
    table::Table* current = areas().currentTable();
    if (current == nullptr) return Value();
    if (saved[1].numOr(0) > 0) current->goTo(static_cast<std::uint32_t>(saved[1].num()));
    if (saved[2].numOr(0) > 0) current->setOrder(static_cast<int>(saved[2].num()));
    return Value();
  }, Reach::Program);
}

}  // namespace gm::screen
