#include "warehouse/documents/register_switches.h"

#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_register.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/kind_symbols.h"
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

// The session value that names the set shown set to `value` and the
// register's tables opened again for it; when they cannot be, the value
// and the tables as they were. The register shows its scope from the top.
bool reopenAfter(std::string_view name, const Value& value) {
  if (screen::RegisterRun* run = screen::currentRegister()) run->releaseTable();
  const Value* current = xbase::context().memvars.find(name);
  const Value before = current != nullptr ? *current : Value();
  setValue(name, value);
  const bool opened = reopenSetTables();
  if (!opened) {
    setValue(name, before);
    reopenSetTables();
  }
  selectHeaders();
  showChangedScope();
  return opened;
}

}  // namespace

bool changeShownKind() {
  const std::optional<std::string> chosen = chooseKind();
  if (!chosen || *chosen == trimmedValue("WYB_DOK")) return false;
  forgetOperationKind();
  setValue("WYB_DOK", Value(*chosen));
  if (!inPositionRegister()) setValue("TYP_DOK", Value(*chosen));
  showChangedScope();
  return true;
}

bool changeShownSet() {
  if (inPositionRegister() || !userHasRight(4) || browsedSet() == DocumentSet::Archive) return false;
  if (approvedSetShown() && trimmedValue("WYB_DOK") == kindCode(DocumentKind::IW))
    return refuse(polish("Nie można tworzyć dokumentów inwentaryzacji"));
  return reopenAfter("RODZ_DOK", Value(approvedSetShown() ? "D" : "O"));
}

bool switchArchive() {
  if (!switchOn("MEMARCH") || inPositionRegister() || !approvedSetShown() || !userHasRight(4)) return false;
  const bool toArchive = browsedSet() != DocumentSet::Archive;
  if (!reopenAfter("ARCH", Value(toArchive))) return false;
  const std::string name = allKindsShown() ? "" : " - " + KindSymbols::fromSession().nameOf(trimmedValue("WYB_DOK"));
  drawTitle(polish(toArchive ? "Obroty w archiwum  " : "Obsługa zbioru Obrotów") + name,
            polish(toArchive ? "GM Obroty z archiwum" : "GM - Moduł Obroty"));
  return true;
}

void registerRegisterSwitches(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("ZMIEN_DK", [](Args&) { return Value(changeShownKind()); }, Reach::Program);
  table.add("ZMIEN_ZB", [](Args&) { return Value(changeShownSet()); }, Reach::Program);
  table.add("SF8_ARCH", [](Args&) { return Value(switchArchive()); }, Reach::Program);
}

}  // namespace gm::documents
