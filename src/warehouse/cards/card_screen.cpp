/*
 * Paints the card in hand at fixed screen positions, labels first and then values from the
 * session's R_ buffers, with a few fields read straight from the table record. paintCard clears
 * the inside through paintCardLabels and picks the stock card or one of two product pages by
 * registerTable() and WSK_F6. A label painter and its value painter share positions, so a moved
 * field must be changed in both. The buffers must be loaded for the current record beforehand.
 * Smaller functions repaint prices, reservations or the stock bar without clearing.
 */
#include "warehouse/cards/card_screen.h"

#include "warehouse/cards/card_tables.h"

#include <algorithm>
#include <array>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_display_rules.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/product_form_labels.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/warehouse_code_check.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;
namespace at = layout;


struct PriceLevel {
  const char* number;  // MKCCENA + number ...
  const char* buffer;
  const char* shown;   // the parameter that shows the level
};
// The screen row follows the place in this array, while parameter names are built from `number`,
// which jumps from 4 to 6. The first entry is the base from which the margins of the others are
// reckoned.
constexpr std::array kLevels = std::to_array<PriceLevel>({{"1", "R_CENAZA", "MEMCENAZ"},
                                                          {"2", "R_CENAHB", "MEMCENAB"},
                                                          {"3", "R_CENAH", "MEMCENAH"},
                                                          {"4", "R_CENAD", "MEMCENAD"},
                                                          {"6", "R_CENAM", "MEMCENAM"}});

// The picture is looked up in the session at each call, and a value that cannot be formatted comes
// out as empty text.
std::string pictured(const Value& value, std::string_view pictureVariable) {
  return xbase::transform(value, textValue(pictureVariable)).value_or("");
}

// A value that is not a date is formatted as an empty date, so a missing field still gives a blank
// in date form.
std::string dateText(const Value& value) {
  return xbase::transform(value.isDate() ? value : Value(xbase::Date()), "").value_or("");
}

// A field of the record in hand (NIL when it has none or is past the end).
Value recordField(std::string_view field) {
  // Reads the table itself, not the buffers, for fields such as WYCOFANY or DATAPRZY. The table
  // must therefore still stand on the record being shown.
  table::Table* t = tableOfAlias(registerTable() == CardTable::Products ? "KC" : "KM");
  if (t == nullptr || !t->valid()) return Value();
  const int index = t->layout().find(field);
  return index < 0 ? Value() : t->field(index);
}

// Two kinds of text go in: label and warning take UTF-8 literals and convert them, while text and
// attention take data already in the screen's encoding. Passing buffer contents to label would
// convert them a second time. The screen is held by reference, so a Painter must not outlive its
// console.
class Painter {
 public:
  explicit Painter(console::Console& console)
      : screen_(console.screen()), label_(screen::roleAttr(screen::role::Normal)),
        value_(screen::roleAttr(screen::role::Highlighted)), warning_(screen::roleAttr(screen::role::Message)) {}

  void label(int row, int col, std::string_view utf8) { screen_.write(row, col, polish(utf8), label_); }
  void text(int row, int col, std::string_view text) { screen_.write(row, col, text, value_); }
  void warning(int row, int col, std::string_view utf8) { screen_.write(row, col, polish(utf8), warning_); }
  void attention(int row, int col, std::string_view text) { screen_.write(row, col, text, warning_); }
  // With `shown` 0 the whole buffer is written. A longer text is cut to `shown`, a shorter one is
  // not padded, so old characters beyond it stay unless the area was cleared.
  void buffer(int row, int col, std::string_view name, std::size_t shown = 0) {
    std::string t = textValue(name);
    if (shown > 0 && t.size() > shown) t.resize(shown);
    text(row, col, t);
  }
  void quantity(int row, int col, double q) { text(row, col, quantityText(q)); }
  // Hidden prices write nothing at all, not even blanks, and rely on the area having been cleared
  // before.
  void price(int row, int col, double p) {
    if (!pricesHidden()) text(row, col, priceText(p));
  }
  void value(int row, int col, double v) {
    if (!pricesHidden()) text(row, col, valueText(v));
  }
  void rate(int row, int col, double percent) { text(row, col, xbase::transform(Value(percent), "@E 9999.9").value_or("")); }
  void box(int row, int col, std::string_view logicalBuffer) {
    text(row, col, switchOn(logicalBuffer) ? "[X]" : "[ ]");
  }
  void clearInside() { screen_.fill(console::Rect{4, 1, 22, 78}, ' ', label_); }

