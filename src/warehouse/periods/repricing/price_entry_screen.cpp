/*
 * Paints the form of one repricing line, the stored state on the left and the state after the
 * repricing on the right. The frame function adds the header and the bare labels; paintPriceEntry
 * repaints the labels and then puts the values beside them, so it can be called again after a
 * change without the frame. Nothing is read from tables or stored here: the values come in the
 * view.
 */
#include "warehouse/periods/repricing/price_entry_screen.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/frame.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/periods/repricing/repricing_rules.h"
#include "warehouse/periods/stocktaking/screen_writer.h"

namespace gm::repricing {

namespace {

using catalogue::polish;
namespace at = price_layout;

// kStockRow equals kNewPriceRow of price_layout, 13, so the new price and value stand beside the
// old quantity and price; moving one means moving the other.
constexpr int kNumberRow = 4, kCardRow = 6, kNameRow = 8, kBoxRow = 11, kStockRow = 13, kDifferenceRow = 18;
constexpr int kStockCol = 16;

void paintLabels(stocktaking::ScreenWriter& w, SaleMode mode) {
  // Clearing first removes what an earlier painting left behind, such as the difference, which is
  // not shown when the price is unchanged.
  w.clear(kNumberRow, 22);
  w.label(kNumberRow, 1, "Nr przeceny: ");
  w.label(kCardRow, 1, "Mag.");
  w.label(kCardRow, 32, "Indeks");
  w.label(kCardRow, 60, "Cena");
  w.label(kNameRow, 1, "Nazwa");
  w.label(kNameRow, 60, "JM");
  w.label(kBoxRow, 4, "STAN W KARTOTECE");
  w.label(kBoxRow, 44, "STAN PO PRZECENIE");
  w.label(kStockRow, 4, "Ilość");
  w.label(kStockRow + 1, 4, "Cena");
  w.label(kStockRow + 2, 4, "Wartość");
  w.label(at::kNewPriceRow, 44, "Nowa cena");
  w.label(at::kNewPriceRow + 1, 44, "Nowa wartość");
  if (mode != SaleMode::None) w.label(at::kSalePriceRow, 44, "Nowa cena sprzedaży");
}

}  // namespace

void paintPriceEntryFrame(console::Console& console, SaleMode mode) {
  screen::drawHeader(console, polish("WPROWADZANIE NOWYCH CEN"), "");
  stocktaking::ScreenWriter w(console);
  paintLabels(w, mode);
}

void paintPriceEntry(console::Console& console, const PriceEntryView& view, SaleMode mode, int valueDecimals) {
  stocktaking::ScreenWriter w(console);
  paintLabels(w, mode);
  const RepricingLine& line = view.line;
  w.text(kNumberRow, 14, line.number + " " + view.description);
  w.text(kCardRow, 6, line.warehouse + " " + view.warehouseName.substr(0, std::min<std::size_t>(20, view.warehouseName.size())));
  w.text(kCardRow, 39, line.index);
  w.text(kCardRow, 65, cards::priceText(line.price));
  w.text(kNameRow, 8, view.name);
  w.text(kNameRow + 1, 8, view.secondName);
  w.text(kNameRow, 64, view.unit);
  w.text(kStockRow, kStockCol, cards::quantityText(line.stock));
  w.text(kStockRow + 1, kStockCol, cards::priceText(line.price));
  w.text(kStockRow + 2, kStockCol, cards::valueText(line.value));
  w.text(at::kNewPriceRow, at::kValueCol, cards::priceText(line.newPrice));
  w.text(at::kNewPriceRow + 1, at::kValueCol, cards::valueText(valueAfter(line, valueDecimals)));
  if (mode != SaleMode::None) w.text(at::kSalePriceRow, at::kValueCol, cards::priceText(line.salePrice));
  if (line.newPrice == line.price) return;
  w.text(kDifferenceRow, 4, polish("RÓŻNICA  PO  PRZESZACOWANIU"));
  // The stored value is subtracted, not the old price times the stock: at stock 3, value 29.99 and
  // new price 12 the result is 36 - 29.99 = 6.01.
  w.text(kDifferenceRow, 34, cards::valueText(xbase::xround(line.newPrice * line.stock - line.value, valueDecimals)));
}

}  // namespace gm::repricing
