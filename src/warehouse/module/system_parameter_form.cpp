/*
 * Runs the parameter form over two maps: the copies read at the start, which stay as they were,
 * and the screen values derived from them, which the pages edit. After the pages a menu leads back
 * to them, to a printout, to the save or out. Saving converts the screen values back into copies
 * and lays only those that differ from the starting copies over a fresh read of the files. The
 * form and some smaller helpers are registered as program functions.
 */
#include "warehouse/module/system_parameter_form.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/frame.h"
#include "library/screen/light_bar_menu.h"
#include "library/session/module_identity.h"
#include "library/session/parameter_store_lock.h"
#include "library/session/session_user.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/module/parameter_copies.h"
#include "warehouse/module/parameter_page_parts.h"
#include "warehouse/module/parameter_printout.h"
#include "warehouse/module/system_parameter_pages.h"

namespace gm::warehouse {
namespace {

using catalogue::polish;
using xbase::Value;

// The positions of the items in closingMenu, counted from 1; a reordered menu needs these changed
// with it.
enum MenuChoice { kPage = 1, kCancel = 2, kSave = 3, kPrint = 4 };

// Both bounds are inclusive. The default columns cover the full width; pageThrough passes 1 to 78
// to spare the frame.
void clearRows(console::Console& console, int top, int bottom, int left = 0, int right = 79) {
  console.screen().fill(console::Rect{top, left, bottom, right}, ' ', console.colors().standard);
}

// Pages the form from page 1 until Esc or past the last page.
void pageThrough(console::Console& console, ParameterMap& screen, const ParameterMap& copies, bool editable) {
  const std::vector<PageRoutine>& pages = systemParameterPages();
  std::size_t current = 0;
  while (current < pages.size()) {
    // Pages share one area, so the frame and its inside are drawn afresh before each, or texts of
    // the last page would remain.
    console.screen().box(console::Rect{3, 0, 23, 79}, console::kSingleFrame, console.colors().standard);
    clearRows(console, 4, 22, 1, 78);
    // The page object lives for one round, while the screen map outlasts it and carries the
    // entries from page to page and into the save.
    ParameterPage page(console, screen);
    pages[current](page, copies);
    const PageExit exit = page.read(editable);
    if (exit == PageExit::End) return;
    // Going back from the first page shows it again; the index is unsigned and would wrap below 0.
    if (exit == PageExit::Previous)
      current = current > 0 ? current - 1 : 0;
    else
      ++current;
  }
}

// The menu after the pages, the choice made last highlighted (the first at
// the form's start); 0 for Esc.
int closingMenu(console::Console& console, bool editable, int lastChoice) {
  clearRows(console, 24, 24);
  xbase::ValueList items;
  // Without editing rights the menu has two items, so positions 3 and 4, save and print, cannot be
  // chosen.
  const std::vector<const char*> texts = editable
                                             ? std::vector<const char*>{"Ustawianie", "Rezygnacja", "Zapis parametrów", "Wydruk"}
                                             : std::vector<const char*>{"Przeglądanie", "Rezygnacja"};
  for (const char* text : texts) items.emplace_back(polish(text));
  return screen::verticalMenu(console, 9, 53, Value::makeArray(std::move(items)), lastChoice, "");
}

// The screen values stored back into the copies, with the rules between
// fields of a page.
ParameterMap editedCopies(const ParameterMap& screen, ParameterMap copies) {
  // Works on its own copy of the map, so the caller's starting copies stay fit for comparison. The
  // rules come second because they read the values just stored.
  storeScreenValues(screen, systemParameterFields(), copies);
  applyPageRules(copies);
  return copies;
}

// What the user changed is written over the files as they are now, so that
// a value another session wrote since the form opened (the warehouse month
// of a month close) stays; the files are read again and written under the
// parameter store's lock, and nothing is written when another writer holds
// it. The user is told whether the write succeeded.
bool save(const ParameterMap& screen, const ParameterMap& copies) {
  const ParameterMap edited = editedCopies(screen, copies);
  ParameterMap stored;
  bool saved = false;
  {
    // The lock spans both the read and the write, so no other holder can write between them. The
    // block ends it before the result message, which may stay on the screen for long.
    const session::ParameterStoreLock lock(parameterCopyDirectories(), session::ParameterStoreLock::Wait::No);
    if (!lock.held()) {
      catalogue::ask(polish(session::kParameterStoreHeld), {});
      return false;
    }
    stored = readParameterCopies();
    // Example: a value was 1 at the start and another session has since written 2. Left at 1 on
    // the form, it equals the starting copy and 2 stays; changed to 3, it differs and 3 is
    // written. A name absent from the starting copies counts as changed, and so does a value
    // altered by the page rules.
    for (const auto& [name, value] : edited)
      if (const auto before = copies.find(name); before == copies.end() || !before->second.sameAs(value))
        stored[name] = value;
    saved = saveParameterCopies(stored);
  }
  catalogue::ask(saved ? "Parametry zapisane!!" : polish("Nie udało się zapisać parametrów!"), {});
  // Taken from the merged values, so a month written by another session shows too. "032024"
  // becomes "M-C 03.2024"; a missing month gives "M-C .".
  const auto month = stored.find("MKCMC");
  const std::string text = month != stored.end() ? std::string(month->second.strOr("")) : std::string();
  session::moduleIdentity().statusText = "M-C " + text.substr(0, std::min<std::size_t>(2, text.size())) + "." +
                                         (text.size() > 2 ? text.substr(2) : std::string());
  return saved;
}

// The session's price-level names and symbols.
ParameterMap sessionPriceLevels() {
  // Read from the session's variables, not from the files; a level whose variable does not exist
  // is left out.
  ParameterMap levels;
  for (const FormPriceLevel& level : kFormPriceLevels)
    for (const std::string& name : {std::string("MKCCENA") + level.level, std::string("MKCSC") + level.level})
      if (const Value* value = xbase::context().memvars.find(name)) levels[name] = *value;
  return levels;
}

// A skipped-field dialog over the list given by reference.
xbase::Value chooseByReference(xbase::Args& args, void (*choose)(Value&, const std::string&)) {
  // The dialog works on a local value, starting empty when the argument is not text, and the
  // result goes back through the reference afterwards.
  Value list = args[0].isText() ? args[0] : Value("");
  choose(list, std::string(args[1].strOr("")));
  if (args.size() > 0) args.ref(0) = list;
  return Value();
}

}  // namespace

// False without a console, after leaving without a save and after a failed save. A save attempt
// closes the form whatever its result.
bool runSystemParameterForm() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  const bool editable = session::UserSession::current().right(0);
  screen::drawFrame(*console, "PARAMETRY SYSTEMU", "");
  const ParameterMap copies = readParameterCopies();
  ParameterMap screen = screenValues(copies, systemParameterFields());
  bool saved = false;
  int choice = kPage;
  for (bool paging = true; paging;) {
    pageThrough(*console, screen, copies, editable);
    const int chosen = closingMenu(*console, editable, choice);
    if (chosen > 0) choice = chosen;
    switch (chosen) {
      // Back to the first page with the entries kept; printing does the same afterwards.
      case kPage: break;
      case kSave:
        saved = save(screen, copies);
        paging = false;
        break;
      // Prints the values as they stand on the form, page rules applied, though nothing has been
      // written yet.
      case kPrint: printParameters(editedCopies(screen, copies)); break;
      // "Rezygnacja" and Esc both end here, and the screen values are dropped.
      default: paging = false;
    }
  }
  clearRows(*console, 4, 24);
  return saved;
}

