/*
 * Carries a position of a document from the session buffers to its table and back, through
 * functions registered by name for the register. An entry needs them in order: US_DP fills the
 * buffers, GT_DP reads the form, SP_DP checks the entry and locks its reservations, RP_DP writes
 * the record and applies them. The steps share the R_* buffers, the pending reservations, and the
 * pair R_WELL and DP_START, which carry a refused save back to the form. endPositionAction puts
 * that shared state back at the end of an action.
 */
#include "warehouse/documents/position_hooks.h"

#include <cmath>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/console.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/warehouse_month.h"
#include "warehouse/documents/carry_over.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/entry_limits.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/header_hooks.h"
#include "warehouse/documents/menu_state.h"
#include "warehouse/documents/operation_kinds.h"
#include "warehouse/documents/position_buffers.h"
#include "warehouse/documents/movement_checks.h"
#include "warehouse/documents/position_checks.h"
#include "warehouse/documents/position_repricing_checks.h"
#include "warehouse/documents/position_form.h"
#include "warehouse/documents/position_panel.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/reservation_ledger.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

// The table is dereferenced directly, so the browsed positions table must be open before any hook
// that uses it runs.
table::Table& positions() { return *positionTable(SetSide::Browsed); }

// A value outside the range is drawn to its nearest end, so 0 selects set 1.
int columnSet() { return std::clamp(static_cast<int>(numberValue("WSK_F2", 1)), 1, kColumnSets); }

// Blanking comes first, since the defaults set below it would otherwise be wiped. After a refused
// save neither the buffers nor DP_START are touched, so the form reopens on the field to correct
// with the entry intact.
void prepareNewPosition() {
  if (!switchOn("R_WELL")) return;  // the refused save's buffers stay
  blankPositionBuffers(positions().layout());
  const double quantity = numberValue("MEMDILOSC");
  setValue("R_ILOSC", Value::number(quantity, 13, quantityDecimals()));
  setValue("R_ILOSC1", Value::number(quantity, 13, quantityDecimals()));
  setValue("R_LP", Value::number(nextPositionNumber(), 4, 0));
  setValue("R_WSK_REZ", Value(switchOn("MKCREZ") ? "T" : " "));
  setValue("FL_POP", Value(true));
  setValue("DP_START", Value(""));
  if (switchOn("MEMOP") && trimmedValue("R_RODZOP").empty()) {
    const std::optional<DocumentKind> kind = currentKind();
    // When the kind's list holds RODZOP, the operation kind and both accounts are copied from
    // R_RODZOPN, R_KONTOPRZEN and R_KONTO4N; otherwise a proposal is made.
    const bool headerDefaults = kind && textValue("MEMSZBLP" + std::string(kindCode(*kind))).find("RODZOP") != std::string::npos;
    if (headerDefaults) {
      setValue("R_RODZOP", Value(textValue("R_RODZOPN")));
      setValue("R_KONTOPRZEC", Value(textValue("R_KONTOPRZEN")));
      setValue("R_KONTO4", Value(textValue("R_KONTO4N")));
    } else {
      proposeOperationKind(false);
    }
  }
}

Value prepare(Args& a) {
  if (isAddLetter(a[0].strOr(""))) {
    prepareNewPosition();
  } else {
    loadPositionBuffers(positions());
    setValue("DP_START", Value(""));
  }
  return Value();
}

// The checks of an approved position's update: only the value bound and
// the sign of the sale price.
bool checkApprovedUpdate() {
  if (!valueFits(numberValue("R_ILOSC"), numberValue("R_CENA1")))
    return refuseAtField(polish("Przekroczenie wartości. Zbyt duża cena"), "R_CENA1");
  // The form does not open quantity or purchase price on such an update, so both refusals lead to
  // the sale price. Zero is accepted.
  if (numberValue("R_CENA1") < 0) return refuseAtField(polish("Cena nie może być ujemna"), "R_CENA1");
  return true;
}

bool checkQuantityAndValue() {
  const std::optional<DocumentKind> kind = currentKind();
  const double quantity = numberValue("R_ILOSC");
  if (const auto refusal = quantityRefusal(quantity, positiveQuantityOnly(kind, currentSign(), approvedSetShown())))
    return refuseAtField(*refusal, "R_ILOSC");
  // Both prices are tried against the quantity, since either product can exceed the bound. The
  // quantity's own rules have been checked by then.
  if (!valueFits(quantity, numberValue("R_CENA")) || !valueFits(quantity, numberValue("R_CENA1")))
    return refuseAtField(polish("Przekroczenie wartości. Zbyt duża ilość lub cena"), "R_ILOSC");
  // A form saved with PgDn before the new price was reached.
  if (kind == DocumentKind::PC && !approvedSetShown() && !newPriceGiven()) return refuseAtField("", "R_CENA1");
  return true;
}

// Runs the checks from the cheapest to the one that takes hold of something: reservations are
// locked last, so a refusal by an earlier check leaves none locked. On success the locks stay
// pending for write to apply.
Value check(Args& a) {
  // Drops what an earlier attempt at saving left locked before this one computes its own changes.
  pendingReservations().release();
  const bool added = isAddLetter(a[0].strOr(""));
  if (!actionAllowedOrRefused(added ? DocumentAction::AddPosition : DocumentAction::UpdatePosition)) return false;
  if (approvedSetShown() && !added) return checkApprovedUpdate();
  if (const std::optional<std::string> refusal = duplicateRefusal(true, !added)) return refuseAtField(*refusal, "R_LP");
  // Blanked to its own length, so the buffer keeps its width.
  if (valuationMethod() == 'R' && !approvedSetShown() && receiptInEffect())
    setValue("R_NRKOL", Value(std::string(textValue("R_NRKOL").size(), ' ')));
  if (!checkQuantityAndValue() || !checkMovementSides() || !checkAgainstStockCard()) return false;
  if (!approvedSetShown()) {
    // An update sets the new reservation against the one stored in the record, so the record must
    // still be unchanged here; a new position has nothing to set against.
    const std::optional<Reservation> before =
        added ? std::nullopt : storedReservation(currentRecord<DocumentPosition>(positions()));
    if (!pendingReservations().lock(reservationChanges(before, bufferReservation()))) {
      // Marks the save as refused, so the next preparation of a new position keeps what was typed.
      setValue("R_WELL", Value(false));
      return false;
    }
  }
  setValue("R_WELL", Value(true));
  return true;
}

