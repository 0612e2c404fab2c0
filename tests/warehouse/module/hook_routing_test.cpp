// The module's global hooks routed by the session mode: a table of
// (hook, mode) cases over recording family members, the keys of LOCALSET
// and TABKLAW, the report start by register suffix and the work table of
// the price-limit report, with another process holding it.
#include "warehouse/module/hook_routing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_state.h"
#include "library/session/module_identity.h"
#include "library/session/session_start.h"
#include "module_fixture.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"
#include "support/child_process.h"
#include "support/current_directory.h"
#include "warehouse/module/price_limit_table.h"

namespace gm::warehouse {
namespace {

namespace key = console::key;
using xbase::Value;

// Names that get a recorder in place of the real function. A hook reaching a function outside this
// list leaves no trace in calls_, so a new family member has to be added here before a case can
// expect it.
constexpr const char* kMembers[] = {
    "STARTEWI_K", "STARTEWI_O", "STARTEWI_A", "STARTFUN_K", "STARTFUN_O", "ENDFUN_K",  "ENDFUN_O",   "FUNSPEC_K",
    "FUNSPEC_O",  "FUNSPEC_A",  "PGDN_UP_K",  "PGDN_UP_O",  "KASZUK",     "PCSZUK",    "IWSZUK",     "SZUK_EW_O",
    "SET_TK",     "SET_TO",     "UNSET_TK",   "UNSET_TO",   "P_CTRL_F1",  "CTR_F1",  "HELPA",     "PODP",       "TABKLAW_A",
    "GMSTART_K",  "GMSTART_O",  "GMSTART_A",  "WYDSZUK_K",  "WYDSZUK_O",  "KONWYDR_K", "KONWYDR_O",  "KONWYDR_A",
    "KONWYDKA",   "ENDWYDR_K",  "ENDWYDR_O",  "ENDWYDR_A",  "STARTWYDR_O", "STARTBO",  "STARTKA",    "STARTIW",
    "STARTPC",    "S_W_KMP",    "STAWKMR",    "STAWKKRES",  "GRUPKD",     "SWSUBI",    "SWHP"};

// Replaces the family members with recorders and lets a case see where a hook went: callIn sets
// the mode, calls the hook by name and returns the notes. The recorders write to calls_ through
// this, so members_ is declared last and is destroyed before calls_.
class HookRoutingTest : public ::testing::Test {
 protected:
  HookRoutingTest() : console_(std::make_unique<console::HeadlessBackend>()) {
    // The program's own functions are registered first and the recorders are added over them.
    app::registerProgramFunctions();
    for (const char* name : kMembers)
      members_.add(name, [this, name = std::string(name)](xbase::Args& a) {
        std::string note = name;
        // A text argument is noted by its content and any other by its type letter, so ("PROC", 3,
        // "R_SWW") becomes "PROC N R_SWW" and an empty value becomes "U".
        for (const Value& v : a.all()) note += " " + (v.isText() ? v.str() : std::string(1, v.typeLetter()));
        calls_.push_back(note);
        // Writes through the argument so that a case can check that the hook passes it on by
        // reference. The note is already taken, so it still shows "U".
        if (name == "STARTEWI_K" && a.size() > 0) a.ref(0) = Value("filled");
        return Value();
      });
    session_.context.memvars.declarePrivate("WYBOR", Value(""));
    for (const char* name : {"NT", "NZ", "A_DO", "A_ZB", "T", "TWYB"}) session_.context.memvars.declarePrivate(name, Value(""));
  }
  // The session destroys its temporary directory before its context, so the tables in it are
  // closed here, while both still exist.
  ~HookRoutingTest() override { session_.context.extension<table::WorkAreas>().closeAll(); }

  void set(std::string_view name, Value value) { session_.context.memvars.assign(name, std::move(value)); }
  // The family members a hook reached, with their arguments.
  std::vector<std::string> callIn(std::string_view mode, std::string_view hook, xbase::ValueList args = {}) {
    set("WYBOR", Value(mode));
    // Drops the notes of earlier calls, so the result belongs to this hook alone.
    calls_.clear();
    xbase::functions().call(hook, std::span<Value>(args));
    return calls_;
  }
  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }

