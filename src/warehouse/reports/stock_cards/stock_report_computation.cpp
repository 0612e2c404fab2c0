/*
 * Turns the products, stock cards, movements and price changes that the callbacks of
 * ComputationInputs deliver into the lines of one stock-card report. linesOf first gathers the
 * products into a map, then has one builder make the rows for the product file, the warehouse
 * cards, the PKWiU codes or the price changes, and then groups, sums and sorts them as the options
 * ask. The builders sum the movements before they fill a line, since a line's figures may start
 * from those sums. The numbered figures and values of a row mean something different in each
 * report, so a change to a fill function must be matched by the report's columns. computeLines is
 * the way in; convertMoney works on a single finished line.
 */
#include "warehouse/reports/stock_cards/stock_report_computation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

#include "library/catalogue/text_utilities.h"
#include "platform/codepage/pl852.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/stock_formulas.h"
#include "warehouse/reports/stock_cards/line_order.h"
#include "warehouse/reports/stock_cards/stock_card_details.h"

namespace gm::reports::stock_cards {

namespace {

using ProductMap = std::unordered_map<std::string, ProductEntry>;
using xbase::roundHalfAway;

// Filters here only for the product file. For warehouse cards the map holds every product
// delivered, because it then serves to look up names, units and suppliers, and the cards are
// tested later in warehouseLines or pkwiuLines. Report Z takes every product too. When an index
// comes twice, emplace keeps the first entry.
ProductMap selectedProducts(const StockReportOptions& o, const ComputationInputs& in) {
  ProductMap products;
  in.products([&](const ProductEntry& entry) {
    const cards::ProductCard& p = entry.card;
    // The price protocol names any product whose price changed.
    if (o.productFile && o.report != 'Z' && !o.kindSelected(entry.kind, entry.cnCode)) return;
    if (o.productFile && o.report != 'Z' && (!o.nameSelected(p) || !o.inRanges({}, p.index, p.unitOfMeasure))) return;
    products.emplace(p.index, entry);
  });
  return products;
}

// The price a report prices a card at: the card price or the product's
// chosen level.
double chosenPrice(const StockReportOptions& o, double cardPrice, const cards::ProductCard* product) {
  // A negative level means the card's own price. Otherwise the level is used unchecked as a
  // position in the product's levels, so it must lie within them; a card whose index has no
  // product is priced at 0.
  if (o.priceLevel < 0) return cardPrice;
  return product != nullptr ? product->levels[static_cast<std::size_t>(o.priceLevel)] : 0;
}

// Rounded to 2 places whatever the value decimals of the report: a value of 100 over a quantity of
// 3 gives 33.33. A quantity of 0 gives 0, which avoids the division even when a value is left.
double averagePrice(const StockFigure& figure) {
  return figure.quantity == 0 ? 0 : roundHalfAway(figure.value / figure.quantity, 2);
}

// A rate in percent, as netAndGross takes it; 0 both for a card without a product and when the
// inputs carry no rate lookup.
double vatOf(const ComputationInputs& in, const cards::ProductCard* product) {
  return product != nullptr && in.vatRate ? in.vatRate(product->vatCode) : 0;
}

// A null product leaves the name, second name and unit empty; the line is still made, so a card
// without a product can appear in the report.
StockLineRow lineOf(std::string warehouse, std::string index, const cards::ProductCard* product) {
  StockLineRow row;
  row.warehouse = std::move(warehouse);
  row.index = std::move(index);
  if (product != nullptr) {
    row.name = product->name;
    row.secondName = product->secondName;
    row.unit = product->unitOfMeasure;
  }
  return row;
}

// Reports E and 9: per card (warehouse and index; the index on the
// product file) what the movements change from the stock the report starts
// from, and for report 9 the receipts and issues of the chosen month.
struct Moved {
  // The change is signed and is added to the stock the report starts from. Receipts and issues are
  // kept apart from it, and issues are summed with the sign turned, so that a movement of -5
  // counts as an issue of 5.
  StockFigure change, receipts, issues;
};
using MovementSums = std::unordered_map<std::string, Moved>;

void addTo(StockFigure& sum, const StockMovement& m, double sign) {
  sum.quantity += sign * m.quantity;
  sum.value += sign * m.value;
}

// Report E: forward from 1 January to the day, or back from 1 January to
// the day. Report 9: back from the cards' month to the end of the chosen
// one, whose own receipts and issues are summed.
bool externalTurnover(const StockReportOptions& o) { return o.report == '1' && o.variant == '5'; }

// Each report takes its own part of the movements. For report E both directions give the stock at
// the end of the day: with the year starting on 1 January and the day 20 December before it, a
// movement of +5 on 28 December takes 5 off the opening stock, while one on 20 December itself
// stays in. For report 9 with cards in month 6 and month 3 chosen, months 4 and 5 are undone, and
// month 3 goes only into receipts and issues.
void addMovement(const StockReportOptions& o, const ComputationInputs& in, const StockMovement& m, Moved& moved) {
  if (externalTurnover(o)) {
    if (m.postedMonth != in.cardMonth) return;
    if (m.kind == "PZ") addTo(moved.receipts, m, 1);
    if (m.kind == "WZ") addTo(moved.issues, m, -1);
    return;
  }
  if (o.report == 'F') {
    // The usage of report F is what left the stock from usageFrom on; receipts are passed over,
    // and there is no upper date.
    if (m.quantity < 0 && !(m.date < in.usageFrom)) addTo(moved.issues, m, -1);
    return;
  }
  if (o.report == '9') {
    if (m.postedMonth > o.chosenMonth && m.postedMonth < in.cardMonth) addTo(moved.change, m, -1);
    // Here the sign of the quantity and not the document kind decides between receipt and issue,
    // and a quantity of 0 counts as a receipt, so its value lands there.
    if (m.postedMonth == o.chosenMonth) addTo(m.quantity >= 0 ? moved.receipts : moved.issues, m, m.quantity >= 0 ? 1 : -1);
    return;
  }
  if (!(o.day < in.yearStart)) {
    if (!(m.date < in.yearStart) && !(o.day < m.date)) addTo(moved.change, m, 1);
  } else if (o.day < m.date && m.date < in.yearStart) {
    addTo(moved.change, m, -1);
  }
}

// Reads the movements once and sums them by card, so that a line needs only a lookup. The sums
// stay empty for a report that lists details under its cards, although readsMovements is true for
// it, and when no movements are supplied. A movement of a warehouse that is not admitted is
// dropped before it can reach a product's sum.
MovementSums movementSums(const StockReportOptions& o, const ComputationInputs& in) {
  MovementSums sums;
  if (!readsMovements(o) || listsCardDetails(o) || !in.movements) return sums;
  in.movements([&](const StockMovement& m) {
    if (in.admits && !in.admits(m.warehouse)) return;
    addMovement(o, in, m, sums[cardKey(o, m.warehouse, m.index)]);
  });
  return sums;
}

// Must build the key just as movementSums does, with the same options. Product lines pass an empty
// warehouse, which works because the key on the product file is the index alone. A card without
// movements gets zeros.
Moved movedBy(const StockReportOptions& o, const MovementSums& sums, std::string_view warehouse,
              std::string_view index) {
  const auto found = sums.find(cardKey(o, warehouse, index));
  return found == sums.end() ? Moved{} : found->second;
}

// Report 9: the end of the chosen month from the start of the cards' month
// (and, on the warehouse cards, its value); the month's start, receipts and
// issues as figures 2 to 4. False for a zero end left out.
bool fillMonthEnd(const StockReportOptions& o, const Moved& moved, StockFigure monthStart, StockLineRow& row) {
  // The start of the chosen month is worked back from its end. With 100 at the start of the cards'
  // month and a change of -20 the end is 80; with receipts of 30 and issues of 10 in the chosen
  // month its start is 80 - 30 + 10 = 60. The end must therefore be set before figure 2.
  row.quantity = monthStart.quantity + moved.change.quantity;
  row.value = monthStart.value + moved.change.value;
  row.figure3 = moved.receipts.quantity;
  row.figure4 = moved.issues.quantity;
  row.figure2 = row.quantity - row.figure3 + row.figure4;
  return o.zeroStocks || row.quantity != 0;
}

// Report 1 variant 4: the month's and the year's start, receipts and
// issues and the month's end; with a price the values are the quantities
// at it, else the card's own value fields.
struct TurnoverSummary {
  cards::PeriodSums month, year;
};

// The summary comes by value, so the values can be overwritten here without touching the card. An
// empty price keeps the card's own values, which may differ from quantity times price.
void fillTurnoverSummary(TurnoverSummary t, std::optional<double> price, int decimals, StockLineRow& row) {
  if (price) {
    for (cards::PeriodSums* period : {&t.month, &t.year}) {
      // Each value is rounded by itself, and the month's end value is later made from the rounded
      // ones, so the printed line adds up. At a price of 0.333 and 2 decimals, a start of 1 and a
      // receipt of 1 give 0.33 + 0.33 = 0.66, not the 0.67 that the end quantity of 2 would give.
      period->openingValue = roundHalfAway(period->openingQuantity * *price, decimals);
      period->receiptValue = roundHalfAway(period->receiptQuantity * *price, decimals);
      period->issueValue = roundHalfAway(period->issueQuantity * *price, decimals);
    }
  }
  // a period's start, receipts and issues into three pairs of the line
  const auto put = [](const cards::PeriodSums& p, std::array<double*, 6> to) {
    // The order here, quantity then value for start, receipts and issues, must match the order of
    // the pointers in both calls below; a swapped pair would compile and print the wrong figures.
    const double from[] = {p.openingQuantity, p.openingValue, p.receiptQuantity, p.receiptValue, p.issueQuantity, p.issueValue};
    for (std::size_t i = 0; i < to.size(); ++i) *to[i] = from[i];
  };
  put(t.month, {&row.figure2, &row.value2, &row.figure3, &row.value3, &row.figure4, &row.value4});
  put(t.year, {&row.figure5, &row.value5, &row.figure6, &row.value6, &row.figure7, &row.value7});
  // Only the month's end is worked out. It goes into the line's main quantity and value, where the
  // later steps, such as the price in report 7, pick it up.
  row.quantity = row.figure2 + row.figure3 - row.figure4;
  row.value = row.value2 + row.value3 - row.value4;
}

// Report 1 variant 5: the month's start, its receipts on PZ and issues on
// WZ, and its end; false when all are 0 and zero stocks are left out.
bool fillExternalTurnover(const StockReportOptions& o, const ComputationInputs& in, const Moved& moved,
                          double monthOpening, double price, StockLineRow& row) {
  // The start is valued at the given price, but receipts and issues bring the values of their own
  // documents. The end counts PZ and WZ documents alone, so other movements of the month do not
  // change it. The zero test looks at the parts and not at the end: a start of 5 with issues of 5
  // ends at 0 and is still listed.
  row.price = price;
  row.figure2 = monthOpening;
  row.value2 = roundHalfAway(monthOpening * price, in.valueDecimals);
  row.figure3 = moved.receipts.quantity;
  row.value3 = moved.receipts.value;
  row.figure4 = moved.issues.quantity;
  row.value4 = moved.issues.value;
  row.quantity = row.figure2 + row.figure3 - row.figure4;
  row.value = row.value2 + row.value3 - row.value4;
  return o.zeroStocks || row.figure2 != 0 || row.figure3 != 0 || row.figure4 != 0;
}

// Report F: the stock against a year's usage (issues), priced at the card
// price.
void fillDepreciation(double stock, double price, const StockFigure& usage, StockLineRow& row) {
  // Figure 6 is what remains of the stock after the three parts, so figures 3 to 6 always add up
  // to it. The second part is valued at half the price and the third at the full one: at a price
  // of 10, parts of 4 and 3 give 20 and 30.
  const DepreciationFigures d = depreciationFigures(stock, usage.quantity);
  row.price = price;
  row.quantity = stock;
  row.value = roundHalfAway(stock * price, 2);
  row.figure2 = usage.quantity;
  row.value2 = roundHalfAway(usage.value, 2);
  row.figure3 = d.firstYear;
  row.figure4 = d.secondYear;
  row.figure5 = d.beyond;
  row.figure6 = stock - d.firstYear - d.secondYear - d.beyond;
  row.value3 = roundHalfAway(d.secondYear * price * 0.5, 2);
  row.value4 = roundHalfAway(d.beyond * price, 2);
}

// Report 6: the price (on the product file with a price level both the net
// and the gross one), the unit price and its unit.
void fillPriceList(const StockReportOptions& o, const ComputationInputs& in, const ProductEntry* product,
                   double price, StockLineRow& row) {
  // The net and gross pair is made only on the product file with a price level; in the other cases
  // figure 2 stays 0 and the price is printed as it came. A card without a product gets its price
  // and nothing else.
  const cards::ProductCard* card = product != nullptr ? &product->card : nullptr;
  row.price = price;
  if (o.productFile && o.priceLevel >= 0) {
    const NetAndGross prices = netAndGross(price, o.grossPrice, vatOf(in, card));
    row.price = prices.net;
    row.figure2 = prices.gross;
  }
  if (product != nullptr) {
    row.figure3 = product->unitPrice;
    row.note1 = product->unitPriceOf;
    if (o.productFile) row.note2 = product->card.classFourAccount;
  }
}

// The stock per index in the second or third unit: the whole units of the
// product's factor and the remainder in the basic unit (none and all of it
// for no factor).
void splitIntoUnits(const StockReportOptions& o, const ProductEntry* entry, StockLineRow& row) {
  // Needs the line's quantity to be set already. A quantity of 25 with a factor of 10 gives 2
  // whole units and a remainder of 5. trunc cuts toward 0, so -25 gives -2 and -5.
  if (!(o.report == '1' && o.variant == '3' && o.inOtherUnit()) || entry == nullptr) return;
  const bool second = o.unitNumber == 2;
  const double factor = second ? entry->factor2 : entry->factor3;
  row.note1 = second ? entry->unit2 : entry->unit3;
  // The quotient is rounded to 3 places before it is cut, since a binary division can fall just
  // short of a whole number: 0.3 / 0.1 comes out a little under 3, and without the rounding it
  // would count as 2 units.
  row.figure3 = factor == 0 ? 0 : std::trunc(roundHalfAway(row.quantity / factor, 3));
  row.figure4 = row.quantity - row.figure3 * factor;
}

// The figures of one warehouse card's line; false when the report leaves
// it out.
bool fillCardLine(const StockReportOptions& o, const ComputationInputs& in, const MovementSums& moved,
                  const StockCardEntry& entry, const ProductEntry* product, StockLineRow& row) {
  // The price, stock and value set first are the defaults, and a report overrides only what
  // differs. A report that leaves cards out by its own figures returns false from its case; the
  // general tests on the card have been made by warehouseLines before this call.
  const cards::StockCard& card = entry.card;
  const cards::ProductCard* productCard = product != nullptr ? &product->card : nullptr;
  const double price = chosenPrice(o, card.price, productCard);
  row.price = price;
  row.quantity = card.stock;
  // At the card price the stored value of the card is taken and not recomputed; only a price level
  // calls for price times stock.
  row.value = o.priceLevel < 0 ? card.value : roundHalfAway(price * card.stock, in.valueDecimals);
  switch (o.report) {
    case '1': case '5': {
      const bool atLevel = o.priceLevel >= 0;
      if (o.turnoverSummary()) {
        fillTurnoverSummary({card.month, card.year}, atLevel ? std::optional<double>(price) : std::nullopt,
                            in.valueDecimals, row);
        break;
      }
      const StockFigure figure =
          stockOfKind(card, o.stockKind, atLevel ? std::optional<double>(price) : std::nullopt, in.valueDecimals);
      row.quantity = figure.quantity;
      row.value = figure.value;
      // For a stock kind other than the current one the card price need not fit the value found,
      // so the line shows the value divided by the quantity. With a price level the value was made
      // from that price, and the price stands.
      row.price = atLevel || o.stockKind == StockKind::Current ? price : averagePrice(figure);
      row.figure2 = vatOf(in, productCard);
      splitIntoUnits(o, product, row);
      break;
    }
    case '2': row.date = o.lastMovement(card.lastIssue, card.lastReceipt); break;
    case '3': case '4': {
      const LimitFigures limit = limitFigures(card, o.limitCheck);
      row.quantity = limit.stock;
      row.value = roundHalfAway(limit.stock * card.price, in.valueDecimals);
      row.figure2 = limit.limit;
      row.figure3 = limit.difference;
      row.value2 = roundHalfAway(limit.difference * card.price, in.valueDecimals);
      break;
    }
    case '6': fillPriceList(o, in, product, price, row); break;
    case '8': {
      const ReservationFigures r = reservationFigures(card.stock, cards::reservedForDisplay(card.reserved));
      row.figure2 = r.reserved;
      row.figure3 = r.free;
      row.figure4 = r.missing;
      break;
    }
    case 'A':
      row.note1 = card.location;
      row.note2 = entry.remarks;
      break;
    case 'E': {
      const StockFigure change = movedBy(o, moved, card.warehouse, card.index).change;
      // The year's opening is the base because addMovement counts the change for report E from the
      // start of the year, forward or back.
      row.quantity = card.year.openingQuantity + change.quantity;
      row.value = card.year.openingValue + change.value;
      return o.zeroStocks || row.quantity != 0;
    }
    case '9':
      return fillMonthEnd(o, movedBy(o, moved, card.warehouse, card.index),
                          {card.month.openingQuantity, card.month.openingValue}, row);
    case 'F': fillDepreciation(card.stock, card.price, movedBy(o, moved, card.warehouse, card.index).issues, row); break;
    case '7': {
      const bool atLevel = o.priceLevel >= 0;
      fillTurnoverSummary({card.month, card.year}, atLevel ? std::optional<double>(price) : std::nullopt,
                          in.valueDecimals, row);
      // the card price: the month's end value a unit
      if (!atLevel) row.price = row.quantity == 0 ? 0 : roundHalfAway(row.value / row.quantity, in.positionDecimals);
      break;
    }
    case 'C':
      row.price = card.price;
      row.figure5 = card.year.openingQuantity;
      row.value5 = card.year.openingValue;
      break;
    case 'B': {
      // A card without a product is tested with an empty code, so the chosen range decides whether
      // it is listed.
      const std::string pkwiu = product != nullptr ? text_rule::trimmed(product->pkwiu) : std::string();
      if (!text_rule::inRange(pkwiu, o.pkwiu)) return false;
      row.note1 = pkwiu;
      row.note2 = product != nullptr ? product->kind : std::string();
      row.figure5 = card.year.openingQuantity;
      row.value5 = card.year.openingValue;
      row.figure6 = card.month.openingQuantity;
      row.value6 = card.month.openingValue;
      break;
    }
    case 'D': row.date2 = card.lastReceipt; break;
    case 'G':
      row.quantity = leftFromLastYear(card.year);
      row.figure2 = card.year.openingQuantity;
      break;
    default: break;
  }
  return true;
}

// Makes one line a card, in the order the cards are delivered; linesOf sorts them later. The
// movement sums are complete before the first card is read, as fillCardLine looks them up. The
// product pointers stay good because the map is not changed meanwhile.
std::vector<StockLineRow> warehouseLines(const StockReportOptions& o, const ComputationInputs& in,
                                         const ProductMap& products) {
  const MovementSums moved = movementSums(o, in);
  std::vector<StockLineRow> rows;
  rows.reserve(in.stockCardCount);  // the lines are large: never moved to a larger place
  in.stockCards([&](const StockCardEntry& entry) {
    const cards::StockCard& card = entry.card;
    if (in.admits && !in.admits(card.warehouse)) return;
    const auto found = products.find(card.index);
    const ProductEntry* product = found == products.end() ? nullptr : &found->second;
    // The product's unit goes before the card's own, which serves only when the index has no
    // product. In the same way such a card is tested with an empty supplier.
    const std::string& unit = product != nullptr ? product->card.unitOfMeasure : card.unitOfMeasure;
    if (!o.inRanges(card.warehouse, card.index, unit) || !o.lists(card)) return;
    if (!o.suppliedBy(product != nullptr ? product->supplier : std::string())) return;
    StockLineRow row = lineOf(card.warehouse, card.index, product != nullptr ? &product->card : nullptr);
    if (fillCardLine(o, in, moved, entry, product, row)) rows.push_back(std::move(row));
  });
  return rows;
}

// A product's warehouse cards summed as one card.
struct ProductSums {
  // Filled from the warehouse cards when they are supplied, else from the product card itself. In
  // the second case the kind has a quantity but no value, which fillProductLine allows for when it
  // prices report 1.
  double stock = 0, reserved = 0, monthOpening = 0;
  cards::PeriodSums year;  // the quantities alone
  StockFigure kind;
};

// The quantities of a product's turnover line in the report's unit: the
// second or third unit when its factor is given.
void inUnitOfReport(const StockReportOptions& o, const ProductEntry& entry, StockLineRow& row) {
  // Divides the quantities only; the price and the values remain as computed from the basic unit,
  // so this must run after they are filled. With a factor of 12 a quantity of 24 becomes 2, and
  // the unit name changes with it. With no factor the line stays wholly in the basic unit.
  const double factor = o.unitNumber == 2 ? entry.factor2 : o.unitNumber == 3 ? entry.factor3 : 0;
  if (factor == 0) return;
  row.unit = o.unitNumber == 2 ? entry.unit2 : entry.unit3;
  for (auto quantity : {&StockLineRow::quantity, &StockLineRow::figure2, &StockLineRow::figure3, &StockLineRow::figure4,
                        &StockLineRow::figure5, &StockLineRow::figure6, &StockLineRow::figure7})
    row.*quantity /= factor;
}

// The figures of a product's line; false when the report leaves it out.
bool fillProductLine(const StockReportOptions& o, const ComputationInputs& in, const MovementSums& moved,
                     const ProductEntry& entry, const ProductSums& s, StockLineRow& row) {
  // The order of the tests matters. Reports with a zero rule of their own, or with none, return
  // before the general test for zero stock further down; the reports after it may rely on that
  // test and add only their own conditions.
  const cards::ProductCard& product = entry.card;
  const double price = chosenPrice(o, product.price, &product);
  if (o.report == '9') return fillMonthEnd(o, movedBy(o, moved, {}, product.index), {s.monthOpening, 0}, row);
  if (o.turnoverSummary() || o.report == '7') {
    row.price = price;
    row.note1 = entry.kind;
    // Unlike the warehouse cards, a product line passes a price at all times, so its turnover
    // values are quantities at that price and never stored values.
    fillTurnoverSummary({cards::sumsOf(product.month), cards::sumsOf(product.year)}, price, in.valueDecimals, row);
    inUnitOfReport(o, entry, row);
    // Report 7 prints the month's turnover, so movement in the year alone does not keep a line
    // there; in the turnover summary of report 1 it does.
    const bool month = row.figure2 != 0 || row.figure3 != 0 || row.figure4 != 0;
    if (o.report == '7') return o.zeroStocks || month;
    return o.zeroStocks || month || row.figure5 != 0 || row.figure6 != 0 || row.figure7 != 0;
  }
  // Uses the product's card price even when a price level is chosen.
  const auto atCardPrice = [&](double quantity) { return roundHalfAway(quantity * product.price, in.valueDecimals); };
  switch (o.report) {
    case 'C':
      row.price = product.price;
      row.figure5 = s.year.openingQuantity;
      row.value5 = atCardPrice(s.year.openingQuantity);
      return true;
    case 'B':
      if (!text_rule::inRange(text_rule::trimmed(entry.pkwiu), o.pkwiu)) return false;
      row.note1 = text_rule::trimmed(entry.pkwiu);
      row.note2 = entry.kind;
      row.figure5 = s.year.openingQuantity;
      row.value5 = atCardPrice(s.year.openingQuantity);
      row.figure6 = s.monthOpening;
      row.value6 = atCardPrice(s.monthOpening);
      return true;
    case 'D':
      row.quantity = s.stock;
      row.date2 = product.lastReceipt;
      return o.zeroStocks || s.stock != 0;
    case 'G':
      // A product without stock at the start of the year has nothing that could be left from it,
      // so it is out even when zero stocks are asked for.
      if (s.year.openingQuantity <= 0 || (!o.zeroStocks && s.stock == 0)) return false;
      row.quantity = leftFromLastYear(s.year);
      row.figure2 = s.year.openingQuantity;
      return true;
    default: break;
  }
  if (externalTurnover(o)) {
    row.note1 = entry.kind;
    const bool kept = fillExternalTurnover(o, in, movedBy(o, moved, {}, product.index), s.monthOpening, price, row);
    inUnitOfReport(o, entry, row);
    return kept;
  }
  if (o.report == 'E') {
    const StockFigure change = movedBy(o, moved, {}, product.index).change;
    row.price = price;
    row.quantity = s.year.openingQuantity + change.quantity;
    // Only the opening is priced at the card price; the movements add the values they carry. An
    // opening of 10 at 2.50 and a movement of 4 worth 11 give 25 + 11 = 36.
    row.value = roundHalfAway(s.year.openingQuantity * product.price, in.valueDecimals) + change.value;
    return o.zeroStocks || row.quantity != 0;
  }
  // Report 1 tests the stock kind it prints, which can differ from 0 while the current stock is 0,
  // and the other way round.
  if (!o.zeroStocks && (o.report == '1' ? s.kind.quantity : s.stock) == 0) return false;
  row.price = price;
  row.quantity = s.stock;
  row.value = roundHalfAway(price * s.stock, in.valueDecimals);
  switch (o.report) {
    case '1': {
      // The summed value of the kind exists only when warehouse cards were read. Without them, for
      // the current stock or at a price level, the value is quantity times price; otherwise it is
      // the cards' value with the average price beside it.
      const bool atPrice = o.stockKind == StockKind::Current || !in.stockCards || o.priceLevel >= 0;
      row.quantity = s.kind.quantity;
      row.value = atPrice ? roundHalfAway(price * s.kind.quantity, in.valueDecimals) : s.kind.value;
      row.price = atPrice ? price : averagePrice(s.kind);
      row.figure2 = vatOf(in, &product);
      splitIntoUnits(o, &entry, row);
      return true;
    }
    case '2':
      row.date = o.lastMovement(product.lastIssue, product.lastReceipt);
      // The line is filled before it is judged; a product that moved too recently is dropped
      // through the returned false.
      return o.withoutMovement(product.lastIssue, product.lastReceipt);
    case '3': case '4': {
      // the product file holds no reservations: all its stock is to issue
      const LimitedStock measured{s.stock, s.stock, entry.minimum, entry.maximum};
      if (!limitBreached(measured, o.limitCheck)) return false;
      const LimitFigures limit = limitFigures(measured, o.limitCheck);
      row.figure2 = limit.limit;
      row.figure3 = limit.difference;
      row.value2 = roundHalfAway(limit.difference * price, in.valueDecimals);
      return true;
    }
    case '6': fillPriceList(o, in, &entry, price, row); return true;
    case 'F': fillDepreciation(s.stock, product.price, movedBy(o, moved, {}, product.index).issues, row); return true;
    case '8': {
      const ReservationFigures r = reservationFigures(s.stock, s.reserved);
      row.value = 0;
      row.figure2 = r.reserved;
      row.figure3 = r.free;
      row.figure4 = r.missing;
      return o.zeroReservations || r.reserved != 0;
    }
    case 'A': {
      const auto& levels = product.levels;  // CENAZA, CENAHB, CENAH, CENAD, CENAM
      row.note1 = entry.pkwiu;
      row.price = levels[0];
      row.figure2 = levels[3];
      row.figure3 = marginPercent(levels[3], levels[0]);
      row.figure4 = levels[2];
      row.value2 = marginPercent(levels[2], levels[0]);
      // One margin above the threshold is enough to list the product; a margin equal to the
      // threshold is not.
      return row.figure3 > o.marginThreshold || row.value2 > o.marginThreshold;
    }
    default: return true;
  }
}

// Sums the warehouse cards by product first and then walks the products, so a product gives one
// line however many cards it has. The walk follows the hash map, in no useful order, and linesOf
// has to sort the result.
std::vector<StockLineRow> productLines(const StockReportOptions& o, const ComputationInputs& in,
                                       const ProductMap& products) {
  std::unordered_map<std::string, ProductSums> sums;
  if (in.stockCards) {
    in.stockCards([&](const StockCardEntry& entry) {
      const cards::StockCard& c = entry.card;
      // Cards of products that were not selected are skipped here, which saves their sums; the
      // supplier is tested later, once a product.
      if (!products.contains(c.index) || (in.admits && !in.admits(c.warehouse))) return;
      ProductSums& s = sums[c.index];
      // No price is passed, so the kind's value comes from each card itself; a price level is
      // applied to the summed quantity in fillProductLine.
      const StockFigure f = stockOfKind(c, o.stockKind, std::nullopt, in.valueDecimals);
      s.kind.quantity += f.quantity;
      s.kind.value += f.value;
      s.stock += c.stock;
      s.reserved += cards::reservedForDisplay(c.reserved);
      s.year.openingQuantity += c.year.openingQuantity;
      s.year.receiptQuantity += c.year.receiptQuantity;
      s.year.issueQuantity += c.year.issueQuantity;
      s.monthOpening += c.month.openingQuantity;
    });
  }
  const MovementSums moved = movementSums(o, in);
  std::vector<StockLineRow> rows;
  rows.reserve(products.size());
  for (const auto& [index, entry] : products) {
    if (!o.suppliedBy(entry.supplier)) continue;
    const auto found = sums.find(index);
    // When warehouse cards are supplied, a product without any admitted card has zeros here and
    // does not fall back on the stock of its own card. The copy lets the product's own figures be
    // put in when there are no cards.
    ProductSums s = found != sums.end() ? found->second : ProductSums{};
    if (!in.stockCards) {
      s.stock = entry.card.stock;
      s.kind.quantity = productStockOfKind(entry.card, o.stockKind);
      s.year = cards::sumsOf(entry.card.year);
      s.monthOpening = entry.card.month.opening;
    }
    StockLineRow row = lineOf({}, index, &entry.card);
    if (fillProductLine(o, in, moved, entry, s, row)) rows.push_back(std::move(row));
  }
  return rows;
}

// Report B variant 1: one line per PKWiU code (on warehouse cards per
// warehouse and code), its description and the unit of the last card.
class PkwiuSums {
 public:
  // Keeps references to the options and inputs, so both must outlive the object.
  PkwiuSums(const StockReportOptions& o, const ComputationInputs& in) : options_(o), inputs_(in) {}

