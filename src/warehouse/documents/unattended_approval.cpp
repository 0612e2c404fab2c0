/*
 * Runs the approval of one warehouse without an operator. The argument is first normalised to a
 * warehouse code, then refusal() decides whether to start at all. An approval runs under a port
 * that answers in the operator's place, and its outcome is reduced to one flag for the caller.
 * Both ways out show a timed message before returning.
 */
#include "warehouse/documents/unattended_approval.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/frame.h"
#include "library/session/module_identity.h"
#include "library/session/session_user.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/unattended_approval_port.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;

constexpr double kEndMessageSeconds = 5;
constexpr int kApprovalLevel = 2;

std::string warehouseMonth() {
  const xbase::Value* month = xbase::context().memvars.find("MKCMC");
  return month && month->isText() ? month->str() : std::string();
}

// Why the warehouse cannot be approved, or nothing.
std::optional<std::string> refusal(const std::string& warehouse) {
  // The rights are judged before the table is searched, so a user without them is not told whether
  // the warehouse exists.
  if (!session::UserSession::current().right(kApprovalLevel) || !userMayUseWarehouse("M" + warehouse, false))
    return polish("Próba wejścia do funkcji przez osobę nieupoważnioną!!!");
  if (!findWarehouse(warehouse)) return polish("Nie ma takiego magazynu");
  if (warehouseMonth().substr(2) == "00") return polish("Nie zakończono Bilansu Otwarcia");
  return std::nullopt;
}

}  // namespace

UnattendedResult approveWarehouseUnattended(console::Console& console, std::string_view warehouseArgument) {
  UnattendedResult result;
  const std::string warehouse = cards::warehouseCode(warehouseArgument);
  if (const std::optional<std::string> refused = refusal(warehouse)) {
    screen::timedMessage(console, *refused, kEndMessageSeconds, {});
    // A refusal hands back the default result, so approvedAll stays false.
    return result;
  }
  screen::drawFrame(console, polish("ZATWIERDZANIE ZBIORU DOKUMENTÓW"), session::moduleIdentity().statusText);
  console.refresh();
  {
    // The port replaces the context's dialog port while it lives; the block ends it, and so
    // restores the previous port, before the closing message.
    UnattendedApprovalPort port;
    ApprovalRequest request;
    request.warehouse = warehouse;
    request.ask = false;
    result.outcome = runApproval(port, request);
  }
  // A run that succeeded but was stopped does not count as complete.
  result.approvedAll = result.outcome.succeeded() && !result.outcome.stopped;
  screen::timedMessage(console, polish("Koniec zatwierdzania dokumentów z magazynu:") + warehouse, kEndMessageSeconds,
                       {});
  return result;
}

}  // namespace gm::documents
