#include "warehouse/documents/register_switches.h"

#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/progress.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_register.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/menu_state.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

// The kinds the box offers after "Wszystkie dokumenty": the enabled ones,
// and IW in the approved set, as the kind menu offers them.
std::vector<std::string> offeredKinds() {
  const KindSymbols symbols = KindSymbols::fromSession();
  std::vector<std::string> codes;
  for (const DocumentKind kind : kAllKinds)
    if (kind == DocumentKind::IW ? approvedSetShown() : symbols.enabled(kind)) codes.emplace_back(kindCode(kind));
  return codes;
}

// The box "Wybierz rodzaj dokumentów": "**" or a kind code; none on Esc.
std::optional<std::string> chooseKind() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  const KindSymbols symbols = KindSymbols::fromSession();
  const std::vector<std::string> codes = offeredKinds();
  std::vector<screen::DialogItem> items{{"Wszystkie dokumenty    ", true, 1}};
  int initial = 1;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    items.push_back({symbols.nameOf(codes[i]), true, static_cast<int>(i) + 2});
    if (codes[i] == trimmedValue("WYB_DOK")) initial = static_cast<int>(i) + 2;
  }
  screen::DialogOptions options;
  options.row = 10;
  const int chosen = screen::listDialog(*console, polish("Wybierz rodzaj dokumentów"), items, initial, options);
  if (chosen <= 0) return std::nullopt;
  return chosen == 1 ? std::string(kAllKindsChoice) : codes[static_cast<std::size_t>(chosen - 2)];
}

// The operation kind and accounts remembered from the last position.
void forgetOperationKind() {
  for (const char* name : {"ZAPROP", "ZAPKP", "ZAPK4"})
    if (xbase::context().memvars.find(name) != nullptr) setValue(name, Value(""));
}

void selectHeaders() {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  if (const int area = areas.areaOf("DO"); area > 0) areas.select(area);
}

// "Proszę czekać trwa zmiana zbiorów" over the register while the set's
// tables are opened again; the screen under it comes back afterwards.
class SwitchNotice {
 public:
  explicit SwitchNotice(console::Console& console)
      : guard_(console.screen(), console::Rect{9, 0, 15, console::Screen::kCols - 1}) {
    screen::drawProgressWindow(console, polish("Proszę czekać trwa zmiana zbiorów"), {}, false);
  }

 private:
  console::ScreenRegionGuard guard_;
};

bool reopenWithNotice() {
  std::optional<SwitchNotice> notice;
  if (console::Console* console = console::currentConsole()) notice.emplace(*console);
  return reopenSetTables();
}

// The session value that names the set shown set to `value` and the
// register's tables opened again for it; when they cannot be, the value
// and the tables as they were. The register shows its scope from the top.
bool reopenAfter(std::string_view name, const Value& value) {
  if (screen::RegisterRun* run = screen::currentRegister()) run->releaseTable();
  const Value* current = xbase::context().memvars.find(name);
  const Value before = current != nullptr ? *current : Value();
  setValue(name, value);
  const bool opened = reopenWithNotice();
  if (!opened) {
    setValue(name, before);
    reopenSetTables();
  }
  selectHeaders();
  showChangedScope();
  return opened;
}

// The register's search chosen next (Szukaj, the menu's "S"), so that the
// register's menu is drawn again for what the switch changed. SZUK sends
// the search to SZUK_EW_O and tells it why: .T. for the menu alone (a
// change of kind, the archive switched), .F. to change the set.
void queueSwitchSearch(bool menuOnly) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  setValue(kSwitchSearch, Value(menuOnly));
  console->keyboard().put('S');
  console->keyboard().put(console::key::Enter);
}

}  // namespace

bool changeShownKind() {
  const std::optional<std::string> chosen = chooseKind();
  if (!chosen || *chosen == trimmedValue("WYB_DOK")) return false;
  const bool allKindsBefore = allKindsShown();
  forgetOperationKind();
  setValue("WYB_DOK", Value(*chosen));
  // Until a header of the kind is shown, the buffers hold the kind's own.
  setValue("TYP_DOK", Value(*chosen));
  setValue("R_PRZYROZ", Value(shownKindSign()));
  showChangedScope(true);
  if (allKindsShown() != allKindsBefore) queueSwitchSearch(true);
  return true;
}

bool changeShownSet() {
  if (inPositionRegister() || !userHasRight(4) || browsedSet() == DocumentSet::Archive) return false;
  if (approvedSetShown() && trimmedValue("WYB_DOK") == kindCode(DocumentKind::IW))
    return refuse(polish("Nie można tworzyć dokumentów inwentaryzacji"));
  queueSwitchSearch(false);
  return true;
}

void endSwitchSearch() {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  const Value* flag = memvars.find(kSwitchSearch);
  if (flag == nullptr) return;
  const bool menuOnly = flag->logicalOr(true);
  memvars.release(kSwitchSearch);
  if (!menuOnly) {
    reopenAfter("RODZ_DOK", Value(approvedSetShown() ? "D" : "O"));
    return;
  }
  applyMenuState(inPositionRegister() ? positionMenuState(false) : headerMenuState(false));
}

bool switchArchive() {
  if (!switchOn("MEMARCH") || inPositionRegister() || !approvedSetShown() || !userHasRight(4)) return false;
  const bool toArchive = browsedSet() != DocumentSet::Archive;
  if (!reopenAfter("ARCH", Value(toArchive))) return false;
  const std::string name = allKindsShown() ? "" : " - " + KindSymbols::fromSession().nameOf(trimmedValue("WYB_DOK"));
  drawTitle(polish(toArchive ? "Obroty w archiwum  " : "Obsługa zbioru Obrotów") + name,
            polish(toArchive ? "GM Obroty z archiwum" : "GM - Moduł Obroty"));
  queueSwitchSearch(true);
  return true;
}

void registerRegisterSwitches(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("ZMIEN_DK", [](Args&) { return Value(changeShownKind()); }, Reach::Program);
  table.add("ZMIEN_ZB", [](Args&) { return Value(changeShownSet()); }, Reach::Program);
  table.add("SF8_ARCH", [](Args&) { return Value(switchArchive()); }, Reach::Program);
  table.add("SZUK_EW_O", [](Args&) {
    endSwitchSearch();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