 private:
  console::Screen& screen_;
  console::Attr label_, value_, warning_;
};

double num(std::string_view name) { return numberValue(name); }

int priceWidth() { return intValue("DL_C", 13); }

// The two columns of a price level: net and gross.
int grossCol() { return at::kNetCol + priceWidth() + 1; }

// The names of the price levels shown, or of all of them.
void paintLevelNames(Painter& p, bool all) {
  // A level that is not shown leaves its row empty and the others do not move up, so each name
  // stays beside the price painted by paintPriceLevels.
  for (std::size_t i = 0; i < kLevels.size(); ++i)
    if (all || switchOn(kLevels[i].shown))
      p.text(at::kFirstPriceRow + static_cast<int>(i), at::kPriceNameCol,
             catalogue::padded(textValue(std::string("MKCCENA") + kLevels[i].number), 10));
}

constexpr int kBoxLabelGap = 9;  // "Znacznik" and "Wsk.Mig." and a space

// The four rate labels have fixed rows 4 to 7, and paintCodes fills them counting down from
// kIndexRow.
void paintTopBlock(Painter& p) {
  p.label(at::kIndexRow, 1, "INDEKS");
  p.label(at::kIndexRow, at::kWithdrawnCol - 3, "wycofany");
  p.label(4, 56, "Pod. VAT     :");
  p.label(5, 56, "Marża detal. :");
  p.label(6, 56, "Marża hurtowa:");
  p.label(7, 56, "Marża minim. :");
}

void paintProductPageOneLabels(Painter& p) {
  paintTopBlock(p);
  p.label(at::kPkwiuRow, 1, "PKWiU");
  p.label(at::kPkwiuRow, at::kCnCol - 3, "CN");
  p.label(at::kPkwiuRow, at::kGtuCol - 4, "GTU");
  p.label(at::kKindRow, 1, "Rodzaj towaru");
  p.label(at::kKindRow, at::kPackageBoxCol - 11, "Opakowanie");
  p.label(at::kNameRow, 1, "Nazwa:");
  p.label(at::kMakerRow, 1, "Indeks producenta:");
  p.label(at::kSupplierRow, 1, "Główny dostawca:");
  p.label(at::kSupplierRow, 40, "Opakowanie");
  p.label(at::kSupplierRow, at::kPackageQuantityCol + 5, "jm1");
  p.label(at::kUnitRow, 1, "J.M.1");
  // The same test guards the second and third unit in paintProductPageOne. Both must agree, or
  // values would appear without labels.
  if (textValue("MKC_JM") == "T") {
    for (int row : {at::kUnitRow, at::kUnitRow + 1}) {
      p.label(row, at::kUnit2Col - 6, row == at::kUnitRow ? "J.M.2" : "J.M.3");
      p.label(row, at::kUnit2Col + 7, "Przelicz.");
    }
  }
  const char* left[] = {"Stan aktualny", "Zarezerwowano", "Do wydania", "Stan min", "Stan max"};
  // Entry 2, the quantity free to issue, is left out in the opening balance, just as its value is.
  // Its row stays empty so that the minimum and maximum keep their places.
  for (int i = 0; i < 5; ++i)
    if (i != 2 || !openingBalanceMode()) p.label(at::kFirstPriceRow + i, 1, left[i]);
  p.label(at::kCardPriceRow, at::kPriceNameCol, "Konto materiałowe:");
  // Headings, level names and the price and value labels go together with the prices, so a user
  // who may not see them gets no empty columns.
  if (!pricesHidden()) {
    p.label(at::kPriceHeadRow, at::kPriceNameCol, "Cena");
    p.label(at::kPriceHeadRow, at::kNetCol - 1, " Bez podatku");
    p.label(at::kPriceHeadRow, grossCol() - 1, " Z podatkiem");
    p.label(at::kPriceHeadRow, grossCol() + priceWidth() + 1, " %m");
    paintLevelNames(p, false);
    p.label(at::kCardPriceRow, 1, "Cena kart.");
    p.label(at::kValueRow, 1, "Wart.");
  }
  p.label(at::kBarRow, 1, "MIN");
  p.label(at::kBarRow, at::kBarCol + 21, "MAX");
  p.label(at::kBarRow, at::kPriceNameCol, "Dat.Zm.cen.");
  p.label(at::kBarRow, at::kCreatedCol - 9, "Dat.zał.");
  p.label(at::kRemarksRow, 1, "UWAGI:");
  p.label(at::kRemarksRow, at::kExtraCol - 5, "Dod:");
}