// DATAKS of an approved position: the warehouse month when the position's
// month is not later, else its own month.
std::string postingMonth(xbase::Date date) {
  const std::string month = textValue("MC").empty() ? textValue("MKCMC") : textValue("MC");
  const std::optional<cards::WarehouseMonth> warehouse = cards::readWarehouseMonth(month);
  const cards::WarehouseMonth own{date.year(), date.month()};
  if (!warehouse) return own.text();
  // With the warehouse month at May 2024, a position dated April is posted to May and one dated
  // June to June. When the warehouse month cannot be read, the position's own month is used.
  return own.ordinal() <= warehouse->ordinal() ? month : own.text();
}

// Passes over a column the table does not have, so one write serves position tables of different
// layouts.
void setIfPresent(table::Table& table, std::string_view name, const Value& value) {
  const int field = table.layout().find(name);
  if (field >= 0) table.setField(field, value);
}

// Must follow a successful check, whose locked reservations it applies. The totals are kept by
// difference: the old record is taken off before it is overwritten and the new one added after, so
// a value changed from 100 to 120 raises them by 20. A new position has no old record to take off.
Value write(Args& a) {
  table::Table& table = positions();
  const bool added = isAddLetter(a[0].strOr(""));
  if (!added) adjustTotals(currentRecord<DocumentPosition>(table), -1);
  storePositionBuffers(table);
  if (added) setIfPresent(table, "NR_UZYTK", Value(userNumber()));
  if (approvedSetShown()) {
    setIfPresent(table, "DATA_AKT", Value(xbase::today()));
    const DocumentPosition stored = currentRecord<DocumentPosition>(table);
    // A posting month already in the record is kept; a blank one is worked out from the date just
    // stored.
    if (trimmed(stored.postedMonth).empty()) setIfPresent(table, "DATAKS", Value(postingMonth(stored.date)));
  } else {
    setIfPresent(table, "BLEDY", Value(""));
    setIfPresent(table, "WSK_REZ", Value(bufferReservation() ? "T" : " "));
  }
  setIfPresent(table, "LASTUZ", Value(userNumber()));
  setIfPresent(table, "DATZMIA", Value(xbase::today()));
  if (currentKind() == DocumentKind::PZ) setIfPresent(table, "NRFAKTURY", Value(textValue("R_NRFAKT")));
  pendingReservations().apply();
  adjustTotals(currentRecord<DocumentPosition>(table), +1);
  showTotals();
  setValue("ZAPROP", Value(textValue("R_RODZOP")));
  setValue("ZAPKP", Value(textValue("R_KONTOPRZEC")));
  setValue("ZAPK4", Value(textValue("R_KONTO4")));
  rememberPositionEntry();
  return Value();
}

// True lets the deletion go ahead, with the totals already reduced, so the caller has to carry it
// out. In the working set the stored reservation is given up first; if that fails, the answer is
// false and the totals stay as they were.
Value allowDelete(Args&) {
  if (!actionAllowedOrRefused(DocumentAction::DeletePosition)) return false;
  const DocumentPosition position = currentRecord<DocumentPosition>(positions());
  if (!approvedSetShown() && !changeReservations(reservationChanges(storedReservation(position), std::nullopt)))
    return false;
  adjustTotals(position, -1);
  showTotals();
  return true;
}

Value paintRow(Args& a) {
  if (console::currentConsole() == nullptr) return Value();
  const DocumentPosition position = currentRecord<DocumentPosition>(positions());
  putListRow(static_cast<int>(a[0].numOr(0)),
             [&](std::size_t width) { return positionRowText(position, columnSet(), width); });
  // The third argument asks for the position's error to be shown along with the row.
  if (a[2].logicalOr(false)) showPositionError(position);
  return Value();
}

}  // namespace

// Releases locks that no write has applied, and sets R_WELL back to true; left false, it would
// make the next new position open with the old buffers.
void endPositionAction() {
  pendingReservations().release();
  setValue("R_WELL", Value(true));
  setValue("DP_START", Value(""));
}

void registerPositionHooks(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("NAGDP", [](Args&) {
    drawPositionHeading();
    showColumnHeader(columnSet());
    showTotals();
    return Value();
  }, Reach::Program);
  table.add("DS_DP", paintRow, Reach::Program);
  table.add("STR_DP", [](Args& a) {
    applyMenuState(positionMenuState(a[0].strOr("") == "M"));
    return Value();
  }, Reach::Program);
  table.add("US_DP", prepare, Reach::Program);
  // The add letter is the second argument here, while US_DP, SP_DP and RP_DP take it as their
  // first.
  table.add("GT_DP", [](Args& a) {
    runPositionForm(isAddLetter(a[1].strOr("")));
    return Value();
  }, Reach::Program);
  table.add("SP_DP", check, Reach::Program);
  table.add("RP_DP", write, Reach::Program);
  table.add("KAS_DP", allowDelete, Reach::Program);
}

}  // namespace gm::documents
