/*
 * Scans the stock cards for pairs whose rounded quantity is 0 while the rounded value is not, and
 * lists what it finds. RAP_ZER opens the message table, then the cards, and passes each card it
 * reads to valuesWithoutStock(), which works from the card and the decimals alone. The findings
 * are gathered as text first, so that their number can be told before the list is shown.
 */
#include "warehouse/cards/zero_stock_values.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/maintenance_frame.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

// RAP_ZER.
void runZeroStockCheck() {
  WorkMessages messages;
  // The constructor has already told the user that there is no table.
  if (!messages.valid()) return;
  const LiveRecordsOnly live;
  catalogue::TableUse use(kStockCardsTable, "");
  if (!use) return;
  const int quantityDecimals = intValue("A_ROU1", 3), valueDecimals = intValue("A_ROU", 2);
  std::vector<std::string> lines;
  for (const auto& held : catalogue::TableRecords<StockCard>(*use).every(1, "")) {
    for (const ZeroStockValue& found : valuesWithoutStock(held.record, quantityDecimals, valueDecimals))
      lines.push_back(held.record.index + catalogue::polish(found.label) +
                      pictured(found.value, "MEMGR1N", 15, valueDecimals));
    // Stopping ends the scan, and the findings gathered so far are still listed.
    if (stopRequested()) break;
  }
  if (lines.empty()) {
    tell("Kartoteki są poprawne");
    return;
  }
  tell("Jest " + countText(static_cast<double>(lines.size()), 4) + " błędnych kartotek");
  listFindings(messages, lines, {"Wartość różna od 0, gdy ilość=0", "Indeks"});
}

}  // namespace

std::vector<ZeroStockValue> valuesWithoutStock(const StockCard& c, int quantityDecimals, int valueDecimals) {
  const struct {
    const char* label;
    double quantity, value;
  } pairs[] = {
      {" Wart.aktualna   ", c.stock, c.value},
      {" Wart.pocz.roku  ", c.year.openingQuantity, c.year.openingValue},
      {" Wart.pocz.mca   ", c.month.openingQuantity, c.month.openingValue},
      {" Wart.przy.roku  ", c.year.receiptQuantity, c.year.receiptValue},
      {" Wart.przy.mc    ", c.month.receiptQuantity, c.month.receiptValue},
      {" Wart.rozch.roku ", c.year.issueQuantity, c.year.issueValue},
      {" Wart.rozch.mc   ", c.month.issueQuantity, c.month.issueValue},
  };
  std::vector<ZeroStockValue> found;
  // Both sides are rounded before the test: with 3 and 2 decimals a quantity of 0.0004 counts as
  // 0, and a value of 0.004 beside it is not reported while 0.02 is. The value is returned
  // unrounded.
  for (const auto& pair : pairs)
    if (xbase::xround(pair.quantity, quantityDecimals) == 0 && xbase::xround(pair.value, valueDecimals) != 0)
      found.push_back({pair.label, pair.value});
  return found;
}

void registerZeroStockValueFunctions(xbase::FunctionTable& table) {
  table.add("RAP_ZER", [](xbase::Args&) {
    runZeroStockCheck();
    return xbase::Value(true);
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