// Positions here are plain numbers repeated in paintProductPageTwo. The headings of row 15 stand
// over the unit rows 16 to 18, and those of rows 19 and 21 over the sums in rows 20 and 22.
void paintProductPageTwoLabels(Painter& p) {
  p.label(at::kIndexRow, 1, "INDEKS");
  p.label(5, 5, "VAT MPP");
  p.label(5, 24, "Odwrotne Obciążenie");
  p.label(5, 52, "dla transakcji> 20 000");
  p.label(7, 1, "Konto rodzajowe");
  p.label(8, 1, "J.M.wg CN:");
  p.label(9, 1, "Notatka:");
  p.label(10, 1, "Waga:");
  p.label(10, 40, "Kubatura:");
  p.label(11, 1, "Ilość w jedn podst.:");
  p.label(11, 40, "Nazwa JP:");
  p.label(12, 1, "Cena w jedn.podst. :");
  p.label(12, 40, "Kraj pochodzenia:");
  p.label(13, 1, "Waga tworzywa");
  p.label(13, 27, "Waga aluminium");
  p.label(13, 53, "Waga papieru");
  p.label(15, 1, "J.M.");
  p.label(15, 14, "Przelicz.");
  p.label(15, 40, "Stan");
  p.label(19, 1, "Stan na pocz.roku");
  p.label(19, 27, "Przychody roczne");
  p.label(19, 53, "Rozchody roczne");
  p.label(21, 1, "Stan na pocz.m_ca");
  p.label(21, 27, "Przychody miesięczne");
  p.label(21, 53, "Rozchody miesięczne");
  p.label(14, 1, "Data ost.przy.");
  p.label(14, 27, "roz.");
}

void paintStockCardLabels(Painter& p) {
  p.label(at::kIndexRow, 4, "Mag.");
  p.label(at::kIndexRow, 16, "Indeks");
  if (!pricesHidden()) {
    p.label(at::kCardPriceLine, 1, "Cena");
    p.label(at::kCardPriceLine, 30, "Wartość");
  }
  p.label(at::kNameRow, 1, "Nazwa");
  p.label(at::kOpeningRow, 1, "Data b.o.");
  p.label(at::kOpeningRow, 30, "Lokalizacja");
  // The factor and stock headings share the base unit's row, which has no
  // factor: the row above holds the opening date and the location.
  p.label(at::kCardUnitRow, 1, "Jedn. miary");
  p.label(at::kCardUnitRow, at::kCardFactorCol, "Przelicz.");
  p.label(at::kCardUnitRow, at::kCardStockCol - 16, "Ilość aktualna");
  p.label(at::kLimitsRow, 1, "Stan min.");
  p.label(at::kLimitsRow, 30, "Stan max.");
  // The turnover limits, the ordering cycle and its companions appear under this switch alone,
  // which paintStockCard tests again for their values.
  if (switchOn("MEMMINMAX")) {
    p.label(at::kLimitsRow, at::kTurnoverLimitsCol - 8, "Wg obr.");
    p.label(at::kCycleRow, 1, "Cykl zamaw.");
    p.label(at::kCycleRow, at::kCycleCol + 5, "Czas realiz.");
    p.label(at::kCycleRow, at::kSafetyCol - 4, "Uf.");
  }
  if (!openingBalanceMode()) p.label(at::kReservedRow, 1, "Zarezerwowano w");
  p.label(at::kReservedRow, at::kCardRemarksCol - 7, "Uwagi:");
  p.label(at::kYearRow, at::kSumCols[0], "Stan na pocz.roku");
  p.label(at::kYearRow, at::kSumCols[1], "Przychody roczne");
  p.label(at::kYearRow, at::kSumCols[2], "Rozchody roczne");
  p.label(at::kMonthRow, at::kSumCols[0], "Stan na pocz.m_ca");
  p.label(at::kMonthRow, at::kSumCols[1], "Przychody miesięczne");
  p.label(at::kMonthRow, at::kSumCols[2], "Rozchody miesięczne");
  // Each block has its heading row, then quantities one row below and values two below.
  // paintStockCard counts its rows in the same way.
  for (int row : {at::kYearRow + 1, at::kMonthRow + 1}) p.label(row, 1, "Ilość");
  if (!pricesHidden())
    for (int row : {at::kYearRow + 2, at::kMonthRow + 2}) p.label(row, 1, "Wartość");
  p.label(at::kLastDatesRow, 1, "Data ost.przy.");
  p.label(at::kLastDatesRow, 26, "roz.");
}

