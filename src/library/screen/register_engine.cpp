// The register engine's frame: the private variables of a register, the
// hook calls, the menu cycle and the end of a register.
#include "library/screen/register_engine.h"

#include <algorithm>

#include "library/screen/colour_roles.h"
#include "library/screen/context_menus.h"
#include "library/screen/frame.h"
#include "library/screen/kit_support.h"
#include "library/screen/light_bar_menu.h"
#include "library/screen/register_group.h"
#include "library/screen/register_run.h"
#include "library/screen/screen_state.h"
#include "library/screen/screen_utilities.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using xbase::Value;
namespace key = console::key;

xbase::MemvarStore& memvars() { return xbase::context().memvars; }

// Text of spaces alone counts as empty, as do NIL and an array without elements; a number or a
// logical does not, so a 0 is taken as given.
bool isEmptyValue(const Value& v) {
  return v.isNil() || (v.isText() && v.str().find_first_not_of(' ') == std::string::npos) ||
         (v.isArray() && v.array().empty());
}

Value defaultHelpCodes() {
  xbase::ValueList codes;
  for (const std::string_view code : kDefaultHelpCodes) codes.emplace_back(codepage::pl852(code));
  return Value::makeArray(std::move(codes));
}

// The ten labels, with Dopisz, Aktualizuj and Kasuj hidden (0) from users
// without the right to change data.
Value menuLabels() {
  // The right is asked once, when the register starts, and the labels are kept in AM_K. An answer
  // that is not logical counts as no right.
  const bool mayWrite = xbase::functions().call("USER_RIGHT", {4}).logicalOr(false);
  xbase::ValueList labels;
  for (std::size_t i = 0; i < kMenuLabels.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const bool hidden = !mayWrite && (number == entry::Add || number == entry::Update || number == entry::Delete);
    // A hidden entry keeps its place as a 0 instead of being left out, so an entry's number stays
    // its index plus one.
    labels.push_back(hidden ? Value(0) : Value(codepage::pl852(kMenuLabels[i])));
  }
  return Value::makeArray(std::move(labels));
}

}  // namespace

// Hooks are numbered from 1 and the prefix table from 0: hook 1 takes element 0. There is no range
// check, so the value passed must have a prefix in the table.
std::string hookName(Hook hook, std::string_view suffix) {
  return xbase::upperName(std::string(kHookPrefixes[static_cast<std::size_t>(hook) - 1]) + std::string(suffix));
}

RegisterSession& registerSession() { return xbase::context().extension<RegisterSession>(); }

// The innermost register, since a nested one is pushed after its outer one; null when none runs.
RegisterRun* currentRegister() {
  std::vector<RegisterRun*>& running = registerSession().running;
  return running.empty() ? nullptr : running.back();
}

// The register's state goes into private variables rather than fields, so hooks can read and
// change it; the accessors below look it up afresh at each call. The declarations must come before
// computePage() and the check of the condition, which read or assign them.
RegisterRun::RegisterRun(console::Console& console, const RegisterCall& call) : console_(console) {
  xbase::MemvarStore& vars = memvars();
  vars.declarePrivate("X_WP", call.top);
  vars.declarePrivate("X_KP", call.left);
  vars.declarePrivate("X_WK", call.bottom);
  vars.declarePrivate("X_KK", call.right);
  vars.declarePrivate("SELS", call.area);
  vars.declarePrivate("S_F", call.scopeKey);
  vars.declarePrivate("E_F", call.condition);
  vars.declarePrivate("NT", call.suffix);
  // Anything but a logical counts as true, so addRegisterRecord() reuses deleted records unless
  // the caller passes an explicit false.
  vars.declarePrivate("RECAL", call.reuseDeleted.isLogical() ? call.reuseDeleted : Value(true));
  vars.declarePrivate("FUNC_C", call.takeOver);
  vars.declarePrivate("X_LIN", std::max(static_cast<int>(call.linesPerRecord.numOr(1)), 1));
  vars.declarePrivate("EWGRHELP", isEmptyValue(call.helpCodes) ? defaultHelpCodes() : call.helpCodes);
  xbase::ValueList hooks;
  // The names are worked out once and kept in AM_P. hook() takes them from there, so a changed
  // element of that array redirects the calls that follow.
  for (std::size_t i = 0; i < kHookPrefixes.size(); ++i) hooks.emplace_back(hookName(static_cast<Hook>(i + 1), call.suffix));
  vars.declarePrivate("AM_P", Value::makeArray(std::move(hooks)));
  vars.declarePrivate("AM_K", menuLabels());
  for (const char* name : {"X_IL", "X_WKL", "PEL_STR", "IL_REK"}) vars.declarePrivate(name, 0);
  vars.declarePrivate("PR", 0);
  vars.declarePrivate("WS_WYS", false);
  vars.declarePrivate("F", " ");
  vars.declarePrivate("MW_K", entry::Search);
  vars.declarePrivate("MW_POCZ", 0);
  vars.declarePrivate("MW_ODST", 1);
  vars.declarePrivate("WSK_REPL", false);
  vars.declarePrivate("WSK_KON", true);
  computePage();
  {
    // The condition is judged on the register's own table.
    const std::optional<table::AreaSelection> own =
        selectedArea() > 0 ? std::optional<table::AreaSelection>(std::in_place, areas(), selectedArea()) : std::nullopt;
    // A condition that is not text, or whose type is not logical, is replaced by one that holds
    // for every record.
    if (!call.condition.isText() || expressionType(call.condition.str(), false) != "L") vars.assign("E_F", ".T.");
  }
  RegisterSession& session = registerSession();
  // A nested register starts with a NIL context, and the destructor gives the outer one back. This
  // comes last because the destructor does not run when a constructor throws: a failure in the
  // steps above must not leave this register on the running list.
  outerCargo_ = session.cargo;
  session.cargo = Value();
  session.running.push_back(this);
}

