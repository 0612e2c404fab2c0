/*
 * Makes the pick list callable from xBase code. pickFromArea() declares the caller's arguments as
 * private variables, turns them into PickListOptions whose hooks call xBase functions by name, and
 * runs pickList() over the current work area. The hooks find the list's state in those variables,
 * so they must exist before the scope is built or anything is painted. The options are filled
 * once; later changes to the variables do not alter them.
 */
#include "library/screen/pick_list_functions.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "library/screen/pick_list.h"
#include "platform/codepage/pl852.h"
#include "platform/console/overlay.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using xbase::Value;

// The order is that of the arguments: name i receives a[i]. The arguments after the sixteenth
// (help, Tab block, own window) get no variable.
constexpr std::array<std::string_view, 16> kParameterNames = {
    "X_WP", "X_KP", "X_WK", "X_KK", "S_F", "E_F", "NT", "FUN_U",
    "PR",   "F_RAM", "NAGL", "MEN", "FL_SZ", "LEN_S", "X_KI", "X_LIN"};
constexpr std::size_t kTabBlock = 17;
// What the Tab block is given by reference: it may change any of them.
constexpr std::array<std::string_view, 15> kTabReferences = {
    "X_WP", "X_KP", "X_WK", "X_KK", "S_F", "E_F", "NT", "FUN_U", "PR", "X_LIN", "LEN_S", "X_KI", "EKR90", "ZM_S", "ZM_SS"};

// The Tab block with the list's variables; what it changes in them stays.
void runTabBlock(const Value& block) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  std::vector<Value> references;
  for (std::string_view name : kTabReferences) {
    const Value* value = memvars.find(name);
    // A variable that does not exist still takes its place as an empty value, so the block's later
    // parameters do not shift.
    references.push_back(value != nullptr ? *value : Value());
  }
  xbase::evalBlock(block, references);
  // Copied back only into variables that exist, so the block's changes never create a new one.
  for (std::size_t i = 0; i < kTabReferences.size(); ++i)
    if (memvars.exists(kTabReferences[i])) memvars.assign(kTabReferences[i], references[i]);
}

// The cast drops a fraction: 3.9 becomes 3.
int number(const Value& v, int fallback) { return static_cast<int>(v.numOr(fallback)); }

Value pickFromArea(xbase::Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* table = xbase::context().extension<table::WorkAreas>().currentTable();
  if (console == nullptr || table == nullptr) return 0;
  xbase::MemvarStore& memvars = xbase::context().memvars;
  const xbase::MemvarStore::Frame frame(memvars);
  for (std::size_t i = 0; i < kParameterNames.size(); ++i) memvars.declarePrivate(kParameterNames[i], a[i]);
  const std::string painter = "DS_" + std::string(a[6].strOr(""));
  PickListOptions options;
  options.rect = console::Rect{number(a[0], 0), number(a[1], 0), number(a[2], 0), number(a[3], 0)};
  // Holds painter by reference, which works because the list ends before this function returns;
  // options must not outlive it.
  options.paint = [&painter](int row, char mode, bool highlighted) {
    xbase::functions().call(painter, {row, std::string(1, mode), highlighted, Value()});
  };
  options.startRow = number(a[8], 0);
  options.framed = a[9].logicalOr(true);
  options.heading = std::string(a[10].strOr(""));
  options.menuPrompt = a[11].logicalOr(false);
  options.search = a[12].logicalOr(false);
  options.searchLength = number(a[13], 0);
  options.searchColumn = number(a[14], 0);
  options.linesPerRecord = std::max(number(a[15], 1), 1);
  options.help = std::string(a[16].strOr(""));
  if (const Value* lead = memvars.find("ZM_SS"); lead != nullptr && lead->isText()) options.searchLead = lead->str();
  // Only the presence of a logical UPPER counts, not its value: .F. has the same effect as .T.
  if (const Value* upper = memvars.find("UPPER"); upper != nullptr && upper->isLogical()) options.searchAsTyped = true;
  const std::string tabHook = "TAB_" + std::string(a[6].strOr(""));
  const Value tabBlock = a[kTabBlock];
  if (memvars.exists("PODTAB")) options.tab = [tabHook] { xbase::functions().call(tabHook, xbase::ValueList{}); };
  else if (tabBlock.isBlock()) options.tab = [tabBlock] { runTabBlock(tabBlock); };
  // A key function of another name takes the place of the incremental search.
  if (const std::string keyFunction(a[7].strOr("")); !keyFunction.empty() && codepage::upper(keyFunction) != "SZUKLIT")
    options.keyFunction = [keyFunction](int row) {
      xbase::context().memvars.assign("PR", row);
      // A result that is not a number becomes 0 and so ends the list as left; the function has to
      // return 2 to keep it open.
      return static_cast<int>(xbase::functions().call(keyFunction, {row}).numOr(0));
    };
  // Built after the private variables are declared, because the constructor already evaluates the
  // condition, which may use them.
  RecordScope scope(*table, a[4], a[5].strOr(""));
  // Declared outside the if so that the window lasts until pickList() has returned.
  std::optional<console::Overlay> window;
  if (a[18].logicalOr(false))
    window.emplace(*console, options.rect, console->colors().standard, console::Overlay::Options{false, {}});
  return pickList(*console, scope, options);
}

}  // namespace

void registerPickListFunctions(xbase::FunctionTable& table) {
  table.add("EWIDTAB", pickFromArea, xbase::Reach::Program);
}

}  // namespace gm::screen