  ModuleSession session_;
  console::Console console_;
  console::ConsoleScope consoleScope_{console_};
  std::vector<std::string> calls_;
  xbase::FunctionOverrides members_;
};

TEST_F(HookRoutingTest, RegisterHooksGoToTheFamilyOfTheMode) {
  struct Case {
    const char* hook;
    const char* mode;
    std::vector<std::string> reached;
  };
  // An empty list means that no recorded member may be reached. B, K and P lead to the _K members,
  // R and O to the _O ones, and A to an _A member only for hooks that have one. W depends on the
  // hook: GMSTART goes to _K, FUNSPEC nowhere. The lower-case "o" works as "O", and the unknown
  // mode "X" reaches nothing.
  const std::vector<Case> cases = {
      {"STARTEWID", "B", {"STARTEWI_K U"}},  {"STARTEWID", "R", {"STARTEWI_O U"}},
      {"STARTEWID", "A", {"STARTEWI_A U"}},  {"STARTEWID", "J", {}},
      {"STARTEWID", "X", {}},                {"STARTEWID", "o", {"STARTEWI_O U"}},
      {"STARTFUN", "K", {"STARTFUN_K U"}},   {"STARTFUN", "A", {}},
      {"ENDFUN", "P", {"ENDFUN_K U"}},       {"ENDFUN", "O", {"ENDFUN_O U"}},
      {"ENDFUN", "A", {}},                   {"FUNSPEC", "A", {"FUNSPEC_A"}},
      {"FUNSPEC", "W", {}},                  {"PGDN_UP", "R", {"PGDN_UP_O U"}},
      {"PGDN_UP", "A", {}},                  {"SZUK_EW", "A", {}},
      {"SZUK_EW", "R", {"SZUK_EW_O"}},       {"LOCALSET", "K", {"SET_TK"}},
      {"LOCALUNSET", "R", {"UNSET_TO"}},     {"GMSTART", "W", {"GMSTART_K"}},
      {"GMSTART", "R", {"GMSTART_O"}},       {"GMSTART", "A", {"GMSTART_A"}},
      {"GMSTART", "J", {}},                  {"STARTGR", "B", {}},
      {"WYDSZUK", "K", {"WYDSZUK_K"}},       {"WYDSZUK", "A", {}},
      {"KONWYDR", "A", {"KONWYDR_A"}},       {"ENDWYDR", "O", {"ENDWYDR_O"}},
  };
  // These hooks are called with one empty value, which is the "U" in their expected notes; the
  // others get no arguments.
  const std::set<std::string> withArgument = {"STARTEWID", "STARTFUN", "ENDFUN", "PGDN_UP"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hook) + " " + c.mode);
    EXPECT_EQ(callIn(c.mode, c.hook, withArgument.contains(c.hook) ? xbase::ValueList{Value()} : xbase::ValueList{}),
              c.reached);
  }
}

TEST_F(HookRoutingTest, TheSessionStartRunsTheModuleStartHookBeforeTheLogin) {
  const testing::CurrentDirectory cwd(session_.directory.path());
  set("WYBOR", Value("K"));
  calls_.clear();
  // The identity is shared by the whole process, so it is set here rather than taken from
  // whichever test ran before.
  session::moduleIdentity().shortName = "GM";
  // No login prompts: the start ends at the login, after the module's hook.
  EXPECT_EQ(session::startSession({}), session::StartOutcome::LoginFailed);
  // Comparing the whole list also shows that the hook ran once and that no other member was
  // called.
  EXPECT_EQ(calls_, std::vector<std::string>{"GMSTART_K"});
  // Both variables exist although the login failed, so they are declared ahead of it.
  EXPECT_TRUE(session_.exists("A_ROU"));
  EXPECT_TRUE(session_.exists("MKCMC"));  // the module parameters of DKL_MEM
}

TEST_F(HookRoutingTest, TheRegisterContextComesBackByReference) {
  // Calls the function table directly, because callIn takes its arguments by value and the text
  // written by STARTEWI_K would be lost with the copy.
  xbase::ValueList args{Value()};
  set("WYBOR", Value("B"));
  xbase::functions().call("STARTEWID", std::span<Value>(args));
  EXPECT_EQ(args[0].str(), "filled");
}