// The reload does not depend on the form's result. UST_PSYSGL runs the form alone, so its caller
// gets no reload.
void editSystemParameters() {
  runSystemParameterForm();
  reloadSessionParameters();
}

void registerSystemParameterFunctions(xbase::FunctionTable& table) {
  table.add("UST_PSYS", [](xbase::Args&) {
    editSystemParameters();
    return Value();
  }, xbase::Reach::Program);
  table.add("UST_PSYSGL", [](xbase::Args&) { return Value(runSystemParameterForm()); }, xbase::Reach::Program);
  table.add("F_ZAOK", [](xbase::Args& args) { return Value(roundingChecked(args[0].numOr(0))); },
            xbase::Reach::Program);
  table.add("GMSTART_A", [](xbase::Args&) { return Value(); }, xbase::Reach::Program);
  table.add("ODPM", [](xbase::Args& args) { return Value(priceKindName(std::string(args[0].strOr("")))); },
            xbase::Reach::Program);
  // Hands back two parallel arrays, where the label and the code at one index belong together.
  // Each is stored only if the caller passed that argument.
  table.add("CNADOK", [](xbase::Args& args) {
    xbase::ValueList labels, codes;
    for (const auto& [label, code] : documentPriceCodes(sessionPriceLevels())) {
      labels.emplace_back(label);
      codes.emplace_back(code);
    }
    if (args.size() > 0) args.ref(0) = Value::makeArray(std::move(labels));
    if (args.size() > 1) args.ref(1) = Value::makeArray(std::move(codes));
    return Value();
  }, xbase::Reach::Program);
  table.add("WYBSZBLN", [](xbase::Args& args) { return chooseByReference(args, chooseSkippedHeaderFields); },
            xbase::Reach::Program);
  table.add("WYBSZBLP", [](xbase::Args& args) { return chooseByReference(args, chooseSkippedPositionFields); },
            xbase::Reach::Program);
}

}  // namespace gm::warehouse