// The price levels shown (or all, while the form edits them) with their
// other tax form and the margins.
void paintPriceLevels(Painter& p, bool all = false) {
  if (pricesHidden()) return;
  const double vat = num("R_STOPAV");
  // A level may be stored with or without tax, as its MKCPOBC parameter tells. Everything is
  // brought to net first, so both columns and the margins start from the same form.
  const auto netOf = [&](std::size_t i) {
    const double stored = num(kLevels[i].buffer);
    return textValue(std::string("MKCPOBC") + kLevels[i].number) == "T" ? netPrice(stored, vat) : stored;
  };
  const std::string picture = marginPicture(priceWidth(), switchOn("MKCWALVIEW"));
  const int marginCol = grossCol() + priceWidth() + 2;
  // The picture's first three characters are taken as a prefix that prints nothing. A picture of 8
  // characters thus counts as 5 wide, and the markup starts 6 columns after the margin.
  const int markupCol = marginCol + static_cast<int>(picture.size() > 3 ? picture.size() - 3 : picture.size()) + 1;
  for (std::size_t i = 0; i < kLevels.size(); ++i) {
    if (!all && !switchOn(kLevels[i].shown)) continue;
    const int row = at::kFirstPriceRow + static_cast<int>(i);
    const double net = netOf(i);
    p.price(row, at::kNetCol, net);
    p.price(row, grossCol(), grossPrice(net, vat));
    // The first level is the base of the comparison and has no margin against itself.
    if (i == 0) continue;
    const Margins m = margins(netOf(0), net);
    p.text(row, marginCol, xbase::transform(Value(m.margin), picture).value_or(""));
    // The markup is dropped when wide prices push its start to column 74 or beyond, or to column
    // 69 with MKCWALVIEW on. The margin is painted regardless.
    if (markupCol < (switchOn("MKCWALVIEW") ? 69 : 74)) p.text(row, markupCol, xbase::transform(Value(m.markup), picture).value_or(""));
  }
}

void paintCodes(Painter& p) {
  const char* codes[] = {"R_K_VAT", "R_K_MAD", "R_K_MAH", "R_K_MAM"};
  const char* rates[] = {"R_STOPAV", "R_STOPAM", "R_STOPAH", "R_STOPAMI"};
  // Codes and rates run in parallel, one pair to a row, so the order of both arrays must match the
  // labels of paintTopBlock.
  for (int i = 0; i < 4; ++i) {
    p.buffer(at::kIndexRow + i, at::kCodeCol, codes[i]);
    p.rate(at::kIndexRow + i, at::kRateCol, num(rates[i]));
  }
}

void paintIndex(Painter& p, int col) {
  // The index is shown through its picture, or as it stands if formatting fails, but substitutes
  // are searched with the unformatted text. The mark "S" stands one column after the full index
  // width, whatever the length of this index.
  const std::string index = textValue("R_SWW");
  p.text(at::kIndexRow, col, xbase::transform(Value(index), textValue("MKCPICIND")).value_or(index));
  if (hasSubstitutes(index)) p.text(at::kIndexRow, col + intValue("DL_S", 20) + 1, "S");
}