TEST_F(HookRoutingTest, ReportsOnlyModeChoosesByTheRegisterSuffix) {
  set("NT", Value("KA"));
  // A longer mode text starting with W is routed like the plain "W".
  EXPECT_EQ(callIn("Wraporty", "KONWYDR"), std::vector<std::string>{"KONWYDKA"});
  EXPECT_EQ(callIn("W", "WYDSZUK"), std::vector<std::string>{"WYDSZUK_K"});
  // With "KA" the end hook stays silent until T holds "E"; then it calls KONWYDR_K, not a member
  // of the ENDWYDR family.
  EXPECT_TRUE(callIn("W", "ENDWYDR").empty());
  set("T", Value("E"));
  EXPECT_EQ(callIn("W", "ENDWYDR"), std::vector<std::string>{"KONWYDR_K"});
  set("NT", Value("DN"));
  EXPECT_EQ(callIn("W", "KONWYDR"), std::vector<std::string>{"KONWYDR_O"});
  EXPECT_EQ(callIn("W", "ENDWYDR"), std::vector<std::string>{"ENDWYDR_O"});
}

TEST_F(HookRoutingTest, CardSearchGoesByTheRegisterInHandWithTheLookupKeysMeanwhile) {
  bool tabBound = false;
  set("A_ZB", Value("PC"));
  // Takes the place of the plain recorder, to look at the keyboard while the search is running.
  members_.add("PCSZUK", [&](xbase::Args&) {
    tabBound = static_cast<bool>(console_.keyboard().binding(key::Tab));
    return Value();
  });
  callIn("K", "SZUK_EW");
  EXPECT_TRUE(tabBound);
  // The binding lasts only for the search; left behind, Tab would keep its lookup meaning in later
  // screens.
  EXPECT_FALSE(console_.keyboard().binding(key::Tab));
  set("A_ZB", Value("FK"));
  // "FK" has no card search, so no member is reached.
  EXPECT_TRUE(callIn("K", "SZUK_EW").empty());
}

TEST_F(HookRoutingTest, AdministrationBindsTabOnlyForTheOperationKinds) {
  set("NT", Value("KD"));
  callIn("A", "LOCALSET");
  // "KD" leaves Tab alone, while "OPA" below binds it until LOCALUNSET takes it away again.
  EXPECT_FALSE(console_.keyboard().binding(key::Tab));
  set("NT", Value("OPA"));
  callIn("A", "LOCALSET");
  EXPECT_TRUE(console_.keyboard().binding(key::Tab));
  callIn("A", "LOCALUNSET");
  EXPECT_FALSE(console_.keyboard().binding(key::Tab));
}

TEST_F(HookRoutingTest, TheLookupKeyActsOnlyInsideAField) {
  // The third argument names the field. An empty one means the key was pressed outside a field,
  // and nothing is called.
  EXPECT_TRUE(callIn("B", "TABKLAW", {Value("PROC"), Value(3), Value()}).empty());
  EXPECT_EQ(callIn("B", "TABKLAW", {Value("PROC"), Value(3), Value("R_SWW")}),
            std::vector<std::string>{"HELPA PROC N R_SWW"});
  // The hook also decides by the last key. After Ctrl+F1 mode B goes to P_CTRL_F1 and mode R to
  // CTR_F1, both with the three arguments unchanged.
  console_.keyboard().setLastKey(key::ctrlF(1));
  EXPECT_EQ(callIn("B", "TABKLAW", {Value("PROC"), Value(3), Value("R_SWW")}),
            std::vector<std::string>{"P_CTRL_F1 PROC N R_SWW"});
  EXPECT_EQ(callIn("R", "TABKLAW", {Value("PROC"), Value(3), Value("R_SWW")}),
            std::vector<std::string>{"CTR_F1 PROC N R_SWW"});
  // After Tab mode R calls PODP with the field name and "T" only, while mode A hands all three
  // arguments to TABKLAW_A.
  console_.keyboard().setLastKey(key::Tab);
  EXPECT_EQ(callIn("R", "TABKLAW", {Value("PROC"), Value(3), Value("R_SWW")}), std::vector<std::string>{"PODP R_SWW T"});
  EXPECT_EQ(callIn("A", "TABKLAW", {Value("PROC"), Value(3), Value("R_SWW")}),
            std::vector<std::string>{"TABKLAW_A PROC N R_SWW"});
  set("NZ", Value("DN"));
  // With "DN" in NZ the W mode takes the same way as R.
  EXPECT_EQ(callIn("W", "TABKLAW", {Value("PROC"), Value(3), Value("R_SWW")}), std::vector<std::string>{"PODP R_SWW T"});
}

