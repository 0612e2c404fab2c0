// The screen of the new prices' register "PC" (PCEKR, PCWYSW): the
// repricing's number and description, the card's warehouse, index, name
// and unit, its stock, price and value at selection, the new price, the
// new value and - when the lots' selling prices are computed or typed -
// the new selling price, and below in the highlight colour the difference
// the new price makes to the value.
//
// Called by the register's hooks; needs the console and the current
// context's pictures; one thread.
#pragma once

#include <string>

#include "platform/console/console.h"
#include "warehouse/periods/repricing/repricing_records.h"

namespace gm::repricing {

// The rows and columns of the editable values, shared with the form.
namespace price_layout {
inline constexpr int kNewPriceRow = 13, kSalePriceRow = 15, kValueCol = 64;
}  // namespace price_layout

// What the lots' selling prices get while new prices are entered.
enum class SaleMode { Computed = 'A', Typed = 'P', None = 'N' };

struct PriceEntryView {
  RepricingLine line;
  std::string description;                    // of the repricing
  std::string warehouseName;                  // NAZJED of the line's warehouse
  std::string name, secondName, unit;         // of the product
};

void paintPriceEntryFrame(console::Console& console, SaleMode mode);
void paintPriceEntry(console::Console& console, const PriceEntryView& view, SaleMode mode, int valueDecimals);

}  // namespace gm::repricing