void paintProductPageOne(Painter& p) {
  paintIndex(p, at::kIndexCol);
  p.text(at::kPkwiuRow, at::kWithdrawnCol, recordField("WYCOFANY").strOr("") == "T" ? "[X]" : "[ ]");
  paintCodes(p);
  p.buffer(at::kPkwiuRow, at::kPkwiuCol, "R_SWW_KU");
  p.buffer(at::kPkwiuRow, at::kCnCol, "R_KODCN");
  p.buffer(at::kPkwiuRow, at::kGtuCol, "R_GTU");
  p.buffer(at::kKindRow, at::kKindCol, "R_RODZT");
  p.box(at::kKindRow, at::kPackageBoxCol, "R_WSK_OP");
  p.buffer(at::kNameRow, at::kNameCol, "R_NAZWA", 40);
  p.buffer(at::kNameRow + 1, at::kNameCol, "R_NAZWA1", 40);
  p.buffer(at::kMakerRow, at::kMakerCol, "R_SIGP");
  p.buffer(at::kSupplierRow, at::kMakerCol, "R_DOSTAWCA");
  p.buffer(at::kSupplierRow, at::kPackageCol, "R_OPAK2");
  p.text(at::kSupplierRow, at::kPackageQuantityCol, xbase::transform(Value(num("R_OPAKIL")), "9999").value_or(""));
  p.buffer(at::kUnitRow, at::kUnitCol, "R_JEDNMIARY");
  if (textValue("MKC_JM") == "T") {
    p.buffer(at::kUnitRow, at::kUnit2Col, "R_JM2");
    p.buffer(at::kUnitRow + 1, at::kUnit2Col, "R_JM3");
    p.text(at::kUnitRow, at::kFactorCol, xbase::transform(Value(num("R_PRZEL2")), "@E 99999.9999").value_or(""));
    p.text(at::kUnitRow + 1, at::kFactorCol, xbase::transform(Value(num("R_PRZEL3")), "@E 99999.9999").value_or(""));
  }
  const double stock = num("R_STANAKT");
  const double reserved = num("R_STANREZ");
  p.quantity(at::kFirstPriceRow, at::kStockCol, stock);
  p.quantity(at::kFirstPriceRow + 1, at::kStockCol, reserved);
  // Reservations can exceed the stock, and the free quantity then shows 0: stock 5 with 8 reserved
  // gives 0, not -3.
  if (!openingBalanceMode()) p.quantity(at::kFirstPriceRow + 2, at::kStockCol, std::max(stock - reserved, 0.0));
  p.text(at::kFirstPriceRow + 3, at::kStockCol, quantityText(num("R_STANMIN")));
  p.text(at::kFirstPriceRow + 4, at::kStockCol, quantityText(num("R_STANMAX")));
  paintPriceLevels(p);
  p.price(at::kCardPriceRow, at::kStockCol, num("R_CENAAKT"));
  // Worked out here from price and stock, unlike the stock card, which shows its stored value. A
  // price of 3.333 on stock 2 gives 6.666, shown from 6.67.
  p.value(at::kValueRow, at::kStockCol, xbase::xround(num("R_CENAAKT") * stock, 2));
  p.buffer(at::kCardPriceRow, at::kAccountCol, "R_KONTOMAT");
  p.text(at::kBarRow, at::kChangedCol, dateText(recordField("DATZMCEN")));
  p.text(at::kBarRow, at::kCreatedCol, dateText(*sessionValue("R_DATAPOCZ")));
  p.buffer(at::kRemarksRow, at::kRemarksCol, "R_UWAGI", 30);
  p.buffer(at::kRemarksRow, at::kExtraCol, "R_DOD");
  // Outside the form the label appears only on a card that has the marker set.
  // paintProductFormLabels paints it regardless, because there the field can be edited.
  if (switchOn("R_AKTYWNY")) p.label(at::kRemarksRow, kMarkerBoxCol - kBoxLabelGap, "Znacznik");
}

// Row 16 is the base unit: its factor is not shown and the stock goes out unconverted. Rows 17 and
// 18 show their factor and the stock converted by stockInUnit.
void paintUnitStock(Painter& p, int row, std::string_view unitBuffer, double factor) {
  const double stock = num("R_STANAKT");
  p.buffer(row, 6, unitBuffer);
  if (row > 16) p.text(row, 24, xbase::transform(Value(factor), "@E 99999.9999").value_or(""));
  p.quantity(row, 45, row == 16 ? stock : stockInUnit(stock, factor, intValue("A_ROU1", 3)));
}