RegisterRun::~RegisterRun() {
  RegisterSession& session = registerSession();
  session.cargo = outerCargo_;
  std::erase(session.running, this);
  forgetLocalKeys(this);
  clearContextMenus();
}

table::WorkAreas& RegisterRun::areas() const { return xbase::context().extension<table::WorkAreas>(); }

// A variable that is missing or not a number reads as 0, and a fraction is cut off: 2.9 gives 2.
int RegisterRun::number(std::string_view name) const {
  const Value* value = memvars().find(name);
  return value != nullptr ? static_cast<int>(value->numOr(0)) : 0;
}

void RegisterRun::setNumber(std::string_view name, double value) { memvars().assign(name, value); }

int RegisterRun::top() const { return number("X_WP"); }
int RegisterRun::left() const { return number("X_KP"); }
int RegisterRun::bottomRow() const { return number("X_WK"); }
int RegisterRun::right() const { return number("X_KK"); }
// Kept at 1 or more because computePage() divides by it and a hook can assign X_LIN.
int RegisterRun::lines() const { return std::max(number("X_LIN"), 1); }
int RegisterRun::lastRow() const { return number("X_WKL"); }
int RegisterRun::perPage() const { return std::max(number("X_IL"), 1); }
int RegisterRun::row() const { return number("PR"); }
void RegisterRun::setRow(int row) { setNumber("PR", row); }
void RegisterRun::setAction(char letter) { memvars().assign("F", std::string(1, letter)); }

// Only whole records count. With top 5, bottom 20 and 3 lines per record, 16 / 3 gives 5 records
// and the last used row is 5 + 15 - 1 = 19, leaving row 20 free. A window too low for one record
// still gets a page of 1.
void RegisterRun::computePage() {
  const int perPage = std::max((bottomRow() - top() + 1) / lines(), 1);
  setNumber("X_IL", perPage);
  setNumber("X_WKL", top() + perPage * lines() - 1);
}

// SELS may hold an area number or, as text, a name that is looked up among the open areas. 0 means
// no area of its own, and selectArea() then leaves the current selection alone.
int RegisterRun::selectedArea() const {
  const Value* area = memvars().find("SELS");
  if (area == nullptr) return 0;
  if (area->isNumber()) return static_cast<int>(area->num());
  return area->isText() ? areas().areaOf(trimmed(area->str())) : 0;
}

void RegisterRun::selectArea() {
  if (const int area = selectedArea(); area > 0) areas().select(area);
}

table::Table& RegisterRun::table() { return areas().requireCurrent(); }

// The scope is kept between calls and rebuilt when the current table, S_F or E_F differs from what
// it was built on. A rebuild discards the old scope with its filter, so do not hold the reference
// across a hook, which may change any of the three.
RecordScope& RegisterRun::scope() {
  table::Table& current = table();
  const Value* key = memvars().find("S_F");
  const Value* condition = memvars().find("E_F");
  const Value scopeKey = key != nullptr ? *key : Value();
  const std::string conditionText = condition != nullptr && condition->isText() ? condition->str() : std::string();
  if (!scope_ || scopeTable_ != &current || !scopeKey.sameAs(scopeKey_) || conditionText != scopeCondition_) {
    scope_.emplace(current, scopeKey, conditionText);
    scopeTable_ = &current;
    scopeKey_ = scopeKey;
    scopeCondition_ = conditionText;
  }
  return *scope_;
}

