// The card register's screen: the labels of a product card (page 1 or 2)
// or of a stock card, and the card painted whole from the edit buffers -
// values, rates, margins, the stock bar, the reserved and free quantities
// and the stock-card locks. NAGKA (frame title and labels), KAWYSW (the
// card), KCSTGRAF (the stock bar), DAJMARZE (the margins), LICZBRU and
// LICZNET (a price in its other tax form at a place of the screen).
//
// The places of the fields are in CardLayout, shared with the forms
// (product_card_form.cpp, stock_card_form.cpp). Prices and values are not
// shown when MEMBEZCEN hides them from a user without rights level 2.
// Draws on the current console; reads the buffers and the record in hand.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/xbase/date.h"
#include "warehouse/cards/price_visibility.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// Places (row, column) of the card screens.
namespace layout {
inline constexpr int kIndexRow = 4, kIndexCol = 9;
inline constexpr int kCodeCol = 70, kRateCol = 72;  // VAT and margin codes, rows 4..7
inline constexpr int kPkwiuRow = 5, kPkwiuCol = 9, kCnCol = 27, kGtuCol = 40;
inline constexpr int kWithdrawnCol = 43;  // the box under the middle of its label
inline constexpr int kKindRow = 6, kKindCol = 15, kPackageBoxCol = 38;
inline constexpr int kNameRow = 7, kNameCol = 8;
inline constexpr int kMakerRow = 9, kSupplierRow = 10, kMakerCol = 20;
inline constexpr int kPackageCol = 51, kPackageQuantityCol = 68;
inline constexpr int kUnitRow = 11, kUnitCol = 7, kUnit2Col = 20, kFactorCol = 37;
inline constexpr int kPriceHeadRow = 13, kPriceNameCol = 31, kNetCol = 42;
inline constexpr int kFirstPriceRow = 14;
inline constexpr int kStockCol = 15;  // stock, reserved, free, min, max: rows 14..18
inline constexpr int kCardPriceRow = 19, kValueRow = 20, kAccountCol = 50;
inline constexpr int kBarRow = 21, kBarCol = 5, kChangedCol = 43, kCreatedCol = 62;
inline constexpr int kRemarksRow = 22, kRemarksCol = 8, kExtraCol = 45;
// Stock cards.
inline constexpr int kWarehouseCol = 10, kCardIndexCol = 24;
inline constexpr int kCardPriceLine = 6, kCardPriceCol = 10, kCardValueCol = 39;
inline constexpr int kOpeningRow = 9, kOpeningCol = 12, kLocationCol = 42;
inline constexpr int kCardUnitRow = 10, kCardUnitCol = 13, kCardFactorCol = 21, kCardStockCol = 56;
inline constexpr int kLimitsRow = 13, kMinimumCol = 12, kMaximumCol = 41, kTurnoverLimitsCol = 64;
inline constexpr int kCycleRow = 14, kCycleCol = 13, kLeadCol = 31, kSafetyCol = 39;
inline constexpr int kReservedRow = 15, kReservedCol = 24, kCardRemarksCol = 47;
inline constexpr int kYearRow = 16, kMonthRow = 19;  // labels; quantities and values on the next two rows
inline constexpr int kSumCols[3] = {10, 32, 54};
inline constexpr int kLastDatesRow = 22;
}  // namespace layout

// Whether the product of the index has a substitute (the substitutes
// table, catalogue 48, open): an "S" beside its index.
bool hasSubstitutes(std::string_view index);

// NAGKA: the frame title and the labels of the card in hand.
void paintCardFrame(console::Console& console);
// The labels alone (the product card's page WSK_F6), rows 4..22 cleared.
void paintCardLabels(console::Console& console);
// KAWYSW: labels and values from the buffers.
void paintCard(console::Console& console);
// The reserved quantity (and a product card's "Do wydania") from the
// buffers, in the attention colour: what the reservations register left.
void paintReserved(console::Console& console);
// The stock bar and its MIN/MAX marks of the product card.
void paintStockBar(console::Console& console);

// The picture of the quantities, prices and values (MEMIL, MEMGR, MEMWAR).
std::string quantityText(double quantity);
std::string priceText(double price);
std::string valueText(double value);

// NAGKA, KAWYSW, KCSTGRAF, DAJMARZE, LICZBRU, LICZNET.
void registerCardScreenFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
