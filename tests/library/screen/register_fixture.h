// A small register for the tests of the register engine, and the pattern a
// test of any register can copy: a table of goods (KOD C4, NAZWA C10, 30
// records "A001".."A010", "B001".."B010", "C001".."C010", ordered by KOD)
// open in area 71 under the alias TW (area 1 belongs to the help table), and a register of suffix "XX" whose
// hooks are one-liners:
//   DS_XX   writes KOD + " " + NAZWA right of the pointer column
//   US_XX   fills the buffers R_KOD and R_NAZWA ("D": blank, "A": the record)
//   GT_XX   reads the two buffers in a form on the record's row
//   SP_XX   accepts a non-blank R_KOD (unless `refuseChecks` > 0)
//   RP_XX   writes the buffers into the record
//   KAS_XX  allows the deletion (unless `refuseDelete`)
//   NAGXX, STR_XX, GRUPXX, SZUKXX only note the call (SZUKXX seeks `sought`)
// Every hook call is noted in `calls` as its name and mode letter. The
// module's global hooks (STARTEWID ... LOCALUNSET) are noted stubs here and
// USER_RIGHT answers by `accessLevel`, as a user of that level would.
//
// The page is rows 5..14 (ten records), columns 1..40; the menu row is 2.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "library/screen/register_engine.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "screen_fixture.h"
#include "support/temp_dir.h"

namespace gm::screen::test {

class RegisterTest : public ScreenTest {
 protected:
  static constexpr int kTop = 5;
  static constexpr int kBottom = 14;

  RegisterTest();
  ~RegisterTest() override;

  table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }
 public:
  static constexpr int kArea = 71;

 protected:
  table::Table& goods() { return *areas().table(kArea); }
  // Closes the goods table (before a child process is forked, so that it
  // shares no open file with this one) and opens it again with its order.
  void closeGoods() { areas().close(kArea); }
  void openGoods();
  // The current record's code, trimmed.
  std::string code();
  // The screen text of a page row (0-based), trimmed at the right.
  std::string pageRow(int row) { return this->row(kTop + row); }

  // Queues the keys and runs the register until it ends (the script ends
  // with Esc when it runs dry). R_KOD and R_NAZWA are privates of the
  // calling routine, as a register's caller declares them.
  void run(std::initializer_list<int> keys = {});
  // Keys typing the text.
  void type(std::string_view text);
  // The calls noted whose name starts with the prefix.
  std::vector<std::string> callsOf(std::string_view prefix) const;

 public:  // read and set by the hooks as well as by the tests
  gm::testing::TempDir dir;
  xbase::FunctionOverrides hooks;
  RegisterCall params;
  std::vector<std::string> calls;
  int accessLevel = 1;
  int refuseChecks = 0;
  bool refuseDelete = false;
  std::string sought;
  // Runs in GT_XX before the form is read (the buffers are filled then).
  std::function<void()> beforeForm;
  // Runs after every call is noted, with the note.
  std::function<void(const std::string& note)> onCall;
  // Runs in DS_XX after a row is painted.
  std::function<void(int row, char mode)> afterPaint;

  static RegisterTest* active;
};

}  // namespace gm::screen::test