  // A product without a PKWiU code, or with one outside the range, adds nothing. The description
  // is looked up once, when the code's line is made, while the unit is overwritten by each card
  // and so ends as that of the last one.
  void add(const std::string& warehouse, const ProductEntry& product, double stock, double value, double issued,
           double issuedValue) {
    const std::string code = text_rule::trimmed(product.pkwiu);
    if (code.empty() || !text_rule::inRange(code, options_.pkwiu)) return;
    // The separator keeps warehouse and code apart in the key: without it warehouse 1 with code 12
    // and warehouse 11 with code 2 would share a line.
    auto [line, added] = lines_.try_emplace(warehouse + '\x01' + code);
    StockLineRow& row = line->second;
    if (added) {
      row.warehouse = warehouse;
      row.index = code;
      if (inputs_.pkwiuDescription) row.name = inputs_.pkwiuDescription(code);
    }
    row.unit = product.card.unitOfMeasure;
    row.quantity += stock;
    row.value += value;
    row.figure2 += issued;
    row.value2 += issuedValue;
  }

  // Rounds the finished sums and not the parts: three amounts of 0.004 make 0.012 and print as
  // 0.01, where rounding each one first would give 0.
  std::vector<StockLineRow> lines() const {
    std::vector<StockLineRow> rows;
    for (const auto& [key, line] : lines_) {
      rows.push_back(line);
      rows.back().value = roundHalfAway(line.value, 2);
      rows.back().value2 = roundHalfAway(line.value2, 2);
    }
    return rows;
  }