void paintProductPageTwo(Painter& p) {
  paintIndex(p, at::kIndexCol);
  if (recordField("WYCOFANY").strOr("") == "T") p.warning(at::kIndexRow, 40, "WYCOFANY");
  p.box(5, 1, "R_WSK_MPP");
  p.box(5, 20, "R_VATOO");
  p.box(5, 48, "R_VATOOL");
  p.buffer(7, 20, "R_KCKONTO4");
  const char* units[] = {" brak  ", " JM1   ", " JM2   ", " JM3   "};
  const std::string jm = trimmed(textValue("R_JMUE"));
  // A code other than 1, 2 or 3 falls to the first entry. The texts are equally long, so one fully
  // covers another.
  p.text(8, 12, units[jm == "1" ? 1 : jm == "2" ? 2 : jm == "3" ? 3 : 0]);
  p.buffer(9, 10, "R_UWAGI_SK", 38);
  p.text(10, 20, xbase::transform(Value(num("R_WAGA")), "@E 99999999.999").value_or(""));
  p.text(10, 52, xbase::transform(Value(num("R_KUBATURA")), "@E 99999999.999").value_or(""));
  p.text(11, 22, xbase::transform(Value(num("R_ILOSCJP")), "@E 999999.999").value_or(""));
  p.buffer(11, 50, "R_SKROTJP");
  p.price(12, 22, num("R_CENAJP"));
  p.buffer(12, 58, "R_KRAJP");
  const int weightCols[] = {15, 43, 67};
  const char* weights[] = {"R_WAGAT", "R_WAGAA", "R_WAGAP"};
  for (int i = 0; i < 3; ++i)
    p.text(13, weightCols[i], xbase::transform(Value(num(weights[i])), "@E 9999.9999").value_or(""));
  paintUnitStock(p, 16, "R_JEDNMIARY", 1);
  paintUnitStock(p, 17, "R_JM2", num("R_PRZEL2"));
  paintUnitStock(p, 18, "R_JM3", num("R_PRZEL3"));
  const char* sums[] = {"R_STANR_IL", "R_PRZYR_IL", "R_ROZR_IL", "R_STANM_IL", "R_PRZYM_IL", "R_ROZM_IL"};
  // The first three sums go to row 20 and the rest to row 22, in columns 1, 27 and 53. For i = 4
  // that is row 22 and column 1 + 26 x 1 = 27.
  for (int i = 0; i < 6; ++i) p.quantity(i < 3 ? 20 : 22, 1 + 26 * (i % 3), num(sums[i]));
  p.text(14, 16, dateText(recordField("DATAPRZY")));
  p.text(14, 32, dateText(recordField("DATAROZ")));
}

void paintStockCard(Painter& p) {
  p.buffer(at::kIndexRow, at::kWarehouseCol, "R_MAGAZYN");
  paintIndex(p, at::kCardIndexCol);
  p.text(at::kIndexRow + 1, at::kWarehouseCol, warehouseTableName(textValue("R_MAGAZYN")).value_or(""));
  p.price(at::kCardPriceLine, at::kCardPriceCol, num("R_CENAAKT"));
  p.value(at::kCardPriceLine, at::kCardValueCol, num("R_WARTAKT"));
  p.buffer(at::kNameRow, at::kNameCol, "R_NAZWA", 40);
  p.buffer(at::kNameRow + 1, at::kNameCol, "R_NAZWA1", 40);
  p.text(at::kOpeningRow, at::kOpeningCol, dateText(*sessionValue("R_DATAPOCZ")));
  p.buffer(at::kOpeningRow, at::kLocationCol, "R_LOKALIZ");
  const double stock = num("R_STANAKT");
  p.buffer(at::kCardUnitRow, at::kCardUnitCol, "R_JEDNMIARY");
  p.quantity(at::kCardUnitRow, at::kCardStockCol, stock);
  const char* units[] = {"R_JM2", "R_JM3"};
  const char* factors[] = {"R_PRZEL2", "R_PRZEL3"};
  for (int i = 0; i < 2; ++i) {
    // A card without this unit leaves the whole row empty, so no conversion is made for a unit
    // that is not there. The third unit keeps its own row even when the second is missing.
    if (trimmed(textValue(units[i])).empty()) continue;
    const int row = at::kCardUnitRow + 1 + i;
    p.buffer(row, at::kCardUnitCol, units[i]);
    p.text(row, at::kCardFactorCol, xbase::transform(Value(num(factors[i])), "@E 99999.999").value_or(""));
    p.quantity(row, at::kCardStockCol, stockInUnit(stock, num(factors[i]), intValue("A_ROU1", 3)));
  }
  p.text(at::kLimitsRow, at::kMinimumCol, quantityText(num("R_STANMIN")));
  p.text(at::kLimitsRow, at::kMaximumCol, quantityText(num("R_STANMAX")));
  if (switchOn("MEMMINMAX")) {
    p.quantity(at::kLimitsRow, at::kTurnoverLimitsCol, recordField("MINDOK").numOr(0));
    // The maximum stands under the minimum in the same column, on the row of the ordering cycle,
    // and has no label of its own there.
    p.quantity(at::kCycleRow, at::kTurnoverLimitsCol, recordField("MAXDOK").numOr(0));
    p.text(at::kCycleRow, at::kCycleCol, xbase::transform(Value(num("R_REALCZAS")), "999").value_or(""));
    p.text(at::kCycleRow, at::kLeadCol, xbase::transform(Value(num("R_ZAMOWCZAS")), "99").value_or(""));
    p.text(at::kCycleRow, at::kSafetyCol, xbase::transform(Value(num("R_POZUF")), "9").value_or(""));
  }
  if (!openingBalanceMode()) {
    p.buffer(at::kReservedRow, 17, "R_JEDNMIARY");
    p.quantity(at::kReservedRow, at::kReservedCol, num("R_STANREZ"));
  }
  p.buffer(at::kReservedRow, at::kCardRemarksCol, "R_UWAGI", 30);
  const char* quantities[] = {"R_STANR_IL", "R_PRZYR_IL", "R_ROZR_IL", "R_STANM_IL", "R_PRZYM_IL", "R_ROZM_IL"};
  const char* values[] = {"R_STANR_WAR", "R_PRZYR_WAR", "R_ROZR_WAR", "R_STANM_WAR", "R_PRZYM_WAR", "R_ROZM_WAR"};
  // Quantity and value of one sum share a column. For i = 4 the quantity goes to the row below the
  // month heading in the second column, and its value right under it.
  for (int i = 0; i < 6; ++i) {
    const int row = (i < 3 ? at::kYearRow : at::kMonthRow) + 1;
    p.quantity(row, at::kSumCols[i % 3], num(quantities[i]));
    p.value(row + 1, at::kSumCols[i % 3], num(values[i]));
  }
  p.text(at::kLastDatesRow, 16, dateText(recordField("DATAPRZY")));
  p.text(at::kLastDatesRow, 31, dateText(recordField("DATAROZ")));
  if (!openingBalanceMode() && recordField("WSK_OBR").strOr("") == "T")
    p.warning(at::kLastDatesRow, 46, "*SĄ OBROTY NASTĘPNYCH MIESIĘCY");
  const bool stocktaking = recordField("INWENT").logicalOr(false);
  const bool repricing = recordField("PRZEC").logicalOr(false);
  // The three texts are padded in front to the same 34 characters, so each ends at column 77. A
  // changed wording needs its leading spaces counted again.
  if (stocktaking || repricing)
    p.warning(23, 44, stocktaking && repricing ? "BLOKADA: INWENTARYZACJA I PRZECENA"
                      : stocktaking            ? "           BLOKADA: INWENTARYZACJA"
                                               : "                 BLOKADA: PRZECENA");
}