// The context travels as the fourth argument and is read back from args[3], so a hook may replace
// it. What a hook assigns to the first three arguments is dropped. The copy back also comes after
// a register nested in the hook has ended and restored the session's context.
Value RegisterRun::hook(Hook slot, Value a, Value b, Value c) {
  const Value* names = memvars().find("AM_P");
  const std::size_t index = static_cast<std::size_t>(slot) - 1;
  std::string name;
  if (names != nullptr && names->isArray() && index < names->array().size() && names->array()[index].isText())
    name = names->array()[index].str();
  RegisterSession& session = registerSession();
  xbase::ValueList args{std::move(a), std::move(b), std::move(c), session.cargo};
  const Value result = xbase::functions().call(name, std::span<Value>(args));
  session.cargo = args[3];
  return result;
}

// Unlike hook(), this passes no context and drops both the result and any change to the arguments.
void RegisterRun::globalHook(std::string_view name, xbase::ValueList args) {
  xbase::functions().call(name, std::span<Value>(args));
}

// Here the context is the only argument. It is NIL when the register begins, so this call is the
// first chance to fill it.
void RegisterRun::startHook(std::string_view name) {
  RegisterSession& session = registerSession();
  xbase::ValueList args{session.cargo};
  xbase::functions().call(name, std::span<Value>(args));
  session.cargo = args[0];
}

void RegisterRun::bindNavigation() {
  // Bindings already in place are left alone; a second set would stack on the first.
  // unbindNavigation() empties the list, so the next menu cycle binds anew.
  if (!navigation_.empty()) return;
  console::Keyboard& keyboard = console_.keyboard();
  macrosOff_.emplace(keyboard);
  const auto bind = [&](int code, void (RegisterRun::*move)()) {
    // The highlight goes off before the move, while PR still names the old row, and comes back on
    // the new one. The handlers capture this register, so they must be unbound before it is
    // destroyed.
    navigation_.push_back(std::make_unique<console::ScopedKeyBinding>(keyboard, code, [this, move](int) {
      highlightOff();
      (this->*move)();
      highlightOn();
    }));
  };
  bind(key::Up, &RegisterRun::up);
  bind(key::WheelForward, &RegisterRun::up);
  bind(key::Down, &RegisterRun::down);
  bind(key::WheelBackward, &RegisterRun::down);
  bind(key::PgUp, &RegisterRun::pageUp);
  bind(key::PgDn, &RegisterRun::pageDown);
  bind(key::Home, &RegisterRun::home);
  bind(key::End, &RegisterRun::end);
  navigation_.push_back(std::make_unique<console::ScopedKeyBinding>(keyboard, key::F10, [this](int) { refresh(); }));
  bindGroupKeys();
}

// In the reverse order of the binding: a group's hot key bound over a
// navigation key gives that key back to the navigation, and then to what
// it had before the register.
void RegisterRun::unbindNavigation() {
  unbindGroupKeys();
  while (!navigation_.empty()) navigation_.pop_back();
  macrosOff_.reset();
}

// The menu row is overwritten without being saved: a caller that wants it back must guard it
// first, as add() and update() do. "Esc" fills columns 1 to 3 and the text follows at column 4.
void RegisterRun::editPrompt(std::string_view text) {
  const int menuRow = screenState().menuRow;
  console_.screen().fill(console::Rect{menuRow, 0, menuRow, console::Screen::kCols - 1}, ' ', roleAttr(role::Normal));
  console_.screen().write(menuRow, 1, "Esc", roleAttr(role::Input));
  console_.screen().write(menuRow, 4, codepage::pl852(text), roleAttr(role::Normal));
}

// The first letter of entry n's label; NIL when the entry is hidden.
Value RegisterRun::entryLetter(int entry) const {
  const Value* labels = memvars().find("AM_K");
  if (labels == nullptr || !labels->isArray() || entry < 1 || entry > static_cast<int>(labels->array().size()))
    return Value();
  const Value& label = labels->array()[static_cast<std::size_t>(entry - 1)];
  // One byte is one letter here, because menuLabels() has already converted the labels to code
  // page 852.
  return label.isText() && !label.str().empty() ? Value(label.str().substr(0, 1)) : Value();
}

// The menu variables are reset before STARTEWID, so that hook can choose another starting entry.
// WSK_KON is set again after the hooks, so a false left by them does not suppress the first
// action.
void RegisterRun::run() {
  const console::CursorGuard cursor(console_.screen());
  setRow(0);
  memvars().assign("WS_WYS", false);
  setNumber("MW_K", entry::Search);
  setNumber("MW_ODST", 1);
  setNumber("MW_POCZ", 0);
  startHook("STARTEWID");
  startInGroup(*this);
  restart();
  hook(Hook::MenuState, "M");
  memvars().assign("WSK_KON", true);
  while (cycle()) {
  }
}

