/*
 * Fills the function table with the document functions, so that they can be called by name. The
 * kind symbol functions are small lambdas defined here; the others are added by the register
 * functions of their own units, each given the same table. The lambdas capture nothing and take
 * the kind symbols from the session at every call.
 */
#include "warehouse/documents/document_functions.h"

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/approval_functions.h"
#include "warehouse/documents/approved_change_menu.h"
#include "warehouse/documents/barcode_entry.h"
#include "warehouse/documents/carry_over.h"
#include "warehouse/documents/class_four_account.h"
#include "warehouse/documents/consolidation.h"
#include "warehouse/documents/document_register.h"
#include "warehouse/documents/document_register_pictures.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/group_actions.h"
#include "warehouse/documents/header_hooks.h"
#include "warehouse/documents/header_tools.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/position_checks.h"
#include "warehouse/documents/position_hooks.h"
#include "warehouse/documents/position_price_defaults.h"
#include "warehouse/documents/position_repricing_checks.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/document_mail.h"
#include "warehouse/documents/in_price_change.h"
#include "warehouse/documents/invoice_details.h"
#include "warehouse/documents/operation_kind_update.h"
#include "warehouse/documents/position_tools.h"
#include "warehouse/documents/register_search.h"
#include "warehouse/documents/register_session_hooks.h"
#include "warehouse/documents/register_switches.h"

namespace gm::documents {

// The lambdas are only stored here and run when their names are called, so they see the session as
// it is then, not as it was at registration.
void registerDocumentFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  using xbase::Value;
  // An argument that holds no text is passed on as an empty string; the same goes for the two
  // functions below.
  table.add("KONWER_DK", [](Args& a) { return Value(KindSymbols::fromSession().symbolOf(a[0].strOr(""))); },
            Reach::Expressions);
  table.add("WROC_DK", [](Args& a) { return Value(KindSymbols::fromSession().codeOf(a[0].strOr(""))); },
            Reach::Expressions);
  table.add("NAZWA_DOK", [](Args& a) { return Value(KindSymbols::fromSession().nameOf(a[0].strOr(""))); },
            Reach::Expressions);
  // The second argument of offered() depends on the set being browsed at the moment of the call:
  // it is true for every set but the working one. A first argument that is not logical counts as
  // false.
  table.add("LIST_DK", [](Args& a) {
    const Value list(KindSymbols::fromSession().offered(a[0].logicalOr(false), browsedSet() != DocumentSet::Working));
    // The list is assigned to LISTDOK before it is returned, so the variable and the result hold
    // the same list. A call therefore replaces what LISTDOK held, unlike the three lookups above,
    // which assign no variable.
    xbase::context().memvars.assign("LISTDOK", list);
    return list;
  }, Reach::Program);
  // A new group of functions needs its call in this list as well as its header above; without the
  // call its names do not reach the table from here.
  registerDocumentSetFunctions(table);
  registerNumberingFunctions(table);
  registerHeaderChecks(table);
  registerHeaderHooks(table);
  registerRegisterSearch(table);
  registerHeaderTools(table);
  registerGroupActions(table);
  registerDocumentRegisterFunctions(table);
  registerRegisterPictures(table);
  registerSessionHooks(table);
  registerRegisterSwitches(table);
  registerPositionRegister(table);
  registerPositionHooks(table);
  registerCarryOver(table);
  registerPositionChecks(table);
  registerRepricingChecks(table);
  registerPriceDefaults(table);
  registerBarcodeEntry(table);
  registerPositionTools(table);
  registerInPriceChange(table);
  registerDocumentMail(table);
  registerInvoiceDetails(table);
  registerOperationKindUpdate(table);
  registerClassFourAccount(table);
  registerConsolidation(table);
  registerApprovalFunctions(table);
  registerApprovedChangeFunctions(table);
}

}  // namespace gm::documents