// The title is put together in UTF-8 and converted once at the end, so its parts must not be
// converted beforehand.
std::string frameTitle() {
  std::string title = openingBalanceMode() ? "BILANS OTWARCIA - " : "";
  title += registerTable() == CardTable::Products ? "KARTOTEKA PRODUKTÓW" : " KARTOTEKI MAGAZYNOWE";
  return polish(title);
}

}  // namespace

// A table that is not open gives no mark instead of an error, and a blank index is turned away
// before the search. Order 1 finds pairs listed under this index, so a product that merely serves
// as a substitute for another is not marked.
bool hasSubstitutes(std::string_view index) {
  table::Table* substitutes = catalogue::openedTable(kSubstitutesTable);
  if (substitutes == nullptr || trimmed(index).empty()) return false;
  // Must be created before the order is changed and the search made, because both disturb a table
  // that other code may be standing on.
  const KeptPosition kept(*substitutes);
  substitutes->setOrder(1);
  return substitutes->seek(Value(std::string(index)), false, false);
}

std::string quantityText(double quantity) { return pictured(Value(quantity), "MEMIL"); }
std::string priceText(double price) { return pictured(Value(price), "MEMGR"); }
std::string valueText(double value) { return pictured(Value(value), "MEMWAR"); }

// Clears before it writes, so values painted earlier are lost and must be painted again
// afterwards, as paintCard does. The page number in WSK_F6 counts for products only and is taken
// as 1 when not set.
void paintCardLabels(console::Console& console) {
  Painter p(console);
  p.clearInside();
  if (registerTable() == CardTable::StockCards) paintStockCardLabels(p);
  else if (intValue("WSK_F6", 1) == 2) paintProductPageTwoLabels(p);
  else paintProductPageOneLabels(p);
}

void paintCardFrame(console::Console& console) {
  screen::drawHeader(console, frameTitle(), "");
  paintCardLabels(console);
}

