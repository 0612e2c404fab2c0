// One running register: the private variables of the protocol
// (register_protocol.h) declared in the caller's frame, the hooks called by
// name, and the page, the moves and the actions over the current work
// area's table through its cursor and the register's scope.
//
// Made by the engine (register_engine.cpp) for one EWIDENGR call; the
// registered page functions (LHOME, LUP ... through register_functions.cpp)
// act on the innermost running register of the context
// (RegisterSession::running). The state is the private variables, read
// and written by name at every use as xBase code would, so hooks see and
// change it (PR, S_F, E_F, AM_P ...). Needs the
// console, the current context and a table in the current area while it
// pages. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/screen/key_macros.h"
#include "library/screen/record_scope.h"
#include "library/screen/register_protocol.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::screen {

class RegisterRun;
class BWvtMenu;

// The register state of a context: the register context value handed to
// the hooks, the register-switching flag (SETMWEWID) and the registers
// running, innermost last.
struct RegisterSession {
  explicit RegisterSession(xbase::Context&) {}
  xbase::Value cargo;
  bool switching = false;
  std::vector<RegisterRun*> running;
  xbase::Value heldKeys;  // SECUNSETT's bindings until SECSETT
};
RegisterSession& registerSession();
// The innermost running register; nullptr outside registers.
RegisterRun* currentRegister();

// DODAJREK: a record for the register in the current area - a deleted one
// reused when RECAL allows it, else a new one - locked; false when none
// could be had (the lock loop has told the user why).
bool addRegisterRecord(bool keepOtherLocks);

class RegisterRun {
 public:
  // Declares the parameters and the state as privates of the current
  // frame (the caller's Routine) and pushes itself on the running list.
  RegisterRun(console::Console& console, const RegisterCall& call);
  ~RegisterRun();
  RegisterRun(const RegisterRun&) = delete;
  RegisterRun& operator=(const RegisterRun&) = delete;

  // The whole register: start, menu cycles, end.
  void run();
  // The windowed register (windowed_register.cpp): start, the menu bar's
  // keys until Esc, end; and one bar item's action (MTDOEWID).
  void runWindowed(BWvtMenu& menu);
  void windowEntry(int entry);

  // Hooks: the slot's name from AM_P, called with the register context.
  xbase::Value hook(Hook slot, xbase::Value a = {}, xbase::Value b = {}, xbase::Value c = {});
  // A global hook of fixed name with the register context as argument.
  void globalHook(std::string_view name, xbase::ValueList args);
  // A global hook called with the register context by reference.
  void startHook(std::string_view name);

  // The page (register_page.cpp).
  void restart();                                  // USTZERO
  void home();                                     // LHOME
  void up();                                       // LUP
  void down();                                     // LDOWN
  void pageUp();                                   // LPGUP
  void pageDown();                                 // LPGDN
  void end();                                      // LEND
  void clearPage();                                // CZPOL
  void paint(long skip, int startRow, int count);  // WYSCAL
  void highlightOn();                              // ZAPL_REK
  void highlightOff();                             // ZGAS_REK
  void showRecord(std::uint32_t recno);            // WYSW_STR
  void closeGap(std::uint32_t next);               // B_STRDEL
  void refresh();                                  // ODTW_STR
  void markAbove(bool on);                         // STRZ_G and the saved cell
  // STARTGREWID's rule: PR such that the page is as full as possible
  // with the current record on it.
  void placeCurrentOnFullPage();
  bool inScope();                                  // ISE_F
  // Before the register's table is closed to be opened again: the scope
  // lets go of it and is built anew at its next use.
  void releaseTable() {
    scope_.reset();
    scopeTable_ = nullptr;
  }
  bool scopeHome();                                // SCOPEHOME(S_F)
  // The navigation keys while the menu waits (SETT / UNSETT).
  void bindNavigation();
  void unbindNavigation();

  // The actions (register_actions.cpp).
  void search();
  void add();
  void update();
  bool remove();
  void group();
  void print();
  void special();

  int row() const;        // PR
  void setRow(int row);
  int perPage() const;    // X_IL
  int screenRow(int row) const { return top() + row * lines(); }
  table::Table& table();  // the current area's table

  // For hooks that run an edit of their own: the action letter F and the
  // "Esc" line above the register with its text (PL852 from UTF-8).
  void setAction(char letter);
  void editPrompt(std::string_view text);

 private:
  table::WorkAreas& areas() const;
  int selectedArea() const;
  void selectArea();
  void computePage();
  xbase::Value entryLetter(int entry) const;
  int top() const;
  int left() const;
  int bottomRow() const;
  int right() const;
  int lines() const;
  int lastRow() const;
  int number(std::string_view name) const;
  void setNumber(std::string_view name, double value);
  RecordScope& scope();
  void warnEnd(bool atStart);
  bool skipRecords(long count);
  void scrollPage(int lines);
  void markBelow(bool on);
  void paintRow(int row, char mode);
  void startOfRegister();
  bool cycle();
  void runEntry(int entry);
  void pageOrHook(int entry);
  void takeOverAction(const std::string& text);

  console::Console& console_;
  std::optional<RecordScope> scope_;
  table::Table* scopeTable_ = nullptr;
  std::string scopeCondition_;
  xbase::Value scopeKey_;
  console::SavedRegion underAbove_;
  console::SavedRegion underBelow_;
  int specialChoice_ = 1;
  xbase::Value outerCargo_;
  std::optional<MacroKeysOff> macrosOff_;  // the user's F-key macros, while the menu's keys are bound
  std::vector<std::unique_ptr<console::ScopedKeyBinding>> navigation_;
};

}  // namespace gm::screen
