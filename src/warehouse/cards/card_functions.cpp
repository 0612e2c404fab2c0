/*
 * Gathers the named functions of the card modules into one function table and implements
 * USTALNRKOL itself. That function reads the lots of one card, puts the table back where it stood
 * and lets newLotNumber choose the number from the copies. Its result is text in every case, and
 * an empty one means that no number was given. The other names come from the modules' own register
 * functions, called in turn on the same table.
 */
#include "warehouse/cards/card_functions.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/bulk_card_deletion.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_checks.h"
#include "warehouse/cards/card_family.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_masks.h"
#include "warehouse/cards/card_price_check.h"
#include "warehouse/cards/card_register.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_search.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_utilities.h"
#include "warehouse/cards/card_validators.h"
#include "warehouse/cards/card_write.h"
#include "warehouse/cards/customer_group.h"
#include "warehouse/cards/field_lookups.h"
#include "warehouse/cards/function_key_legend.h"
#include "warehouse/cards/level_flags.h"
#include "warehouse/cards/min_max_stock.h"
#include "warehouse/cards/price_report.h"
#include "warehouse/cards/product_labels.h"
#include "warehouse/cards/product_index_check.h"
#include "warehouse/cards/product_sum_checks.h"
#include "warehouse/cards/reference_prices.h"
#include "warehouse/cards/reservation_recount.h"
#include "warehouse/cards/lot_payment_report.h"
#include "warehouse/cards/lot_rotation_report.h"
#include "warehouse/cards/lots_register.h"
#include "warehouse/cards/lots_report.h"
#include "warehouse/cards/reservation_register.h"
#include "warehouse/cards/reservation_report.h"
#include "warehouse/cards/reservations.h"
#include "warehouse/cards/reserved_quantities.h"
#include "warehouse/cards/reserving_documents.h"
#include "warehouse/cards/stock_card_duplicates.h"
#include "warehouse/cards/turnover_min_max.h"
#include "warehouse/cards/unit_checks.h"
#include "warehouse/cards/unit_picker.h"
#include "warehouse/cards/warehouse_code_check.h"
#include "warehouse/cards/work_messages.h"
#include "warehouse/cards/zero_stock_values.h"
#include "warehouse/cards/key_views.h"
#include "warehouse/cards/lot_rules.h"
#include "warehouse/cards/product_history.h"
#include "warehouse/cards/product_history_report.h"
#include "warehouse/cards/quick_card.h"

namespace gm::cards {
namespace {

using xbase::Value;

// The order handed to every() together with the card key, so it has to be one in which that key
// selects the lots of a single card.
constexpr int kByCardAndLot = 1;

// USTALNRKOL: the lots of the card are read with the lots table's record
// and order given back.
Value newLotNumberOfCard(const std::string& cardKey, xbase::Date date) {
  // A table that does not open gives the same empty text as a day without free numbers, but this
  // path shows no message of its own.
  catalogue::TableUse table(kLotsTable, "");
  if (!table) return Value("");
  catalogue::TableRecords<Lot> records(*table);
  // The place is noted before the lots are walked. A table standing past its last record is
  // remembered as 0, since there is no current record to return to.
  const std::uint32_t recno = table->eof() ? 0 : table->recno();
  const int order = table->order();
  std::vector<Lot> lots;
  // The records are moved into a vector of their own, so the number is worked out after the table
  // has been put back and no longer depends on its position.
  for (auto& held : records.every(kByCardAndLot, cardKey)) lots.push_back(std::move(held.record));
  // The order goes back first and the record last, so the final move decides where the caller
  // finds the table.
  table->setOrder(order);
  table->goTo(recno);
  // No number means that the date's numbers are used up. The table is already restored by then, so
  // the dialog opens with the caller's position in place.
  if (const std::optional<std::string> number = newLotNumber(lots, date)) return Value(*number);
  catalogue::ask(catalogue::polish("UWAGA!;Wyczerpano numery dostaw z dnia ") + xbase::formatDate(date, "yy.mm.dd") +
                     catalogue::polish(" (999).;Nowej dostawy nie dopisano."),
                 {});
  return Value("");
}

}  // namespace

// Each module adds its own names, so a new module of card functions needs its call here to be
// reachable through this table.
void registerCardFunctions(xbase::FunctionTable& table) {
  table.add("USTALNRKOL", [](xbase::Args& a) {
    // A second argument that is not a date becomes a default Date instead of stopping the call,
    // and a first argument without text becomes an empty card key.
    const xbase::Date date = a[1].isDate() ? a[1].date() : xbase::Date();
    return newLotNumberOfCard(std::string(a[0].strOr("")), date);
  }, xbase::Reach::Program);
  registerCardBufferFunctions(table);
  registerCardScreenFunctions(table);
  registerCardValidatorFunctions(table);
  registerCardFormFunctions(table);
  registerCardWriteFunctions(table);
  registerCardRegisterFunctions(table);
  registerCardFamilyFunctions(table);
  registerCardSearchFunctions(table);
  registerCardMaskFunctions(table);
  registerBulkCardDeletionFunctions(table);
  registerWorkMessageFunctions(table);
  registerProductLabelFunctions(table);
  registerReferencePriceFunctions(table);
  registerFieldLookupFunctions(table);
  registerReservationFunctions(table);
  registerFunctionKeyLegendFunctions(table);
  registerLevelFlagFunctions(table);
  registerProductIndexCheckFunctions(table);
  registerCardCheckFunctions(table);
  registerProductSumCheckFunctions(table);
  registerStockCardDuplicateFunctions(table);
  registerCardPriceCheckFunctions(table);
  registerUnitCheckFunctions(table);
  registerZeroStockValueFunctions(table);
  registerPriceReportFunctions(table);
  registerWarehouseCodeCheck(table);
  registerReservingDocumentFunctions(table);
  registerReservationRegisterFunctions(table);
  registerLotsRegisterFunctions(table);
  registerLotsReportFunctions(table);
  registerLotRotationReportFunctions(table);
  registerLotPaymentReportFunctions(table);
  registerReservationReportFunctions(table);
  registerMinMaxFunctions(table);
  registerCardUtilityFunctions(table);
  registerReservationRecountFunctions(table);
  registerReservedQuantityFunctions(table);
  registerTurnoverMinMaxFunctions(table);
  registerUnitPickerFunctions(table);
  registerCustomerGroupFunctions(table);
  registerQuickCardFunctions(table);
  registerKeyViewFunctions(table);
  registerProductHistoryFunctions(table);
  registerProductHistoryReportFunctions(table);
}

}  // namespace gm::cards
