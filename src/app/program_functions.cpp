/*
 * Gathers the register routines of the program's layers into one fixed list and passes that list
 * to the runtime in a single call. Each entry is a plain function that receives the function table
 * and adds its own layer's functions, so this code knows the layers but not the functions in them.
 * An entry may fan out further: the catalogue's one calls twelve routines, among them the one that
 * adds ARVOFILE. The list runs from the platform through the shared libraries to the warehouse
 * parts. main() makes the call once the session context is current and before it installs the
 * error handler.
 */
#include "app/program_functions.h"

#include "library/catalogue/catalogue_functions.h"
#include "library/currencies/currency_functions.h"
#include "library/customers/customer_functions.h"
#include "library/output/forms/form_functions.h"
#include "library/output/output_functions.h"
#include "library/screen/screen_functions.h"
#include "library/session/session_functions.h"
#include "platform/console/console_functions.h"
#include "platform/native/native_functions.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/admin_family.h"
#include "warehouse/cards/card_functions.h"
#include "warehouse/documents/document_functions.h"
#include "warehouse/documents/exchange_ini/collector_positions.h"
#include "warehouse/documents/exchange_ini/collector_products.h"
#include "warehouse/documents/exchange_ini/exchange_dialogs.h"
#include "warehouse/documents/exchange_pairs/pair_dialogs.h"
#include "warehouse/documents/generation/generation_dialogs.h"
#include "warehouse/documents/lookups/lookup_functions.h"
#include "warehouse/documents/printing/document_print.h"
#include "warehouse/documents/runs/warehouse_approval.h"
#include "warehouse/documents/tools/purchase_price_change.h"
#include "warehouse/jpk/jpk_functions.h"
#include "warehouse/module/module_functions.h"
#include "warehouse/periods/close/close_functions.h"
#include "warehouse/periods/opening/opening_close.h"
#include "warehouse/periods/repricing/repricing_menu.h"
#include "warehouse/periods/stocktaking/stocktaking_menu.h"
#include "warehouse/reports/report_start.h"
#include "warehouse/reports/stock_cards/stock_report_start.h"

namespace gm::app {

namespace {

// The runtime's standard functions come first, with the table itself.
constexpr xbase::FunctionRegistrar kLayers[] = {
    native::registerNativeFunctions,
    console::registerConsoleFunctions,
    catalogue::registerCatalogueLibraryFunctions,
    screen::registerScreenFunctions,
    session::registerSessionFunctions,
    output::registerOutputFunctions,
    output::forms::registerFormFunctions,
    currencies::registerCurrencyFunctions,
    customers::registerCustomerFunctions,
    warehouse::registerModuleFunctions,
    cards::registerCardFunctions,
    admin::registerAdminFunctions,
    documents::registerDocumentFunctions,
    documents::registerApprovalMenuFunctions,
    documents::registerGenerationFunctions,
    documents::registerExchangeDialogs,
    documents::registerCollectorPositions,
    documents::registerCollectorProducts,
    documents::registerExternalPairFunctions,
    documents::registerLookupFunctions,
    documents::registerPriceToolFunctions,
    documents::registerDocumentPrinting,
    reports::registerReportFunctions,
    reports::stock_cards::registerStockReportFunctions,
    stocktaking::registerStocktakingFunctions,
    repricing::registerRepricingFunctions,
    opening::registerOpeningFunctions,
    periods::registerPeriodCloseFunctions,
    jpk::registerJpkFunctions,
};

}  // namespace

// The list is constexpr and holds only function addresses, so nothing in it runs until this call.
// A layer left out of the list still compiles and links; its functions are simply not in the table
// at run time. The element type fixes the signature, so a routine with other parameters is refused
// by the compiler.
void registerProgramFunctions() { xbase::buildFunctionTable(kLayers); }

}  // namespace gm::app