TEST_F(HookRoutingTest, ReportStartGoesByTheRegisterSuffix) {
  struct Case {
    const char* suffix;
    const char* kind;
    std::vector<std::string> reached;
  };
  // The suffix alone decides, except for "KA", where A_DO chooses between STARTBO and STARTKA and
  // an unknown kind starts nothing. "FK" has no start of its own.
  const std::vector<Case> cases = {{"DN", "", {"STARTWYDR_O"}}, {"DP", "", {"STARTWYDR_O"}},
                                   {"KA", "BO", {"STARTBO"}},    {"KA", "KA", {"STARTKA"}},
                                   {"KA", "XX", {}},             {"IW", "", {"STARTIW"}},
                                   {"KMP", "", {"S_W_KMP"}},     {"KKRES", "", {"STAWKKRES"}},
                                   {"HP", "", {"SWHP"}},         {"FK", "", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    set("NT", Value(c.suffix));
    set("A_DO", Value(c.kind));
    set("NZ", Value(""));
    EXPECT_EQ(callIn("B", "STARTWYDR"), c.reached);
    // NZ was emptied before the call, so the "BO" found here was put there by the hook.
    if (std::string(c.kind) == "BO") {
      EXPECT_EQ(session_.variable("NZ").str(), "BO");
    }
  }
}

TEST_F(HookRoutingTest, OperationKindListsAskForTheirOrder) {
  table::WorkAreas& areas = session_.context.extension<table::WorkAreas>();
  const std::string path = session_.directory.file("OPER.DBF");
  table::WorkAreas::createTable(path, {{"KOD", 'C', 2, 0}});
  // STARTWYDR finds this table as the current one, so no other area may be selected before the
  // calls.
  areas.select(40);
  ASSERT_TRUE(areas.use({path, "", false, false}));
  // The codes are stored against their alphabet: record 1 is "B", but the first by KOD is "A".
  // That makes a change of order visible.
  for (const char* code : {"B", "A"}) {
    areas.currentTable()->appendBlank();
    areas.currentTable()->setField(0, Value(code));
  }
  areas.currentTable()->createOrder({session_.directory.file("OPER"), "KOD"});
  // Order 0 is the plain record order, so the list starts unsorted and on "B".
  areas.currentTable()->setOrder(0);
  areas.currentTable()->goTo(1);
  set("NT", Value("OPA"));
  // The keys are queued before the call, because the hook reads them while it runs.
  script().push(key::Esc);
  EXPECT_EQ(callIn("A", "STARTWYDR"), std::vector<std::string>{"GRUPKD"});
  // Esc gives up the choice, and "R" in TWYB marks the report as cancelled.
  EXPECT_EQ(session_.variable("TWYB").str(), "R");
  EXPECT_TRUE(session_.exists("WYDD"));
  set("TWYB", Value(""));
  // One step down and Enter take the second entry, which sets order 1; TWYB stays empty and the
  // report goes on.
  script().push(key::Down);
  script().push(key::Enter);
  callIn("A", "STARTWYDR");
  EXPECT_EQ(session_.variable("TWYB").str(), "");
  EXPECT_EQ(areas.currentTable()->order(), 1);
  // The table has moved from "B" to the first record by KOD; the code is padded to the field's two
  // characters.
  EXPECT_EQ(areas.currentTable()->field(0).str(), "A ");
}

// Adds a stock table of three cards priced 5, 10 and 15, open as KM in area 18, with the limit
// GRANICA at 10. The temporary directory is made the current one, because the tables here are
// opened by bare file names.
class PriceLimitTest : public HookRoutingTest {
 protected:
  PriceLimitTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(session_.directory.path());
    table::WorkAreas& areas = session_.context.extension<table::WorkAreas>();
    table::WorkAreas::createTable("km.dbf", {{"MAGAZYN", 'C', 3, 0}, {"SWW", 'C', 8, 0}, {"CENAAKT", 'N', 10, 2},
                                             {"STANAKT", 'N', 12, 3}, {"WARTAKT", 'N', 14, 2}});
    areas.select(18);
    EXPECT_TRUE(areas.use({"km.dbf", "KM", false, false}));
    for (const double price : {5.0, 10.0, 15.0}) {
      table::Table& km = *areas.currentTable();
      km.appendBlank();
      km.setField(0, Value("  1"));
      km.setField(1, Value("P" + std::to_string(static_cast<int>(price))));
      km.setField(2, Value(price));
      km.setField(3, Value(2));
      km.setField(4, Value(price * 2));
    }
    areas.currentTable()->flush();
    // Leaves the table on the card priced 15, so a scan starting from the current record would
    // miss both cards within the limit.
    areas.currentTable()->goTo(3);
    set("NT", Value("RP"));
    set("T", Value("E"));
    session_.context.memvars.declarePrivate("GRANICA", Value(10));
    session_.context.memvars.declarePrivate("WZEST", Value(2));
  }
  ~PriceLimitTest() override {
    // Tables are closed and the old directory is restored before the base class removes the
    // temporary one; Windows refuses to remove a current directory.
    session_.context.extension<table::WorkAreas>().closeAll();
    std::filesystem::current_path(previous_);
  }

  std::filesystem::path previous_;
};

