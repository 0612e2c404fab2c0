// The windowed register: its menu bar, the bar's key loop and the actions.
#include "library/screen/windowed_register.h"

#include <array>
#include <cctype>
#include <string>

#include "library/screen/colour_roles.h"
#include "library/screen/register_engine.h"
#include "library/screen/register_functions.h"
#include "library/screen/register_group.h"
#include "library/screen/register_run.h"
#include "library/screen/register_windows.h"
#include "library/screen/screen_state.h"
#include "library/screen/window_menu.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using xbase::Value;

// The level put to USER_RIGHT before the add, update and delete items are offered.
constexpr int kWriteRight = 4;

xbase::MemvarStore& memvars() { return xbase::context().memvars; }

// The eight standard items, in entry order (UTF-8).
constexpr std::array<std::string_view, 8> kBarCaptions = {"~Szukaj", "~Następny", "~Poprzedni", "~Dopisz",
                                                          "~Aktualizuj", "~Kasuj", "~Grupa", "~Wydrukuj"};
// Plain ASCII, so it goes into the bar without the PL852 conversion the standard captions get.
constexpr std::string_view kSpecialCaption = "~F-Spec";

// The bar of the windowed register running in this context, if any.
struct CurrentMenuBar {
  explicit CurrentMenuBar(xbase::Context&) {}
  // Not owned: it points at the menu passed to runWindowed, which sets it and puts the previous
  // value back at the end.
  BWvtMenu* bar = nullptr;
};

// The letter after "~" in upper and lower case.
std::vector<int> shortcutKeys(const std::string& caption) {
  const std::size_t at = caption.find('~');
  if (at == std::string::npos || at + 1 >= caption.size()) return {};
  // The unsigned cast keeps PL852 bytes above 127 from turning negative, which toupper and tolower
  // do not accept. "~Szukaj" gives 'S' and 's'.
  const unsigned char letter = static_cast<unsigned char>(caption[at + 1]);
  return {std::toupper(letter), std::tolower(letter)};
}

// The special-functions submenu: the hot keys, then the group's registers,
// each "label [key]".
std::vector<MenuBarItem> specialEntries() {
  std::vector<MenuBarItem> entries;
  const RegisterGroup& group = registerGroup();
  for (const auto& [key, entry] : group.hotKeys) {
    if (!entry.label) continue;
    MenuBarItem item{labelWithoutDots(*entry.label) + " [" + keyName(key) + "]", {}, {}, {}, entry.right};
    // Only the key is captured; the entry is looked up again when chosen, so its block and right
    // are those the group holds at that moment.
    item.action = [key] {
      const GroupEntry* hotKey = registerGroup().hotKeyOf(key);
      if (entryAllowed(hotKey)) xbase::evalBlock(hotKey->block);
    };
    entries.push_back(std::move(item));
  }
  for (const auto& [key, entry] : group.registers) {
    if (!entry.label) continue;
    MenuBarItem item{labelWithoutDots(*entry.label) + " [" + keyName(key) + "]", {}, {}, {}, entry.right};
    item.action = [key] { startRegisterWindow(key); };
    entries.push_back(std::move(item));
  }
  return entries;
}

std::vector<MenuBarItem> barItems(RegisterRun& run, bool offerSpecial) {
  const bool mayWrite = xbase::functions().call("USER_RIGHT", {kWriteRight}).logicalOr(false);
  std::vector<MenuBarItem> items;
  for (std::size_t i = 0; i < kBarCaptions.size(); ++i) {
    const int entryNumber = static_cast<int>(i) + 1;
    // A skipped item shifts the bar positions but not the entry numbers: without the write right
    // "~Wydrukuj" is fifth on the bar and still runs entry 8.
    if (!mayWrite && (entryNumber == entry::Add || entryNumber == entry::Update || entryNumber == entry::Delete))
      continue;
    const std::string caption = codepage::pl852(kBarCaptions[i]);
    items.push_back({caption, shortcutKeys(caption), [&run, entryNumber] { run.windowEntry(entryNumber); }, {}, {}});
  }
  const std::string special(kSpecialCaption);
  // There are three outcomes: a submenu with entries becomes an item that opens it, an empty one
  // leaves the item out, and when the submenu is not offered the item runs entry::Special instead.
  std::vector<MenuBarItem> submenu = offerSpecial ? specialEntries() : std::vector<MenuBarItem>{};
  if (!submenu.empty())
    items.push_back({special, shortcutKeys(special), {}, std::move(submenu), {}});
  else if (!offerSpecial)
    items.push_back({special, shortcutKeys(special), [&run] { run.windowEntry(entry::Special); }, {}, {}});
  return items;
}

}  // namespace

