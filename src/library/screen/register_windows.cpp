/*
 * Starts a code block in a window with its own thread, context and console, and moves focus
 * between such windows. The starting thread first gathers everything the window needs into a
 * WindowStart: copied variables, open tables, screen, colours. The window desk then runs
 * windowBody(), which rebuilds that state in its own context, evaluates the block and closes its
 * tables. All windows share one RegisterWindows and one back end, and a thread finds them through
 * the WindowIdentity in its context. Whenever a desk call hands focus back, the thread redraws its
 * own console.
 */
#include "library/screen/register_windows.h"

#include <memory>
#include <utility>

#include "library/catalogue/catalogue_state.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/register_group.h"
#include "library/screen/screen_state.h"
#include "platform/console/console.h"
#include "platform/console/shared_backend.h"
#include "platform/table/saved_areas.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using xbase::Value;

constexpr console::Rect kWindowArea{1, 1, 24, 79};

// The session's windows and which of them this context's thread runs.
struct WindowIdentity {
  explicit WindowIdentity(xbase::Context&) {}
  RegisterWindows* windows = nullptr;  // the session context's own when null
  console::WindowDesk::Id id = console::WindowDesk::kSession;
};

// The scope is kept with the value because windowBody() declares publics and privates at different
// moments.
struct CopiedVariable {
  std::string name;
  xbase::Scope scope;
  Value value;
};

// What the new window's thread starts from, made in the starting thread.
struct WindowStart {
  std::unique_ptr<xbase::Context> context;
  RegisterWindows* windows = nullptr;
  console::Backend* backend = nullptr;
  bool dialogs = false;  // the starting context has a dialog port
  std::string title;
  Value block;
  table::SavedAreas areas;
  std::vector<CopiedVariable> variables;
  console::SavedRegion screen;
  console::Screen::EdgeObserver edges;  // the session's watch of drawing past the screen's edges
  console::ColorSpec colours;
  console::EditSettings edit;
};

console::WindowDesk::Id selfId() { return xbase::context().extension<WindowIdentity>().id; }

// The new window's context: the switches, the error handler and copies of
// the session state of the starting one.
std::unique_ptr<xbase::Context> windowContext(xbase::Context& from, RegisterWindows& windows) {
  auto to = std::make_unique<xbase::Context>();
  to->settings = from.settings;
  to->setErrorHandler(from.errorHandler());
  to->extension<catalogue::CatalogueState>() = from.extension<catalogue::CatalogueState>();
  to->extension<ScreenState>() = from.extension<ScreenState>();
  // Runs last, so what the module copies stands over the copies made above; it may be unset.
  if (windows.copyState) windows.copyState(from, *to);
  return to;
}

// Focus is back with this thread: its screen is shown again.
void focusBack() {
  if (console::Console* console = console::currentConsole()) console->refresh();
}

std::vector<CopiedVariable> copyVariables() {
  std::vector<CopiedVariable> copies;
  xbase::context().memvars.forEachVisible([&](const std::string& name, xbase::Scope scope, const Value& value) {
    // Arrays in xBase are held by reference; a deep copy keeps an element changed in the window
    // from changing in the starting thread too.
    copies.push_back({name, scope, xbase::deepCopy(value)});
  });
  return copies;
}

void drawFrame(console::Screen& screen, const std::string& title) {
  const console::Attr normal = roleAttr(role::Normal);
  screen.fill(kWindowArea, ' ', normal);
  screen.box(kWindowArea, console::kDoubleFrame, normal);
  // Four columns go to the two corners and the two blanks, so a frame 79 wide shows at most 75
  // characters of title. A title of 10 becomes 12 with its blanks and starts at column 1 + 67 / 2
  // = 34.
  const std::string shown = " " + title.substr(0, static_cast<std::size_t>(kWindowArea.width() - 4)) + " ";
  // On the bottom line: the registers paint their own heading rows.
  screen.write(kWindowArea.bottom, kWindowArea.left + (kWindowArea.width() - static_cast<int>(shown.size())) / 2, shown,
               normal);
}