TEST_F(PriceLimitTest, TheWorkTableHoldsTheCardsAtOrBelowTheLimit) {
  callIn("B", "STARTWYDR");
  table::WorkAreas& areas = session_.context.extension<table::WorkAreas>();
  ASSERT_EQ(areas.current(), kPriceLimitArea);
  table::Table& work = *areas.currentTable();
  EXPECT_EQ(work.alias(), "ROBRP");
  std::vector<std::string> rows;
  // Fields 5, 2 and 3 hold price, quantity and value, so the first card reads 5, 2 and 10. The
  // card priced exactly 10 is included and the one priced 15 is left out.
  for (work.first(); !work.eof(); work.next())
    rows.push_back(work.field(0).str() + work.field(1).str() + " " + std::to_string(work.field(5).num()) + " " +
                   std::to_string(work.field(2).num()) + " " + std::to_string(work.field(3).num()));
  EXPECT_EQ(rows, (std::vector<std::string>{"  1P5              5.000000 2.000000 10.000000",
                                            "  1P10             10.000000 2.000000 20.000000"}));
}

TEST_F(PriceLimitTest, AWorkTableHeldByAnotherUserCancelsTheReportWithAMessage) {
  // The first run creates ROBRP.DBF, which is then closed here so that the child process can open
  // it.
  callIn("B", "STARTWYDR");
  session_.context.extension<table::WorkAreas>().close(kPriceLimitArea);
  gm::testing::Signal opened, release;
  gm::testing::ChildProcess holder([&] {
    xbase::Context context;
    xbase::ContextScope scope(context);
    if (!context.extension<table::WorkAreas>().use({"ROBRP.DBF", "", true, false})) return false;
    // Posted only once the table is open, so the second run cannot get ahead of the child. The
    // child then keeps the table until release is posted.
    opened.post();
    release.wait();
    return true;
  });
  ASSERT_TRUE(opened.wait());
  session_.context.memvars.declarePrivate("PRNTF", Value(0.5));
  // Back to the stock table, as for a first run; the last check expects the cancelled hook to
  // leave this area current.
  session_.context.extension<table::WorkAreas>().select(18);
  set("TWYB", Value(""));
  callIn("B", "STARTWYDR");
  // Must come before holder.wait(), because the child ends only after this signal.
  release.post();
  EXPECT_TRUE(holder.wait());
  EXPECT_EQ(session_.variable("TWYB").str(), "R");
  // Fatal on purpose, since back() on an empty list is undefined.
  ASSERT_FALSE(session_.dialogs.shown.empty());
  EXPECT_NE(session_.dialogs.shown.back().find("zbioru roboczego"), std::string::npos);
  EXPECT_EQ(session_.context.extension<table::WorkAreas>().current(), 18);
}

}  // namespace
}  // namespace gm::warehouse
