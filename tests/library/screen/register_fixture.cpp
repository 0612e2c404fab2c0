#include "register_fixture.h"

#include <memory>

#include "library/screen/form_reader.h"
#include "platform/console/get.h"
#include "platform/xbase/functions.h"

namespace gm::screen::test {

namespace {

using xbase::Args;
using xbase::Value;

xbase::MemvarStore& memvars() { return xbase::context().memvars; }

std::string letter(const Value& mode) { return std::string(mode.strOr("?")); }

// The call is recorded before onCall runs, so the callback finds it in calls. The callback may
// open another register, which comes back here; the text is a copy of its own and stays valid
// while calls grows.
void note(std::string call) {
  RegisterTest& test = *RegisterTest::active;
  test.calls.push_back(call);
  if (test.onCall) test.onCall(call);
}

// Taken by area number, so the hooks reach the goods even when another area is selected.
table::Table& goodsTable() { return *xbase::context().extension<table::WorkAreas>().table(RegisterTest::kArea); }

Value paintRow(Args& a) {
  const int row = static_cast<int>(a[0].numOr(0));
  // X_KP must already hold the page's left column when a row is painted.
  const int left = static_cast<int>(memvars().find("X_KP")->num());
  table::Table& t = goodsTable();
  note("DS_XX " + letter(a[1]));
  console::Console& console = *console::currentConsole();
  console.screen().write(row, left + 1, t.field(0).str() + " " + t.field(1).str(), console.colors().standard);
  if (RegisterTest::active->afterPaint) RegisterTest::active->afterPaint(row, letter(a[1])[0]);
  return Value();
}

Value prepare(Args& a) {
  note("US_XX " + letter(a[0]));
  // Mode A loads the current record; any other mode gives blanks of the full field widths, 4 and
  // 10, which the form then edits.
  const bool current = letter(a[0]) == "A";
  table::Table& t = goodsTable();
  memvars().assign("R_KOD", current ? t.field(0) : Value(std::string(4, ' ')));
  memvars().assign("R_NAZWA", current ? t.field(1) : Value(std::string(10, ' ')));
  return Value();
}

Value readTheForm(Args& a) {
  note("GT_XX " + letter(a[1]));
  // Runs before the fields are built, so a test can replace the buffers the form is about to show.
  if (RegisterTest::active->beforeForm) RegisterTest::active->beforeForm();
  const int row = static_cast<int>(a[0].numOr(0));
  const int left = static_cast<int>(memvars().find("X_KP")->num());
  FormField codeField(std::make_unique<console::Get>(row, left + 1, console::bindTo(*memvars().find("R_KOD")), "R_KOD", "@!"));
  // The name starts 5 columns after the code: 4 characters and a blank, as paintRow lays them out.
  FormField nameField(std::make_unique<console::Get>(row, left + 6, console::bindTo(*memvars().find("R_NAZWA")), "R_NAZWA"));
  readForm(*console::currentConsole(), {&codeField, &nameField});
  return Value();
}

Value check(Args& a) {
  note("SP_XX " + letter(a[0]));
  RegisterTest& test = *RegisterTest::active;
  // Each planned refusal is used up by one call; after that only a blank code is refused.
  if (test.refuseChecks > 0) {
    --test.refuseChecks;
    return false;
  }
  return memvars().find("R_KOD")->str().find_first_not_of(' ') != std::string::npos;
}

// Writes to whichever record is current. Finding or appending that record and locking it is the
// register's part.
Value write(Args& a) {
  note("RP_XX " + letter(a[0]));
  table::Table& t = goodsTable();
  t.setField(0, *memvars().find("R_KOD"));
  t.setField(1, *memvars().find("R_NAZWA"));
  return Value();
}

Value allowDelete(Args& a) {
  note("KAS_XX " + letter(a[1]));
  return !RegisterTest::active->refuseDelete;
}

Value search(Args&) {
  note("SZUKXX");
  goodsTable().seek(Value(RegisterTest::active->sought), true, false);
  return Value();
}

// STARTEWID gives every register a context of its own, "context 1", "context 2" ...
Value startRegister(Args& a) {
  note("STARTEWID");
  // The count runs on through the whole test program, so a test may compare contexts but not
  // expect a certain number.
  static int started = 0;
  if (a.size() > 0) a.ref(0) = Value("context " + std::to_string(++started));
  return Value();
}

xbase::NativeFunction noted(std::string name) {
  return [name](Args& a) {
    // A leading text argument, such as the action's letter, becomes part of the note: STARTFUN
    // with G is noted as STARTFUN G.
    note(a.size() > 0 && a[0].isText() ? name + " " + a[0].str() : name);
    return Value();
  };
}

// The register's hooks, the module's global hooks as noted stubs and
// USER_RIGHT for a user of the test's access level.
void standIn(xbase::FunctionOverrides& hooks) {
  hooks.add("DS_XX", paintRow);
  hooks.add("US_XX", prepare);
  hooks.add("GT_XX", readTheForm);
  hooks.add("SP_XX", check);
  hooks.add("RP_XX", write);
  hooks.add("KAS_XX", allowDelete);
  hooks.add("SZUKXX", search);
  hooks.add("STARTEWID", startRegister);
  for (const char* name : {"NAGXX", "STR_XX", "GRUPXX", "STARTFUN", "ENDFUN", "FUNSPEC", "PGDN_UP",
                           "SZUK_EW", "TABKLAW", "LOCALSET", "LOCALUNSET", "SAMBA"})
    hooks.add(name, noted(name));
  hooks.add("USER_RIGHT", [](Args& a) {
    const int level = RegisterTest::active->accessLevel;
    // A lower level has more rights. Level 5 passes a question for 5 but not one for 4, level 4
    // passes both, and from 6 upwards nothing is granted.
    return Value(level < 6 && level <= static_cast<int>(a[0].numOr(0)));
  });
}

}  // namespace

RegisterTest* RegisterTest::active = nullptr;

RegisterTest::RegisterTest() {
  standIn(hooks);
  active = this;
  console().editSettings().confirm = true;  // as the session sets it
  const std::string path = dir.file("TOWARY.DBF");
  table::WorkAreas::createTable(path, {{"KOD", 'C', 4, 0}, {"NAZWA", 'C', 10, 0}});
  areas().select(kArea);
  areas().use({path, "TW", false, false});
  table::Table& t = goods();
  for (const char group : {'A', 'B', 'C'})
    for (int i = 1; i <= 10; ++i) {
      // The padding keeps codes at 4 characters: 1 gives A001 and 10 gives A010. Records are
      // therefore already in key order, with B001 as number 11 and C010 as number 30.
      const std::string code = std::string(1, group) + (i < 10 ? "00" : "0") + std::to_string(i);
      t.appendBlank();
      t.setField(0, code);
      t.setField(1, "Towar " + code);
    }
  // Tests look for leftover locks, so those from the filling must be gone first.
  t.unlockAll();
  // The order is built once over the complete table and leaves the goods sorted by KOD for the
  // tests.
  t.createOrder({dir.file("TOWKOD"), "KOD"});
  t.first();
  params.top = kTop;
  params.left = 1;
  params.bottom = kBottom;
  params.right = 40;
  params.area = Value("TW");
  params.condition = Value(".T.");
  params.suffix = "XX";
  xbase::context().memvars.declarePublic("PRNTR", Value(1));
}

RegisterTest::~RegisterTest() {
  // The tables are closed while the members, among them the directory with their files, still
  // exist.
  areas().closeAll();
  active = nullptr;
}

// Opens the table and the order the constructor made. Tests that share the goods with a child
// process close them first and call this in each process.
void RegisterTest::openGoods() {
  areas().select(kArea);
  areas().use({dir.file("TOWARY.DBF"), "TW", false, false});
  goods().openOrder(dir.file("TOWKOD.NTX"));
  goods().first();
}

std::string RegisterTest::code() {
  // Past the end there is no record to read, so the code is then empty.
  const Value value = goods().eof() ? Value("") : goods().field(0);
  std::string text = value.str();
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Adds the codes behind any keys already queued. The buffers are private to the routine opened
// here, so they must be declared before the register starts and do not outlive the call.
void RegisterTest::run(std::initializer_list<int> codes) {
  keys(codes);
  const xbase::Routine routine("TEST_REGISTER");
  memvars().declarePrivate("R_KOD", Value(""));
  memvars().declarePrivate("R_NAZWA", Value(""));
  runRegister(console(), params);
}

void RegisterTest::type(std::string_view text) { script().pushText(text); }

// Matches by the start of the note and keeps the order: US_XX finds the preparations of every
// mode, US_XX D only those for adding.
std::vector<std::string> RegisterTest::callsOf(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const std::string& c : calls)
    if (c.starts_with(prefix)) found.push_back(c);
  return found;
}

}  // namespace gm::screen::test