// One menu cycle; false when the register ends.
bool RegisterRun::cycle() {
  registerSession().switching = false;
  // Every action starts on the register's own table, whatever a hook or a
  // key of the last one left selected: the record an action locks is the
  // one it writes.
  selectArea();
  setAction(' ');
  console_.screen().setCursorShape(console::CursorShape::None);
  highlightOn();
  const int menuRow = screenState().menuRow;
  console_.screen().fill(console::Rect{menuRow, 0, menuRow, console::Screen::kCols - 1}, ' ', roleAttr(role::Normal));
  bindNavigation();
  const Value* labels = memvars().find("AM_K");
  const Value* help = memvars().find("EWGRHELP");
  int chosen = horizontalMenu(console_, menuRow, number("MW_POCZ"), number("MW_ODST"), labels ? *labels : Value(),
                                    number("MW_K"), help ? *help : Value(),
                                    console::Rect{top(), left(), bottomRow(), right()});
  // The arrows and page keys must be given back before an action runs, or they would move the list
  // while the user is in a form.
  unbindNavigation();
  setNumber("MW_K", chosen);
  // A false WSK_KON skips the action of this one cycle and is then set back to true. The steps
  // after the action still run. A missing or non-logical value lets the action go ahead.
  const Value* proceed = memvars().find("WSK_KON");
  if (proceed == nullptr || proceed->logicalOr(true)) {
    memvars().assign("WSK_REPL", false);
    highlightOff();
    if (chosen > 0) {
      globalHook("STARTFUN", {entryLetter(chosen)});
      // The start hook may send the action elsewhere (MW_K).
      chosen = number("MW_K");
    }
    // Leaving here skips endOfAction() and ENDFUN. STARTFUN can also cause it, by setting MW_K to
    // 0.
    if (chosen == entry::End || chosen == 0) return false;
    runEntry(chosen);
  } else {
    memvars().assign("WSK_KON", true);
  }
  // Read again because the action may have changed it, as takeOverAction() does. The value is
  // taken before endOfAction(), so a change made there counts from the next cycle on. At 0 or
  // below the register ends without ENDFUN.
  const int after = number("MW_K");
  endOfAction(after, registerSession().switching);
  if (after <= 0) return false;
  globalHook("ENDFUN", {entryLetter(after)});
  return true;
}

void RegisterRun::runEntry(int chosen) {
  const bool hasRecords = number("IL_REK") > 0;
  // Add, update and delete are settled before FUNC_C is looked at, so a take-over cannot replace
  // them. Add works on an empty list, while the other two do nothing there.
  switch (chosen) {
    case entry::Add: add(); return;
    case entry::Update: if (hasRecords) update(); return;
    case entry::Delete:
      // cycle() has switched the highlight off; it is put back so the user sees which record the
      // confirmation is about.
      highlightOn();
      if (hasRecords) remove();
      return;
    default: break;
  }
  if (const Value* takeOver = memvars().find("FUNC_C"); takeOver != nullptr && takeOver->isText()) {
    takeOverAction(takeOver->str());
    return;
  }
  switch (chosen) {
    case entry::Next: case entry::Previous: pageOrHook(chosen); return;
    case entry::Search: search(); return;
    case entry::Group: group(); return;
    case entry::Print: print(); return;
    case entry::Special: special(); return;
    default: return;
  }
}

// FUNC_C: a block of one parameter (CARGO, the register context) whose
// value becomes the chosen entry.
void RegisterRun::takeOverAction(const std::string& text) {
  const Value block(xbase::compileBlock("{|CARGO| " + text + "}"));
  RegisterSession& session = registerSession();
  xbase::ValueList args{session.cargo};
  const Value result = xbase::evalBlock(block, args);
  session.cargo = args[0];
  // A result that is not a number becomes 0, which ends the register in cycle(). A block giving 3
  // leaves entry 3 as the current one without running it in this cycle.
  setNumber("MW_K", result.numOr(0));
}

void RegisterRun::pageOrHook(int chosen) {
  const bool forward = chosen == entry::Next;
  const std::string letter = forward ? "N" : "P";
  setAction(letter[0]);
  // A block in PGDNUP takes both directions and is told which by "N" or "P". Failing that, the
  // mere existence of PGDN or PGUP sends its own direction to the PGDN_UP hook; otherwise the
  // register pages by itself.
  if (const Value* both = memvars().find("PGDNUP"); both != nullptr && both->isBlock()) {
    Value argument(letter);
    xbase::evalBlock(*both, std::span<Value>(&argument, 1));
  } else if (!memvars().exists(forward ? "PGDN" : "PGUP")) {
    // With one record to a page, the move is a single record step instead of a page.
    if (perPage() == 1) forward ? down() : up();
    else forward ? pageDown() : pageUp();
  } else {
    globalHook("PGDN_UP", {letter});
  }
}

void runRegister(console::Console& console, const RegisterCall& call) {
  const xbase::Routine routine("EWIDENGR");
  // Declared after the routine and so destroyed before it: the context and keys are given back
  // while the routine is still in place, also when run() throws.
  RegisterRun run(console, call);
  run.run();
}

}  // namespace gm::screen