// Repaints the reserved and the free quantity in the message colour without touching the rest of
// the card. The opening balance shows neither, so nothing is done there.
void paintReserved(console::Console& console) {
  if (openingBalanceMode()) return;
  Painter p(console);
  const double reserved = num("R_STANREZ");
  if (registerTable() == CardTable::StockCards) {
    p.attention(at::kReservedRow, at::kReservedCol, quantityText(reserved));
    return;
  }
  p.attention(at::kFirstPriceRow + 1, at::kStockCol, quantityText(reserved));
  p.attention(at::kFirstPriceRow + 2, at::kStockCol, quantityText(std::max(num("R_STANAKT") - reserved, 0.0)));
}

void paintCard(console::Console& console) {
  paintCardLabels(console);
  Painter p(console);
  if (registerTable() == CardTable::StockCards) paintStockCard(p);
  else if (intValue("WSK_F6", 1) == 2) paintProductPageTwo(p);
  else {
    paintProductPageOne(p);
    // Comes last because it paints MIN and MAX again, in the warning colour where a limit is
    // broken, over the plain labels of the first pass.
    paintStockBar(console);
  }
}

void paintProductFormLabels(console::Console& console, bool allLevels) {
  Painter p(console);
  // While the form edits prices, levels switched off by their parameters are brought in as well,
  // names and values together. Hidden prices stay hidden even then.
  if (allLevels && !pricesHidden()) {
    paintLevelNames(p, true);
    paintPriceLevels(p, true);
  }
  p.label(at::kRemarksRow, kMarkerBoxCol - kBoxLabelGap, "Znacznik");
  p.label(at::kRemarksRow, kBlinkBoxCol - kBoxLabelGap, "Wsk.Mig.");
}

void paintStockBar(console::Console& console) {
  Painter p(console);
  const double stock = num("R_STANAKT"), minimum = num("R_STANMIN"), maximum = num("R_STANMAX");
  p.text(at::kBarRow, at::kBarCol, stockBar(stock, minimum, maximum));
  // Both branches write the word, so a warning from an earlier state turns back to the label
  // colour once the stock recovers. Stock equal to the minimum gives no warning.
  if (stock < minimum) p.warning(at::kBarRow, 1, "MIN");
  else p.label(at::kBarRow, 1, "MIN");
  // A maximum of 0 means that no upper limit is set, and without this test any stock above 0 would
  // raise the warning.
  if (maximum > 0 && stock > maximum) p.warning(at::kBarRow, at::kBarCol + 21, "MAX");
  else p.label(at::kBarRow, at::kBarCol + 21, "MAX");
}

void registerCardScreenFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // Wraps a painter as a function without arguments for the table. With no current console it
  // paints nothing, and it returns NIL either way.
  const auto onConsole = [](void (*action)(console::Console&)) {
    return [action](Args&) {
      if (console::Console* console = console::currentConsole()) action(*console);
      return Value();
    };
  };
  table.add("NAGKA", onConsole(paintCardFrame), Reach::Program);
  table.add("KAWYSW", onConsole(paintCard), Reach::Program);
  table.add("KCSTGRAF", onConsole(paintStockBar), Reach::Program);
  // The wrapper has no captures, so it can be passed as a plain function pointer. It is needed
  // because paintPriceLevels takes a Painter and not a console.
  table.add("DAJMARZE", onConsole([](console::Console& c) {
    Painter p(c);
    paintPriceLevels(p);
  }), Reach::Program);
  // LICZBRU takes a net price and gives the gross one, LICZNET the reverse, both at the rate in
  // R_STOPAV. The arguments are price, row and column. The result is returned even when there is
  // no console or prices are hidden, since only the painting depends on those.
  const auto otherForm = [](bool gross) {
    return [gross](Args& a) {
      const double vat = numberValue("R_STOPAV");
      const double price = a[0].numOr(0);
      const double shown = gross ? grossPrice(price, vat) : netPrice(price, vat);
      if (console::Console* console = console::currentConsole()) {
        Painter p(*console);
        p.price(static_cast<int>(a[1].numOr(0)), static_cast<int>(a[2].numOr(0)), shown);
      }
      return Value(shown);
    };
  };
  table.add("LICZBRU", otherForm(true), Reach::Program);
  table.add("LICZNET", otherForm(false), Reach::Program);
}

}  // namespace gm::cards