 private:
  const StockReportOptions& options_;
  const ComputationInputs& inputs_;
  std::unordered_map<std::string, StockLineRow> lines_;
};

// Issues of the year are summed only on the product file; warehouse cards pass 0 for them. The
// cards' ranges are tested here because selectedProducts does not filter for warehouse cards, and
// a card without a product is skipped since it has no code.
std::vector<StockLineRow> pkwiuLines(const StockReportOptions& o, const ComputationInputs& in,
                                     const ProductMap& products) {
  PkwiuSums sums(o, in);
  if (o.productFile) {
    for (const auto& [index, entry] : products) {
      const cards::ProductCard& p = entry.card;
      sums.add({}, entry, p.stock, p.stock * p.price, p.year.issues, p.year.issues * p.price);
    }
  } else if (in.stockCards) {
    in.stockCards([&](const StockCardEntry& entry) {
      const cards::StockCard& card = entry.card;
      const auto found = products.find(card.index);
      if (found == products.end() || (in.admits && !in.admits(card.warehouse))) return;
      if (!o.inRanges(card.warehouse, card.index, found->second.card.unitOfMeasure)) return;
      sums.add(card.warehouse, found->second, card.stock, card.value, 0, 0);
    });
  }
  return sums.lines();
}

// Report Z: a line per price change, unsorted.
// The register names a product by its trimmed index.
std::vector<StockLineRow> priceChangeLines(const ComputationInputs& in, const ProductMap& products) {
  // The map by trimmed index points into the products, which must stay unchanged while it is used.
  // A change whose product is not found still gives a line, with the index as the register has it,
  // no name and a VAT rate of 0.
  std::vector<StockLineRow> rows;
  if (!in.priceChanges) return rows;
  std::unordered_map<std::string, const cards::ProductCard*> byIndex;
  for (const auto& [index, entry] : products) byIndex.emplace(text_rule::trimmed(index), &entry.card);
  in.priceChanges([&](const PriceChange& change) {
    const auto found = byIndex.find(text_rule::trimmed(change.index));
    const cards::ProductCard* product = found == byIndex.end() ? nullptr : found->second;
    StockLineRow row = lineOf({}, change.index, product);
    row.note1 = change.info;
    row.price = change.before;
    row.value2 = change.after;
    row.figure3 = vatOf(in, product);
    rows.push_back(std::move(row));
  });
  return rows;
}

// Report 5: the lines of an index's warehouse cards as one, without a
// price (variant 3), or all lines as one, without a card (variant 1: one
// line even for no cards).
std::vector<StockLineRow> summedLines(const std::vector<StockLineRow>& cardLines, bool perIndex) {
  std::map<std::string, StockLineRow, std::less<>> sums;
  // Made before the loop for two reasons: the report prints one line even without cards, and as
  // the entry already exists no card counts as added, so the whole does not take the first card's
  // index and name.
  if (!perIndex) sums[{}];
  for (const StockLineRow& line : cardLines) {
    auto [found, added] = sums.try_emplace(perIndex ? line.index : std::string());
    StockLineRow& sum = found->second;
    if (added) {  // the index's first card names it
      sum.index = line.index;
      sum.name = line.name;
      sum.secondName = line.secondName;
      sum.unit = line.unit;
    }
    addLineFigures(sum, line);
  }
  std::vector<StockLineRow> rows;
  for (auto& [index, line] : sums) rows.push_back(std::move(line));
  return rows;
}

// Report 5 variant 2: a line per group of indexes at each level (the
// index's prefix of the level's length), the deeper groups of a group
// before it; with separators a rule line "-" before a middle level's line
// and "=" around the first level's (when there are several levels); then
// the whole, each card once, as "Ogółem".
std::vector<StockLineRow> groupedLines(std::vector<StockLineRow> cardLines, const std::vector<int>& lengths,
                                       bool separators) {
  // A group is closed as soon as the prefix changes, so equal prefixes must stand together;
  // unsorted lines would print the same group more than once.
  std::stable_sort(cardLines.begin(), cardLines.end(), [](const StockLineRow& a, const StockLineRow& b) {
    return codepage::compare(a.index, b.index) < 0;
  });
  struct Level {
    std::string prefix;
    StockLineRow sum;
    bool open = false;
  };
  std::vector<Level> levels(lengths.size());
  std::vector<StockLineRow> rows;
  const bool ruled = separators && levels.size() > 1;
  const auto rule = [&](const char* line) {
    StockLineRow row;
    row.index = line;
    rows.push_back(row);
  };
  // Prints the group's sum and marks the level closed, so that the next card opens it anew with an
  // empty sum. With a single level no rules are drawn around it.
  const auto close = [&](std::size_t k) {
    if (ruled && k == 0) rule("=");
    if (ruled && k > 0 && k + 1 < levels.size()) rule("-");
    levels[k].sum.index = text_rule::trimmed(levels[k].prefix);
    rows.push_back(levels[k].sum);
    if (ruled && k == 0) rule("=");
    levels[k].open = false;
  };
  const auto prefixOf = [&](const StockLineRow& line, std::size_t k) {
    return line.index.substr(0, static_cast<std::size_t>(lengths[k]));
  };
  StockLineRow whole;
  for (const StockLineRow& line : cardLines) {
    // Finds the first level whose open group the card no longer belongs to. With lengths 2 and 4
    // and the indexes AB01, AB02 and AC01, the second card changes level 1 and prints AB01; the
    // third changes level 0 and prints AB02, then AB. For the first card nothing is open, so
    // nothing closes.
    std::size_t changed = levels.size();
    for (std::size_t k = 0; k < levels.size() && changed == levels.size(); ++k)
      if (levels[k].open && levels[k].prefix != prefixOf(line, k)) changed = k;
    // Runs from the deepest level up to the changed one, which puts the deeper groups before the
    // group that holds them. When no prefix changed the loop does not run.
    for (std::size_t k = levels.size(); k-- > changed;) close(k);
    for (std::size_t k = 0; k < levels.size(); ++k) {
      if (!levels[k].open) levels[k] = {prefixOf(line, k), {}, true};
      // The card is added to the sum of each level and separately to the whole; adding up the
      // printed lines instead would count a card once for each level.
      addLineFigures(levels[k].sum, line);
    }
    addLineFigures(whole, line);
  }
  // The last groups have no following card to close them. Without cards no level is open, and only
  // the whole is printed, with zeros.
  for (std::size_t k = levels.size(); k-- > 0;)
    if (levels[k].open) close(k);
  if (separators) rule("=");
  whole.index = codepage::pl852("Ogółem");
  rows.push_back(whole);
  return rows;
}

// The stock total (report 1 variant 1: one line) or the stock per warehouse
// (variant 2: one line a warehouse) from the sorted lines per card.
std::vector<StockLineRow> summed(const std::vector<StockLineRow>& lines, bool perWarehouse) {
  // Compares a line only with the last row made, so the lines of a warehouse must come one after
  // another. Without any lines the total still gives one row of zeros, while the stock per
  // warehouse gives none.
  std::vector<StockLineRow> rows;
  for (const StockLineRow& line : lines) {
    if (rows.empty() || (perWarehouse && rows.back().warehouse != line.warehouse)) {
      rows.emplace_back();
      if (perWarehouse) rows.back().warehouse = line.warehouse;
    }
    rows.back().quantity += line.quantity;
    rows.back().value += line.value;
  }
  if (rows.empty() && !perWarehouse) rows.emplace_back();
  return rows;
}

// The report's lines in their order; the cards' alone for a report that
// lists lines under them.
std::vector<StockLineRow> linesOf(const StockReportOptions& o, const ComputationInputs& in) {
  // The order of the steps counts. Price changes leave before any sorting, grouped lines are
  // sorted in groupedLines and must not be sorted again or the groups and rules would scatter, and
  // the totals by warehouse or kind are made from rows already in order.
  const ProductMap products = selectedProducts(o, in);
  if (o.report == 'Z') return priceChangeLines(in, products);
  std::vector<StockLineRow> rows = o.report == 'B' && o.variant == '1' ? pkwiuLines(o, in, products)
                                   : o.productFile     ? productLines(o, in, products)
                                                       : warehouseLines(o, in, products);
  if (o.indexGroups()) return groupedLines(std::move(rows), o.groupLengths, o.groupSeparators);
  if (o.summedPerIndex() || o.summedWhole()) rows = summedLines(rows, o.summedPerIndex());
  sortByWarehouseAndIndex(rows);
  // Runs after the sort by warehouse and index, so the order by name starts from rows in a settled
  // order.
  if (o.byName) sortByName(rows);
  if (o.report == '1' && (o.variant == '1' || o.variant == '2')) return summed(rows, o.variant == '2');
  if (o.byKind && o.report == '1' && (o.variant == '4' || o.variant == '5')) return withKindTotals(std::move(rows));
  return rows;
}

}  // namespace

bool positionsAtOwnPrice(const StockReportOptions& o) { return o.report == '7' && o.priceLevel < 0; }

// A position line of report 7 printed at its own price is converted at the rate of its date; the
// other lines, and all of them when no such function is given, take the common rate.
void convertMoney(StockLineRow& line, const StockReportOptions& o, double rate,
                  const std::function<double(xbase::Date)>& positionRate) {
  const double lineRate = positionRate && positionsAtOwnPrice(o) && line.kind == "P" ? positionRate(line.date) : rate;
  // At a rate of 1 the line is left untouched, so its amounts are not rounded to 2 places either.
  if (lineRate == 1) return;
  // the report's figures that hold prices beside the price and the values
  static constexpr std::array<double StockLineRow::*, 10> kMoney{
      &StockLineRow::price,  &StockLineRow::value,  &StockLineRow::value2,  &StockLineRow::value3,
      &StockLineRow::value4, &StockLineRow::value5, &StockLineRow::value6,  &StockLineRow::value7,
      &StockLineRow::figure2, &StockLineRow::figure3};
  // Figures 2 and 3 stand last in the array so that the count can cut them off. Only report 6
  // converts them, where fillPriceList puts the gross price and the unit price there; in report 8,
  // for one, they are quantities, which a rate must not change. A new money field belongs before
  // these two.
  const std::size_t count = o.report == '6' ? kMoney.size() : kMoney.size() - 2;
  for (std::size_t i = 0; i < count; ++i) line.*kMoney[i] = roundHalfAway(line.*kMoney[i] * lineRate, 2);
}

bool readsMovements(const StockReportOptions& o) {
  return o.report == 'E' || o.report == '9' || o.report == 'F' || externalTurnover(o) || listsCardDetails(o);
}

bool readsArchivedMovements(const StockReportOptions& o) {
  return o.report == 'E' || o.report == '9' || o.report == 'C' || (o.report == 'B' && o.archivedTurnover);
}

bool readsCounterparties(const StockReportOptions& o) { return o.report == '7'; }

// All the lines are computed before the first is emitted. For a report with details the rows are
// handed over to withCardDetails, which also gets the sink.
void computeLines(const StockReportOptions& o, const ComputationInputs& in, const LineSink& emit) {
  std::vector<StockLineRow> rows = linesOf(o, in);
  if (listsCardDetails(o)) return withCardDetails(o, in, std::move(rows), emit);
  for (StockLineRow& row : rows) emit(row);
}

// The given price is returned as it is and only the other one is computed and rounded to 2 places.
// At 23 percent a gross price of 123 gives a net price of 100, and a net price of 100 gives a
// gross one of 123.
NetAndGross netAndGross(double price, bool gross, double vatRate) {
  const double factor = 1 + vatRate / 100;
  if (gross) return {roundHalfAway(price / factor, 2), price};
  return {price, roundHalfAway(price * factor, 2)};
}

// The margin is a share of the selling price, not of the purchase price: selling at 125 what cost
// 100 gives 20, and selling it at 80 gives -25. A selling price of 0 gives 0 to avoid the
// division.
double marginPercent(double sellingPrice, double purchasePrice) {
  return sellingPrice == 0 ? 0 : (sellingPrice - purchasePrice) / sellingPrice * 100;
}

}  // namespace gm::reports::stock_cards