// Runs the register until Esc. The hooks and the restart come before the first drawing of the bar,
// and the loop then alternates between waiting for a key and running what it is bound to.
void RegisterRun::runWindowed(BWvtMenu& menu) {
  const console::CursorGuard cursor(console_.screen());
  CurrentMenuBar& current = xbase::context().extension<CurrentMenuBar>();
  // One register can be started from within another in the same context, so the outer bar is kept
  // and put back after the loop.
  BWvtMenu* const outerBar = current.bar;
  // Set before the start hooks, so that hideRegisterEntry called from one of them already finds
  // this bar.
  current.bar = &menu;
  setRow(0);
  memvars().assign("WS_WYS", false);
  startHook("STARTEWID");
  startInGroup(*this);
  restart();
  hook(Hook::MenuState, "M");
  memvars().assign("WSK_KON", true);
  console_.screen().setCursorShape(console::CursorShape::None);
  highlightOn();
  const int menuRow = screenState().menuRow;
  for (;;) {
    bindNavigation();
    // Redrawn on each pass, because windowEntry blanks this row and an action may have disabled an
    // item.
    menu.draw(console_.screen(), menuRow, 0, console::Screen::kCols);
    const int key = console_.keyboard().waitKey();
    // Unbound before the key is acted on, so that an entry reading keys of its own does not run
    // with the navigation bindings.
    unbindNavigation();
    if (key == console::key::Esc) break;
    // Esc and this key are tested before the bindings, so a menu item cannot claim them.
    if (key == kNextWindowKey) {
      passWindowFocus();
      continue;
    }
    if (const std::optional<BWvtMenu::HotKey> chosen = menu.boundTo(key)) activateMenu(menu, *chosen);
  }
  setNumber("MW_K", 0);
  current.bar = outerBar;
}

// Target of the bar items' actions. The highlight and the bar disappear while the entry runs; the
// highlight returns here, the bar with the next pass of the loop in runWindowed.
void RegisterRun::windowEntry(int chosen) {
  highlightOff();
  const int menuRow = screenState().menuRow;
  console_.screen().fill(console::Rect{menuRow, 0, menuRow, console::Screen::kCols - 1}, ' ', roleAttr(role::Normal));
  // MW_K holds the entry's number while it runs, and goes back to 0 when the loop in runWindowed
  // ends.
  setNumber("MW_K", chosen);
  memvars().assign("WSK_REPL", false);
  runEntry(chosen);
  highlightOn();
}

bool windowedRegisters() {
  const Value* flag = xbase::context().memvars.find("FLAGMTEWID");
  return flag != nullptr && flag->logicalOr(false);
}

void runWindowedRegister(console::Console& console, const RegisterCall& call, bool offerSpecial) {
  const xbase::Routine routine("MTEWIDENGR");
  xbase::MemvarStore& vars = xbase::context().memvars;
  // Declared only when missing, so a colour the session has already set is kept.
  if (!vars.exists("C_S")) vars.declarePublic("C_S", Value(""));
  RegisterCall windowed = call;
  windowed.takeOver = Value();  // the bar has no take-over of actions
  // Must be declared before the menu: the items' actions hold a reference to run, and this order
  // destroys the menu first.
  RegisterRun run(console, windowed);
  BWvtMenu menu = setMenu(barItems(run, offerSpecial));
  run.runWindowed(menu);
}

void runRegisterAsSet(console::Console& console, const RegisterCall& call, bool offerSpecial) {
  if (windowedRegisters()) runWindowedRegister(console, call, offerSpecial);
  else runRegister(console, call);
}

void hideRegisterEntry(int entryNumber) {
  if (windowedRegisters()) {
    BWvtMenu* bar = xbase::context().extension<CurrentMenuBar>().bar;
    if (bar == nullptr || entryNumber < 1 || entryNumber > static_cast<int>(kBarCaptions.size())) return;
    // Searched by caption because barItems may have left items out, so entry number and bar
    // position can differ; 0 means the item is not on the bar.
    if (const int item = bar->FindItembyCaption(codepage::pl852(kBarCaptions[static_cast<std::size_t>(entryNumber - 1)])))
      bar->DisableItem(item);
    return;
  }
  Value* labels = xbase::context().memvars.find("AM_K");
  if (labels == nullptr || !labels->isArray() || entryNumber < 1 ||
      entryNumber > static_cast<int>(labels->array().size()))
    return;
  // In the text-menu engine an entry is hidden by putting the number 0 in place of its label;
  // entry 1 is element 0.
  labels->array()[static_cast<std::size_t>(entryNumber - 1)] = 0;
}

void registerWindowedRegisterFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  // Serves both functions: the flag fixed at registration decides whether FLAGMTEWID is consulted
  // on each call.
  const auto windowed = [](bool chooseByFlag) {
    return [chooseByFlag](Args& a) {
      console::Console* console = console::currentConsole();
      if (console == nullptr) return Value();
      const RegisterCall call = registerCallOf(a);
      // The thirteenth argument; anything that is not a logical value counts as true.
      const bool offerSpecial = a[12].isLogical() ? a[12].logical() : true;
      if (chooseByFlag) runRegisterAsSet(*console, call, offerSpecial);
      else runWindowedRegister(*console, call, offerSpecial);
      return Value();
    };
  };
  table.add("MTEWIDENGR", windowed(false), xbase::Reach::Program);
  table.add("MTAEWIDENGR", windowed(true), xbase::Reach::Program);
  table.add("NMADISABLEMENU", [](Args& a) {
    // An argument that is not a number becomes 0, which hideRegisterEntry ignores.
    hideRegisterEntry(static_cast<int>(a[0].numOr(0)));
    return Value();
  }, xbase::Reach::Program);
  registerWindowFunctions(table);
}

}  // namespace gm::screen
