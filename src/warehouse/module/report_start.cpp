/*
 * Chooses a report start by the register suffix and runs it by name through the function registry,
 * without arguments. Settings and the cancel mark therefore pass through memvars, not through
 * parameters or results. A suffix without a branch starts nothing.
 */
#include "warehouse/module/report_start.h"

#include <string>

#include "library/screen/light_bar_menu.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/module/price_limit_table.h"

namespace gm::warehouse {

namespace {

using xbase::Value;

std::string variableText(std::string_view name) {
  const Value* value = xbase::context().memvars.find(name);
  if (value == nullptr || !value->isText()) return {};
  std::string text = value->str();
  // For a text of blanks only, npos + 1 wraps to 0 and the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return codepage::upper(text);
}

void call(std::string_view name) { xbase::functions().call(name, xbase::ValueList{}); }

// The warehouse and operation-kind lists: the register's group function
// prepares the list; the operation-kind lists ask for their order.
void operationKindList(const std::string& suffix) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  // The listing's own width and texts, for the printout's life.
  memvars.declarePrivate("WYDD", Value(false));
  memvars.declarePrivate("TEX_T", Value(""));
  memvars.declarePrivate("TEX_T2", Value(""));
  // Called after the declarations, so that it already runs with these private variables.
  call("GRUPKD");
  // Only OPA and OP go on to the order menu.
  if (suffix == "KD") return;
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const Value items = Value::makeArray({Value("wg rodzaju dokumentu"), Value("wg rodzaju operacji ")});
  const int chosen = screen::verticalMenu(*console, 10, 50, items, 1, "");
  // 0 means nothing was chosen and cancels the report; 1 keeps the order as it stands; 2 switches
  // to order 1 and moves to its first record.
  if (chosen == 0) {
    memvars.assign("TWYB", Value("R"));
  } else if (chosen == 2) {
    if (table::Table* kinds = xbase::context().extension<table::WorkAreas>().currentTable()) {
      kinds->setOrder(1);
      kinds->first();
    }
  }
}

}  // namespace

void startRegisterReport() {
  const std::string suffix = variableText("NT");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  if (suffix == "DN" || suffix == "DP") {
    call("STARTWYDR_O");
  } else if (suffix == "KA") {
    const std::string kind = variableText("A_DO");
    if (kind == "BO" || kind == "KA") {
      // Set before the call so that the report start finds it; any other A_DO leaves NZ alone and
      // starts nothing.
      memvars.assign("NZ", Value(kind));
      call(kind == "BO" ? "STARTBO" : "STARTKA");
    }
  } else if (suffix == "IW") {
    call("STARTIW");
  } else if (suffix == "PC") {
    call("STARTPC");
  } else if (suffix == "KMP") {
    call("S_W_KMP");
  } else if (suffix == "KMR") {
    call("STAWKMR");
  } else if (suffix == "KKRES") {
    call("STAWKKRES");
  } else if (suffix == "OPA" || suffix == "OP" || suffix == "KD") {
    operationKindList(suffix);
  } else if (suffix == "RP") {
    // The result can be ignored, as a failure has already set TWYB to "R".
    if (variableText("T") == "E") buildPriceLimitTable();
  } else if (suffix == "SUBI") {
    call("SWSUBI");
  } else if (suffix == "HP") {
    call("SWHP");
  }
}

}  // namespace gm::warehouse