// MASTERMTEWID: the window's thread from its first turn until its register ends.
void windowBody(console::WindowDesk::Id id, WindowStart& start) {
  // Declared first, so it is destroyed last, after the console and the scopes that refer to the
  // context.
  const std::unique_ptr<xbase::Context> owned = std::move(start.context);  // ends in this thread
  xbase::Context& context = *owned;
  const xbase::ContextScope contextScope(context);
  WindowIdentity& identity = context.extension<WindowIdentity>();
  // Must be set before anything here calls registerWindows(), which would otherwise bind this
  // context to a separate, empty set of windows.
  identity.windows = start.windows;
  identity.id = id;
  console::Console console(std::make_unique<console::SharedBackend>(*start.backend, start.windows->desk));
  const console::ConsoleScope consoleScope(console);
  ScreenDialogPort dialogs(console);
  if (start.dialogs) context.setDialogPort(&dialogs);
  console.screen().restore(start.screen);
  console.screen().setEdgeObserver(start.edges);
  console.colors() = start.colours;
  console.editSettings() = start.edit;
  // Publics are declared outside the routine and privates inside it, since a private belongs to
  // the frame of the routine that declares it and ends with it.
  for (const CopiedVariable& v : start.variables)
    if (v.scope == xbase::Scope::Public) context.memvars.declarePublic(v.name, v.value);
  const xbase::Routine routine("MASTERMTEWID");
  for (const CopiedVariable& v : start.variables)
    if (v.scope == xbase::Scope::Private) context.memvars.declarePrivate(v.name, v.value);
  // Drawn over the restored copy of the starting screen, which therefore stays visible around the
  // frame.
  drawFrame(console.screen(), start.title);
  table::WorkAreas& areas = context.extension<table::WorkAreas>();
  table::reopenAreas(areas, start.areas);
  console.refresh();
  // Holds the thread until the register ends; the tables must be open again by now, and are closed
  // only afterwards.
  xbase::evalBlock(start.block);
  areas.closeAll();
  // The port is a local of this function and the context outlives it, so the pointer is taken out
  // first.
  context.setDialogPort(nullptr);
}

}  // namespace

RegisterWindows& registerWindows() {
  WindowIdentity& identity = xbase::context().extension<WindowIdentity>();
  // A context without a set of windows adopts its own and keeps it; a window's thread never gets
  // here with null, as its body filled the pointer in.
  if (identity.windows == nullptr) identity.windows = &xbase::context().extension<RegisterWindows>();
  return *identity.windows;
}

std::string labelWithoutDots(std::string label) {
  while (!label.empty() && (label.back() == '.' || label.back() == ' ')) label.pop_back();
  return label;
}

std::vector<std::string> openRegisterWindows() { return registerWindows().desk.titles(); }

void showRegisterWindow(const std::string& title) {
  if (registerWindows().desk.bringToFront(selfId(), title)) focusBack();
}

void startRegisterWindow(int key, const Value& block, const std::string& title) {
  // Shared with the lambda given to the desk, so the data lives as long as the window's body can
  // still use it.
  auto start = std::make_shared<WindowStart>();
  start->block = block;
  start->title = title;
  // A key other than 0 replaces both the block and the title passed in, and a key the group does
  // not know ends the call.
  if (key != 0) {
    const GroupEntry* entry = registerGroup().registerOf(key);
    if (entry == nullptr) return;
    start->block = entry->block;
    start->title = labelWithoutDots(entry->label.value_or(""));
  }
  if (!start->block.isBlock() || start->title.empty()) return;
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  RegisterWindows& windows = registerWindows();
  const console::WindowDesk::Id self = selfId();
  // The title identifies a window, so a second start under the same title shows the open one. This
  // comes before the copying, which would be wasted.
  if (windows.desk.bringToFront(self, start->title)) {
    focusBack();
    return;
  }
  // Kept from the first start on. A window's own console sits on a SharedBackend, so a window
  // started from another window must take this pointer and not wrap the shared one again.
  if (windows.sessionBackend == nullptr) windows.sessionBackend = &console->backend();
  start->windows = &windows;
  // The context, tables, variables and screen are all captured here in the starting thread, before
  // open() lets the new one run.
  start->context = windowContext(xbase::context(), windows);
  start->dialogs = xbase::context().dialogPort() != nullptr;
  start->backend = windows.sessionBackend;
  start->areas = table::saveAreas(xbase::context().extension<table::WorkAreas>());
  start->variables = copyVariables();
  start->screen = console->screen().save(console::Screen::kFull);
  start->edges = console->screen().edgeObserver();
  start->colours = console->colors();
  start->edit = console->editSettings();
  windows.desk.open(self, start->title, [start](console::WindowDesk::Id id) { windowBody(id, *start); });
  focusBack();
}

void passWindowFocus() {
  registerWindows().desk.passFocus(selfId());
  focusBack();
}

void registerWindowFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  table.add("EWGRDOMT", [](Args& a) {
    // A key that is not a number counts as 0, which selects the block and title arguments; a title
    // that is not text counts as empty.
    startRegisterWindow(static_cast<int>(a[0].numOr(0)), a[1], std::string(a[2].strOr("")));
    return Value();
  }, xbase::Reach::Program);
  table.add("CHECKMTEWID", [](Args&) {
    xbase::ValueList titles;
    for (std::string& title : openRegisterWindows()) titles.emplace_back(std::move(title));
    return Value::makeArray(std::move(titles));
  }, xbase::Reach::Program);
}

}  // namespace gm::screen
