/*
 * Paints count entry at fixed screen positions and keeps no state between calls. paintCountRow
 * lays the labels afresh through paintLabels, writes the row's values over them and ends with
 * paintDifference. That last step can also run alone after a row is painted, because it clears and
 * rewrites only its own area and the counted value.
 */
#include "warehouse/periods/stocktaking/count_screen.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/screen_writer.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
namespace at = count_layout;

constexpr int kNameRow = 7, kLocationRow = 9, kUnitRow = 10, kBoxRow = 12, kDifferenceRow = 18;

// Prices and values only for a user who may see them.
class Writer : public ScreenWriter {
 public:
  using ScreenWriter::ScreenWriter;
  // Skips the text silently when prices are hidden, so callers need no test of their own; the
  // matching labels are guarded separately.
  void money(int row, int col, const std::string& text) {
    if (!cards::pricesHidden()) this->text(row, col, text);
  }
};

bool threeUnits() { return documents::textValue("MKC_JM") == "T"; }

std::string factorText(double factor) {
  return xbase::transform(xbase::Value(factor), "@E 99999.999").value_or("");
}

void paintLabels(Writer& w) {
  // Clearing first removes what a previous row left, such as a longer name, so values must be
  // written after this call.
  w.clear(4, 22);
  w.label(4, 1, "Nr remanentu:");
  w.label(at::kWarehouseRow, 1, "Mag.");
  w.label(at::kWarehouseRow, at::kIndexCol - 7, "Indeks");
  if (!cards::pricesHidden()) w.label(at::kWarehouseRow, at::kPriceCol - 13, "Cena średnia");
  w.label(kNameRow, 1, "Nazwa");
  w.label(kLocationRow, 1, "Lokalizacja");
  w.label(kUnitRow, 1, "J.m. 1");
  if (threeUnits()) {
    w.label(kUnitRow, 20, "J.m. 2");
    w.label(kUnitRow, 36, "Przelicz.");
    w.label(kUnitRow + 1, 20, "J.m. 3");
    w.label(kUnitRow + 1, 36, "Przelicz.");
  }
  w.label(kBoxRow, 4, "STAN AKTUALNY");
  w.label(kBoxRow, 44, "STAN FAKTYCZNY");
  w.label(at::kCountedRow, 4, "Ilość");
  w.label(at::kCountedRow, 44, "IIość");
  if (!cards::pricesHidden()) {
    w.label(at::kCountedRow + 1, 4, "Wartość");
    w.label(at::kCountedRow + 1, 44, "Wartość");
  }
  // The rule sits on row 17, just above the area paintDifference clears, so it survives each
  // repaint of the difference.
  w.label(kDifferenceRow - 1, 1, std::string(78, '-'));
}

}  // namespace

void paintCountFrame(console::Console& console) {
  screen::drawHeader(console, polish("INWENTARYZACJA - STANY FAKTYCZNE"), "");
  Writer w(console);
  paintLabels(w);
}

void paintCountRow(console::Console& console, const CountRow& row, const std::string& description,
                   const ProductUnits& units, const CountDifference& difference, bool adding) {
  Writer w(console);
  paintLabels(w);
  w.text(4, 15, row.number + " " + description);
  w.text(at::kWarehouseRow, at::kWarehouseCol, row.warehouse);
  w.text(at::kWarehouseRow, at::kIndexCol, row.index);
  w.money(at::kWarehouseRow, at::kPriceCol, cards::priceText(row.price));
  // A name of 55 characters puts 40 on this row and 15 on the next; one of 40 or fewer leaves the
  // next row blank.
  w.text(kNameRow, 12, row.name.substr(0, std::min<std::size_t>(row.name.size(), 40)));
  if (row.name.size() > 40) w.text(kNameRow + 1, 12, row.name.substr(40));
  w.text(kLocationRow, 13, row.location);
  w.text(kUnitRow, 8, units.first);
  if (threeUnits()) {
    w.text(kUnitRow, 27, units.second);
    w.text(kUnitRow, 46, factorText(units.secondFactor));
    w.text(kUnitRow + 1, 27, units.third);
    w.text(kUnitRow + 1, 46, factorText(units.thirdFactor));
  }
  w.text(at::kCountedRow, 14, cards::quantityText(row.book));
  w.text(at::kCountedRow, at::kCountedCol, cards::quantityText(row.counted));
  w.money(at::kCountedRow + 1, 14, cards::valueText(row.bookValue));
  // The counted value is painted by paintDifference too, so while a card is being added that field
  // stays empty along with the difference box.
  if (!adding) paintDifference(console, difference, units.first);
}

void paintDifference(console::Console& console, const CountDifference& d, const std::string& unit) {
  Writer w(console);
  // Wipes the former difference, so that a surplus turned into a shortage leaves no price line
  // behind.
  w.clear(kDifferenceRow, 22);
  // Written before the return below because a count equal to the book still has a counted value.
  w.money(at::kCountedRow + 1, at::kCountedCol, cards::valueText(d.countedValue));
  if (d.kind == CountDifference::Kind::None) return;
  const bool surplus = d.kind == CountDifference::Kind::Surplus;
  w.label(kDifferenceRow, 30, surplus ? "N A D W Y Ż K A " : "N I E D O B Ó R ");
  // Only a surplus carries a price; for a shortage this row stays blank and quantity and value
  // keep their places on rows 20 and 21.
  if (surplus && !cards::pricesHidden()) {
    w.label(kDifferenceRow + 1, 4, "Cena ");
    w.text(kDifferenceRow + 1, 14, cards::priceText(d.price));
  }
  w.label(kDifferenceRow + 2, 4, "Ilość ");
  w.text(kDifferenceRow + 2, 14, unit + " " + cards::quantityText(d.quantity));
  if (!cards::pricesHidden()) {
    w.label(kDifferenceRow + 3, 4, "Wartość");
    w.text(kDifferenceRow + 3, 14, cards::valueText(d.value));
  }
}

}  // namespace gm::stocktaking
