/*
 * Runs the approval of a whole warehouse and registers it, its warehouse check and the list run as
 * functions callable by name. Control passes first through the opening balance test, then, with a
 * console, through the warehouse question and a confirmation, and ends in runApproval with a port
 * that suits the session. The code typed in the dialog goes through the same check that F_MAGX
 * gives to its callers. The proposed warehouse and the month tested come from session variables.
 */
#include "warehouse/documents/runs/warehouse_approval.h"

#include <memory>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/form_reader.h"
#include "library/screen/frame.h"
#include "library/session/module_identity.h"
#include "platform/console/get.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/approval_run.h"
#include "warehouse/documents/screen_approval_port.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/unattended_approval_port.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/documents/runs/list_approval.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

// "Wybierz numer magazynu:" with Tab lookups, proposed from the register's
// warehouse; none after Esc.
std::optional<std::string> askWarehouse(console::Console& console) {
  // The field edits this value through bindTo, so it has to outlive the dialog; the answer is read
  // from it once formDialog has returned.
  Value typed(cards::warehouseCode(textValue("T_MAGAZYN")));
  const std::string prompt = polish("Wybierz numer magazynu:");
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(typed), "WYB_MAG", "@!"));
  field.prompt = prompt;
  // An accepted code is put back into the field in its normalised form; a refused one has already
  // been reported by the check.
  field.get->setValid([](console::Get& get) {
    const std::optional<std::string> number = checkedApprovalWarehouse(get.value().strOr(""));
    if (number) get.setValue(Value(*number));
    return number.has_value();
  });
  // The lookup is attached only when PODP is registered, so the question can be asked without it.
  if (xbase::functions().find("PODP") != nullptr)
    field.valueRoutine = [](screen::FormField& f, bool) {
      xbase::ValueList args{Value("WYB_MAG"), Value("T")};
      // PODP gets the variable's name, not its text: the typed value is stored under WYB_MAG
      // before the call and the outcome read back from there after it.
      setValue("WYB_MAG", f.get->value());
      xbase::functions().call("PODP", std::span<Value>(args));
      f.get->setValue(Value(textValue("WYB_MAG")));
    };
  if (screen::formDialog(console, "", {&field}, {}) == 0) return std::nullopt;
  return cards::warehouseCode(typed.strOr(""));
}

// The dialog starts on button 2, Rezygnacja, so a hasty Enter does not start the run; only result
// 1 counts as consent.
bool confirmed(console::Console& console, const std::string& warehouse) {
  const std::vector<screen::DialogItem> buttons{{"Potwierdzenie", true, 1}, {"Rezygnacja", true, 2}};
  return screen::buttonDialog(console, polish("Zatwierdzić wszystkie dokumenty z magazynu ") + warehouse, buttons, 2,
                              {}) == 1;
}

std::optional<std::string> refusedWarehouse() {
  catalogue::ask(polish("Nie ma takiego magazynu"), {});
  return std::nullopt;
}

}  // namespace

// Tests the third and fourth characters of MKCMC: "2400" refuses, "2401" passes. A value shorter
// than four characters, a missing one included, does not refuse, and the length test keeps substr
// within the text.
std::optional<std::string> openingBalanceRefusal() {
  const std::string month = catalogue::trimmed(textValue("MKCMC"));
  if (month.size() >= 4 && month.substr(2, 2) == "00") return polish("Nie zakończono Bilansu Otwarcia");
  return std::nullopt;
}

std::optional<std::string> checkedApprovalWarehouse(std::string_view typed) {
  const std::string number = cards::warehouseCode(typed);
  if (catalogue::trimmed(number).empty()) return refusedWarehouse();
  const std::optional<FoundWarehouse> found = findWarehouse(number);
  // The order matters: found may be read only once it is known to hold a warehouse, and the user's
  // right is asked last, under "M" plus the code.
  if (!found || !found->admitted || !userMayUseWarehouse("M" + number, false)) return refusedWarehouse();
  return number;
}

// False covers the opening balance refusal and a dialog given up as well as a run that did not
// succeed.
bool approveWarehouse(bool interactive, std::string_view given) {
  if (const auto refusal = openingBalanceRefusal()) {
    catalogue::ask(*refusal, {});
    return false;
  }
  // An interactive call without a console turns into an unattended one: no questions, and the
  // caller's warehouse is used.
  console::Console* console = interactive ? console::currentConsole() : nullptr;
  std::string warehouse = cards::warehouseCode(given);
  if (console) {
    const std::optional<std::string> chosen = askWarehouse(*console);
    if (!chosen || !confirmed(*console, *chosen)) return false;
    warehouse = *chosen;
    screen::drawHeader(*console, polish("ZATWIERDZANIE ZBIORU DOKUMENTÓW"), session::moduleIdentity().statusText);
  }
  ApprovalRequest request;
  request.mode = 'Z';
  request.ask = console != nullptr;
  request.warehouse = warehouse;
  std::unique_ptr<ApprovalPort> port;
  if (console) port = std::make_unique<ScreenApprovalPort>(*console);
  else port = std::make_unique<UnattendedApprovalPort>();
  return runApproval(*port, request).succeeded();
}

void registerApprovalMenuFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // A call without a logical first argument counts as interactive.
  table.add("KSIEG_ZB", [](Args& a) { return Value(approveWarehouse(a[0].logicalOr(true), a[1].strOr(""))); },
            Reach::Program);
  table.add("F_MAGX", [](Args& a) { return Value(checkedApprovalWarehouse(a[0].strOr("")).has_value()); },
            Reach::Program);
  table.add("KSIE_LI", [](Args&) {
    approveList();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
