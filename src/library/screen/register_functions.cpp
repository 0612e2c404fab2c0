/*
 * Puts the register engine within reach of programs by adding named functions to the xbase
 * function table. The page functions are wrapped by onRegister, which finds the innermost run at
 * the moment of the call and hands it over with the arguments. ISINSCOPE and SCOPEHOME work on the
 * current work area's table instead and give false when there is none. The switching flag and the
 * held key bindings live in the register session, so they outlast a single call.
 */
#include "library/screen/register_functions.h"

#include <array>

#include "library/screen/key_binding_value.h"
#include "library/screen/register_engine.h"
#include "library/screen/register_run.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;
namespace key = console::key;

// The keys SECUNSETT frees; SECSETT restores from the saved list, not from this array.
constexpr std::array kNavigationKeys = {key::Up,   key::WheelForward, key::Down, key::WheelBackward, key::PgUp,
                                        key::PgDn, key::Home,         key::End,  key::F10};

// The fraction is cut off toward zero, so 3.7 gives 3 and -3.7 gives -3.
int integer(const Value& v, int fallback = 0) { return static_cast<int>(v.numOr(fallback)); }

Value runFromArgs(Args& a) {
  if (console::Console* console = console::currentConsole()) runRegister(*console, registerCallOf(a));
  return Value();
}

// A page function of the innermost register; nothing outside registers.
template <typename Action>
xbase::NativeFunction onRegister(Action action) {
  // The run is looked up on each call, not when the table is filled, so one table entry serves
  // whichever register is innermost at that moment.
  return [action](Args& a) -> Value {
    if (RegisterRun* run = currentRegister()) return action(*run, a);
    return Value();
  };
}

// The result of the move is dropped: the calling hook gets NIL whatever the method returns.
template <typename Move>
void addMove(xbase::FunctionTable& table, std::string_view name, Move move) {
  table.add(name, onRegister([move](RegisterRun& run, Args&) {
    (run.*move)();
    return Value();
  }), Reach::Program);
}

table::Table* currentTable() { return xbase::context().extension<table::WorkAreas>().currentTable(); }

// ISINSCOPE's key: a text is compiled and evaluated, a block evaluated.
Value scopeKeyValue(const Value& key) {
  // A text of blanks only, or a value that is neither text nor block, gives NIL without evaluating
  // anything.
  if (key.isBlock()) return xbase::evalBlock(key);
  if (key.isText() && key.str().find_first_not_of(' ') != std::string::npos) return xbase::evaluate(key.str());
  return Value();
}

}  // namespace

RegisterCall registerCallOf(xbase::Args& a) {
  // Only the four coordinates and the suffix are converted here. The other arguments are handed on
  // as the values they came as, so their type still has to be checked where they are used.
  RegisterCall call;
  call.top = integer(a[0]);
  call.left = integer(a[1]);
  call.bottom = integer(a[2]);
  call.right = integer(a[3]);
  call.area = a[4];
  call.scopeKey = a[5];
  call.condition = a[6];
  call.suffix = std::string(a[7].strOr(""));
  call.reuseDeleted = a[8];
  call.takeOver = a[9];
  call.linesPerRecord = a[10];
  call.helpCodes = a[11];
  return call;
}

void registerRegisterFunctions(xbase::FunctionTable& table) {
  table.add("EWIDENGR", runFromArgs, Reach::Program);
  table.add("CONTROL", onRegister([](RegisterRun& run, Args& a) {
    const int slot = integer(a[0]);
    // Slots count from 1. The check keeps the cast to Hook within the slots that have a prefix;
    // other numbers, and a slot that is not a number, give NIL.
    if (slot < 1 || slot > static_cast<int>(kHookPrefixes.size())) return Value();
    return run.hook(static_cast<Hook>(slot), a[1], a[2], a[3]);
  }), Reach::Program);
  addMove(table, "LHOME", &RegisterRun::home);
  addMove(table, "KY1", &RegisterRun::home);
  addMove(table, "LUP", &RegisterRun::up);
  addMove(table, "LDOWN", &RegisterRun::down);
  addMove(table, "LPGUP", &RegisterRun::pageUp);
  addMove(table, "LPGDN", &RegisterRun::pageDown);
  addMove(table, "LEND", &RegisterRun::end);
  addMove(table, "CZPOL", &RegisterRun::clearPage);
  addMove(table, "ZAPL_REK", &RegisterRun::highlightOn);
  addMove(table, "ZGAS_REK", &RegisterRun::highlightOff);
  addMove(table, "ODTW_STR", &RegisterRun::refresh);
  addMove(table, "USTZERO", &RegisterRun::restart);
  addMove(table, "SETT", &RegisterRun::bindNavigation);
  addMove(table, "UNSETT", &RegisterRun::unbindNavigation);
  table.add("STRZ_G", onRegister([](RegisterRun& run, Args&) {
    run.markAbove(true);
    return Value();
  }), Reach::Program);
  table.add("WYSCAL", onRegister([](RegisterRun& run, Args& a) {
    run.paint(static_cast<long>(a[0].numOr(0)), integer(a[1]), integer(a[2]));
    return Value();
  }), Reach::Program);
  table.add("WYSW_STR", onRegister([](RegisterRun& run, Args& a) {
    run.showRecord(static_cast<std::uint32_t>(a[0].numOr(0)));
    return Value();
  }), Reach::Program);
  table.add("B_STRDEL", onRegister([](RegisterRun& run, Args& a) {
    run.closeGap(static_cast<std::uint32_t>(a[0].numOr(0)));
    return Value();
  }), Reach::Program);
  table.add("ISE_F", onRegister([](RegisterRun& run, Args&) { return Value(run.inScope()); }), Reach::Program);
  table.add("ISINSCOPE", [](Args& a) {
    // The null test comes first, so without a current table the key text or block is not evaluated
    // at all.
    table::Table* current = currentTable();
    return Value(current != nullptr && RecordScope::keyBeginsWith(*current, scopeKeyValue(a[0])));
  }, Reach::Program);
  table.add("SCOPEHOME", [](Args& a) {
    // The key goes to RecordScope just as it was given, without the evaluation ISINSCOPE does
    // through scopeKeyValue.
    table::Table* current = currentTable();
    return Value(current != nullptr && RecordScope(*current, a[0], "").home());
  }, Reach::Program);
  table.add("DODAJREK", [](Args& a) { return Value(addRegisterRecord(a[0].logicalOr(false))); }, Reach::Program);
  table.add("SETMWEWID", [](Args& a) {
    // Returns the value from before the call, so a program can set the flag and later hand the old
    // value back. An argument that is not logical only reads it.
    bool& switching = registerSession().switching;
    const bool was = switching;
    if (a[0].isLogical()) switching = a[0].logical();
    return Value(was);
  }, Reach::Program);
  table.add("SECUNSETT", [](Args&) {
    console::Console* console = console::currentConsole();
    if (console == nullptr) return Value();
    // Each key is bound to nothing, and what it had is saved under its code. The session holds a
    // single list, so a second call before SECSETT would save the emptied bindings over the real
    // ones.
    xbase::ValueList held;
    for (const int code : kNavigationKeys) held.push_back(savedBinding(code, console->keyboard().bind(code, {})));
    registerSession().heldKeys = Value::makeArray(std::move(held));
    return Value();
  }, Reach::Program);
  table.add("SECSETT", [](Args&) {
    if (console::Console* console = console::currentConsole()) restoreBindings(console->keyboard(), registerSession().heldKeys);
    // The list is dropped even without a console, so one SECUNSETT is answered by one restoring at
    // most.
    registerSession().heldKeys = Value();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::screen
