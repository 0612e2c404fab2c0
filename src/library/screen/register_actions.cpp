// The actions of the register menu: search, add, update, delete, group,
// print and the special functions.
//
// Writes: a changed record goes to the file while it is still locked (the
// buffer is flushed and the change register's rows are written first, then
// the lock is released and the tables committed), so another workstation
// that locks the record next reads this write. An append that fails (the
// lock budget spent) keeps what the user typed: the next pass shows the
// same buffers again instead of preparing fresh ones.
#include <algorithm>

#include "library/catalogue/lock_loop.h"
#include "library/catalogue/record_reuse.h"
#include "library/changes/change_register.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "library/screen/light_bar_menu.h"
#include "library/screen/lookup_keys.h"
#include "library/screen/register_run.h"
#include "library/screen/screen_state.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/operators.h"

namespace gm::screen {

namespace {

using xbase::Value;
namespace key = console::key;

xbase::MemvarStore& memvars() { return xbase::context().memvars; }

bool accepted(const Value& result) { return result.logicalOr(false); }

console::Rect rowRect(int row) { return console::Rect{row, 0, row, console::Screen::kCols - 1}; }

void clearRow(console::Console& console, int row) {
  console.screen().fill(rowRect(row), ' ', roleAttr(role::Normal));
}

bool userHasRight(const Value& level) {
  return xbase::functions().call("USER_RIGHT", {level}).logicalOr(false);
}

// Every work area's table written and put on disk.
void commitAll(table::WorkAreas& areas) {
  for (int area = 1; area <= table::WorkAreas::kAreaCount; ++area)
    if (table::Table* table = areas.table(area)) table->commit();
}

// The change register's rows of an update or a deletion of the record in
// hand: as the register's "RZ_" hook gives them (its own field names, its
// own row of a deletion) when it has one, as they come otherwise.
void recordChanges(const changes::ChangeList& changed, char operation) {
  const Value* suffix = memvars().find("NT");
  const std::string hook = xbase::upperName("RZ_" + std::string(suffix != nullptr ? suffix->strOr("") : ""));
  if (xbase::functions().find(hook) == nullptr) {
    changes::changeRegister().record(changed, operation);
    return;
  }
  xbase::ValueList args{changes::changesValue(changed), Value(std::string(1, operation))};
  changes::changeRegister().recordRows(changes::changesFrom(xbase::functions().call(hook, args)), operation);
}

}  // namespace

bool addRegisterRecord(bool keepOtherLocks) {
  const Value* reuse = memvars().find("RECAL");
  if (reuse == nullptr || reuse->logicalOr(true)) return catalogue::reuseOrAppendRecord(true, keepOtherLocks);
  return catalogue::appendLockedRecord(true, keepOtherLocks);
}

void RegisterRun::search() {
  setAction('S');
  const console::ScreenRegionGuard bottom(console_.screen(), rowRect(kBottomRow));
  if (memvars().exists("SZUK")) {
    globalHook("SZUK_EW", {});
    return;
  }
  clearRow(console_, kBottomRow);
  const std::uint32_t before = scope().records().recno();
  hook(Hook::Search, screenRow(row()), "S");
  // A record found heads the page; a search given up or in vain leaves
  // the page as it was.
  if (scope().records().recno() != before) setRow(0);
  clearPage();
  paint(-row(), top(), perPage());
}

void RegisterRun::add() {
  const int menuRow = screenState().menuRow;
  const console::ScreenRegionGuard menu(console_.screen(), rowRect(menuRow));
  const console::ScreenRegionGuard bottom(console_.screen(), rowRect(kBottomRow));
  const xbase::MemvarStore::Frame frame(memvars());
  memvars().declarePrivate("NUREK", static_cast<double>(scope().records().recno()));
  setAction('D');
  clearRow(console_, kBottomRow);
  editPrompt("- rezygnacja z dopisywania ");
  if (number("IL_REK") > 0) setRow(std::min(number("PEL_STR"), perPage()));
  {
    const LookupKeys lookups(console_.keyboard());
    console::Keyboard& keyboard = console_.keyboard();
    bool keepBuffers = false;
    do {
      if (row() > perPage() - 1) {
        scrollPage(lines());
        setRow(perPage() - 1);
        markAbove(true);
      }
      memvars().assign("BLAD", 0);
      if (!keepBuffers) hook(Hook::Prepare, "D");
      keepBuffers = false;
      hook(Hook::Form, screenRow(row()), "D");
      memvars().assign("WSK_REPL", false);
      if (keyboard.lastKey() != key::Esc && accepted(hook(Hook::Check, "D"))) {
        if (addRegisterRecord(false)) {
          setNumber("IL_REK", 1);
          hook(Hook::Write, "D");
          table::Table& written = table();
          written.flush();
          changes::Snapshot added;
          changes::changeRegister().start(added, 'D');
          changes::changeRegister().record({}, 'D');
          written.unlockAll();
          written.commit();
          memvars().assign("WSK_REPL", true);
          hook(Hook::Paint, screenRow(row()), "D", false);
          setRow(row() + 1);
          setNumber("NUREK", written.recno());
        } else {
          keepBuffers = true;
        }
      }
    } while (!memvars().exists("DOPI") && keyboard.lastKey() != key::Esc);
  }
  clearRow(console_, kBottomRow);
  setRow(std::max(row() - 1, 0));
  showRecord(static_cast<std::uint32_t>(number("NUREK")));
}

void RegisterRun::update() {
  const int menuRow = screenState().menuRow;
  const console::ScreenRegionGuard bottom(console_.screen(), rowRect(kBottomRow));
  const console::ScreenRegionGuard menu(console_.screen(), rowRect(menuRow));
  setAction('A');
  editPrompt("- rezygnacja z aktualizacji");
  clearRow(console_, kBottomRow);
  memvars().assign("BLAD", 0);
  if (!catalogue::lockCurrentRecord(true, true, false)) return;
  hook(Hook::Prepare, "A");
  const LookupKeys lookups(console_.keyboard());
  while (true) {
    hook(Hook::Form, screenRow(row()), "A");
    if (console_.keyboard().lastKey() == key::Esc) {
      table().unlockAll();
      return;
    }
    if (!accepted(hook(Hook::Check, "A"))) continue;
    changes::ChangeRegister& register_ = changes::changeRegister();
    changes::Snapshot before;
    register_.start(before, 'A');
    hook(Hook::Write, "A");
    changes::ChangeList changed;
    register_.end(before, changed);
    table::Table& written = table();
    written.flush();
    recordChanges(changed, 'A');
    written.unlockAll();
    commitAll(areas());
    memvars().assign("WSK_REPL", true);
    // A record the change took out of the register's scope leaves the
    // page: the list starts again from the top.
    if (inScope()) {
      clearPage();
      paint(-row(), top(), perPage());
    } else {
      home();
    }
    return;
  }
}

bool RegisterRun::remove() {
  table::Cursor& records = scope().records();
  const std::uint32_t recno = records.recno();
  std::optional<console::ScreenRegionGuard> block(std::in_place, console_.screen(), console::Rect{3, 65, 6, 78});
  setAction('K');
  if (!catalogue::lockCurrentRecord(true, true, false)) return false;
  const Value choices =
      Value::makeArray({Value("Kasowanie"), Value("Rezygnacja")});
  const int choice = verticalMenu(console_, 3, 65, choices, 2, "");
  block.reset();
  bool removed = false;
  if (choice == 1) {
    records.next();
    const std::uint32_t next = records.recno();
    records.goTo(recno);
    if (accepted(hook(Hook::DeleteCheck, screenRow(row()), "K"))) {
      records.goTo(recno);
      recordChanges({}, 'K');
      table::Table& deleted = table();
      catalogue::blankRecord(deleted);
      deleted.deleteRecord();
      deleted.commit();
      memvars().assign("WSK_REPL", true);
      removed = true;
      closeGap(next);
    }
  }
  table().unlockAll();
  return removed;
}

void RegisterRun::group() {
  setAction('G');
  hook(Hook::Group);
  table::Table& current = table();
  if (!current.filterText().empty() &&
      !current.evaluate(*xbase::compile(current.filterText())).logicalOr(false))
    skipRecords(-1);
  if (inScope()) {
    clearPage();
    paint(-row(), top(), perPage());
  } else {
    home();
  }
}

void RegisterRun::print() {
  const xbase::MemvarStore::Frame frame(memvars());
  memvars().declarePrivate("EKR_PW", xbase::functions().call("SSCREEN", {0, 0, console::Screen::kRows - 1,
                                                                         console::Screen::kCols - 1}));
  const console::ScreenRegionGuard screen(console_.screen(), console::Screen::kFull);
  setAction('W');
  xbase::functions().call("WYDRUK", xbase::ValueList{});
}

void RegisterRun::special() {
  setAction('F');
  const Value* offered = memvars().find("FUNSPECX");
  if (offered != nullptr && offered->isBlock()) {
    setNumber("MW_K", xbase::evalBlock(*offered).numOr(0));
    return;
  }
  if (offered == nullptr || !offered->isArray()) {
    globalHook("FUNSPEC", {});
    return;
  }
  std::vector<DialogItem> items;
  std::vector<Value> blocks;
  for (const Value& entry : offered->array()) {
    if (!entry.isArray() || entry.array().size() < 2) continue;
    const xbase::ValueList& parts = entry.array();
    if (parts.size() >= 3 && !userHasRight(parts[2])) continue;
    items.push_back(DialogItem{std::string(parts[0].strOr("")), true, static_cast<int>(items.size()) + 1});
    blocks.push_back(parts[1]);
  }
  if (items.empty()) {
    showMessage(console_, codepage::pl852("Nie posiadasz uprawnień do funkcji specjalnych!"));
    return;
  }
  const int chosen = listDialog(console_, "Funkcje specjalne", items, specialChoice_, DialogOptions{});
  if (chosen <= 0) return;
  specialChoice_ = chosen;
  xbase::evalBlock(blocks[static_cast<std::size_t>(chosen - 1)]);
}

}  // namespace gm::screen
