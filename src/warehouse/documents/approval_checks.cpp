/*
 * Tests one working position against its product card, stock card and lots before posting, and
 * settles the price and lot it will post with. The steps share the run's context and the
 * position's values: a failed test adds a letter there, and a price change goes through setPrice
 * so that the value follows. cardChecks handles one side at a time, product card first, then stock
 * card, locking each before testing its limits. Many tests go on after a refusal, so their order
 * decides which letter comes first.
 */
#include "warehouse/documents/approval_checks.h"

#include <array>
#include <cmath>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/rounding.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using cards::Valuation;
using xbase::xround;

// The price levels in MEMC0WZK's order of testing: 6, 4, 3, 2, 1.
constexpr std::array<std::size_t, 5> kReturnLevelOrder{4, 3, 2, 1, 0};

bool over(double amount, double limit) { return std::fabs(amount) > limit; }

// Notices the message and collects the letter.
void refuse(ApprovalContext& run, PositionValues& v, std::string_view message, char letter) {
  run.notice(message);
  v.letters.add(letter);
}

// The position's price set by a check; its value follows.
void setPrice(ApprovalContext& run, PositionValues& v, double price) {
  // Price and value must change together, since positionSide hands both on to the limit tests.
  // Quantity 3 at price 1.25 gives 3.75, rounded to the value decimals; a negative quantity gives
  // a negative value.
  v.position.price = price;
  v.value = xround(v.position.quantity * price, run.roundings().value);
}

bool intoWarehouseMonth(ApprovalContext& run, const PositionValues& v) {
  return cards::postingMonth(v.position.date, run.settings.posting.rules.month).intoWarehouseMonth;
}

bool lotQuestion(ApprovalContext& run, PositionValues& v, const std::optional<cards::Lot>& named) {
  const std::string& picture = run.settings.quantityPicture;
  const std::string text = polish("Dokument ") + v.position.key.kind + " " + v.position.key.number +
                           polish(" pozycja ") + v.position.position + polish(" indeks:") + v.position.index +
                           polish(";Wskazana dostawa zawiera  ") + pictured(named ? named->stock : 0, picture) +
                           polish(";Pozycja dokumentu zawiera ") + pictured(v.position.quantity, picture);
  const int choice = run.port.ask(
      text, {polish("Rozchód wg FIFO"), polish("Rozchód reszty z innej dostawy"), polish("Rezygnacja")}, 1);
  if (choice == 1) {
    // Blanks of the same length keep the field's width, and lotChoice reads an all-blank lot as
    // none named.
    v.position.lot = std::string(v.position.lot.size(), ' ');
    v.lotRoute = 'F';
    return true;
  }
  if (choice == 2) {
    // The named lot stays in the position. With 4 in that lot and 10 wanted, the route is D; with
    // the lot empty or not found, there is nothing to start from and the route is F.
    v.lotRoute = named && named->stock > 0 ? 'D' : 'F';
    return true;
  }
  v.letters.add('U');
  return false;
}

// Under lot valuation, the lot an issue starts from.
bool lotChoice(ApprovalContext& run, PositionValues& v, double cardStock) {
  const int decimals = run.roundings().quantity;
  // The whole card must cover the issue before any lot is looked at: stock 5 with a signed
  // quantity of -8 leaves -3 and is refused. The negative stock setting is not consulted here.
  if (xbase::tolerantGreater(0, cardStock + v.signedQuantity(), decimals)) {
    v.letters.add('U');
    return false;
  }
  const double wanted = std::fabs(v.position.quantity);
  const auto& lots = run.tables.cards().lotsOf(v.warehouse, v.index, cards::CardStore::LotFields::Amounts);
  if (!trimmed(v.position.lot).empty()) {
    std::optional<cards::Lot> named;
    for (const auto& lot : lots)
      if (lot.record.number == v.position.lot) named = lot.record;
    if (named && xbase::tolerantGreaterOrEqual(named->stock, wanted, decimals)) {
      v.lotRoute = 'D';
      return true;
    }
    return lotQuestion(run, v, named);
  }
  // A priced PZ with no lot named takes the first lot with that purchase price that alone covers
  // the quantity. Wanting 10 at 12.50 from lots of 4 and 15 at that price picks the second;
  // smaller lots are not added together, and no match gives K.
  if (v.kind == DocumentKind::PZ && v.sign() == '+' && v.position.price != 0) {
    for (const auto& lot : lots) {
      if (xbase::tolerantEqual(lot.record.purchasePrice, v.position.price) &&
          xbase::tolerantGreaterOrEqual(lot.record.stock, wanted, decimals)) {
        v.position.lot = lot.record.number;
        v.lotRoute = 'D';
        return true;
      }
    }
    v.letters.add('K');
    return false;
  }
  return true;
}

// DOSPR on the product card: made when missing, locked, its limits.
bool productChecks(ApprovalContext& run, PositionValues& v, const CheckedSide& side, double limit) {
  cards::CardStore& store = run.tables.cards();
  const auto found = store.findProduct(side.index);
  const std::uint32_t recno = found ? found->recno : run.tables.ledger().makeProduct(side.index, side.price);
  const cards::ProductCard* product = store.products().lockRef(recno);
  if (!product) {
    v.letters.add('Z');
    return false;
  }
  const double quantity = v.position.quantity;
  const double stockAfter = product->stock + side.direction * quantity;
  if (over(stockAfter, limit)) refuse(run, v, polish("KC - przepełnienie w ilości"), 'J');
  // The new purchase price is the average weighted by quantity: 10 in stock at 5 and a receipt of
  // 10 at 7 give (50 + 70) / 20 = 6. A stockAfter other than 0 means that stock and quantity are
  // not both 0, so the divisor is above 0.
  if (run.settings.purchaseMethod == 'S' && v.kind == DocumentKind::PZ && stockAfter != 0) {
    const double average = std::fabs((std::fabs(product->stock * product->levels[0]) + std::fabs(quantity * side.price)) /
                                     (std::fabs(product->stock) + std::fabs(quantity)));
    if (over(xround(average, run.roundings().value), kAmountLimit))
      refuse(run, v, polish(" KC - przepełnienie ceny zakupu "), 'D');
  }
  // The direction picks the counters, not the sign of the quantity: a negative quantity with
  // direction +1 is added to receipts and lowers them.
  if (side.direction > 0) {
    if (over(product->month.receipts + quantity, limit) || over(product->year.receipts + quantity, limit))
      refuse(run, v, polish("KC -przepełnienie ilości przychodu"), 'P');
  } else if (over(product->month.issues + quantity, limit) || over(product->year.issues + quantity, limit)) {
    refuse(run, v, polish("KC -przepełnienie ilości rozchodu"), 'R');
  }
  // True even after refusals, so that the stock card is tested too; cardChecks turns the letters
  // into its result at the end.
  return true;
}

// The card price against the position's (methods "S" and "E").
void priceAgainstCard(ApprovalContext& run, PositionValues& v, const cards::StockCard& card, const CheckedSide& side) {
  const Valuation method = run.valuation();
  const bool outgoing = side.direction * v.position.quantity < 0;
  if (method == Valuation::Lots || v.repricing() || xbase::tolerantEqual(card.price, side.price, run.roundings().price))
    return;
  // A receipt may differ in price under averaging, because it goes into the new average.
  if (method == Valuation::Average && !outgoing) return;
  if (method == Valuation::Average && v.sign() == '+') {
    if (!side.otherSide) setPrice(run, v, card.price);
    return;
  }
  const std::string& picture = run.settings.pricePicture;
  const std::string text = polish("KM - inna cena na kartotece: ") + pictured(card.price, picture) +
                           polish(";na dokumencie:") + pictured(side.price, picture);
  if (method == Valuation::Average) {
    if (run.port.ask(text, {polish("Zatwierdź z aktualną ceną"), polish("Rezygnacja")}, 1) == 1) {
      setPrice(run, v, card.price);
      return;
    }
    v.letters.add('C');
    return;
  }
  refuse(run, v, text, 'C');
}

// The stock card's limits after the movement.
void stockLimits(ApprovalContext& run, PositionValues& v, const cards::StockCard& card, const CheckedSide& side,
                 double limit) {
  const cards::Roundings& r = run.roundings();
  const double quantity = v.position.quantity;
  const double stockAfter = card.stock + side.direction * quantity;
  if (over(stockAfter, limit)) refuse(run, v, polish("KM - przepełnienie w ilości"), 'I');
  // Averaging refuses negative stock whatever the setting says. The tolerant comparison keeps a
  // rounding remainder just below 0 from counting as negative.
  if (xbase::tolerantGreater(0, stockAfter, r.quantity) &&
      (!run.settings.negativeStock || run.valuation() == Valuation::Average))
    refuse(run, v, polish("KM - stany ujemne niedopuszczalne"), 'U');
  if (over(card.value + side.direction * side.value, kAmountLimit))
    refuse(run, v, polish("KM - przepełnienie w wartości"), 'W');
  const bool receipt = side.direction * quantity > 0;
  // With 10 in stock at 4 and a receipt of 30 at 6, the average is (40 + 180) / 40 = 5.5 and the
  // new value 40 * 5.5 = 220. The value is tested only when the price is within its limit.
  if (run.valuation() == Valuation::Average && receipt && stockAfter != 0) {
    const double average = std::fabs((std::fabs(card.stock * card.price) + std::fabs(quantity * side.price)) /
                                     (std::fabs(card.stock) + std::fabs(quantity)));
    if (over(xround(average, r.price), kAmountLimit)) refuse(run, v, polish("KM- przepełnienie ceny  "), 'C');
    else if (over(xround(average * stockAfter, r.value), kAmountLimit))
      refuse(run, v, polish("KM przepełnienie wartości "), 'W');
  }
  const cards::PeriodSums& month = card.month;
  const cards::PeriodSums& year = card.year;
  if (side.direction > 0) {
    if (over(month.receiptQuantity + quantity, limit) || over(year.receiptQuantity + quantity, limit))
      refuse(run, v, polish("KM -przepełnienie ilości przychodu"), 'P');
    if (over(month.receiptValue + side.value, kAmountLimit) || over(year.receiptValue + side.value, kAmountLimit))
      refuse(run, v, polish("KM -przepełnienie wartości przychodu"), 'P');
  } else {
    if (over(month.issueQuantity + quantity, limit) || over(year.issueQuantity + quantity, limit))
      refuse(run, v, polish("KM -przepełnienie ilości rozchodu"), 'R');
    if (over(month.issueValue + side.value, kAmountLimit) || over(year.issueValue + side.value, kAmountLimit))
      refuse(run, v, polish("KM -przepełnienie wartości rozchodu"), 'R');
  }
}

// The text fields are padded to the widths of the table's columns. The price is the side's own, so
// priceAgainstCard finds no difference on a card just made.
cards::StockCard newStockCard(ApprovalContext& run, const CheckedSide& side) {
  const catalogue::TableRecords<cards::StockCard>& records = run.tables.cards().stockCards().records();
  cards::StockCard card;
  card.unit = catalogue::padded(cards::kWarehouseUnit, records.width("WYR"));
  card.warehouse = catalogue::padded(side.warehouse, records.width("MAGAZYN"));
  card.index = catalogue::padded(side.index, records.width("SWW"));
  card.price = side.price;
  card.openingDate = run.settings.posting.today;
  return card;
}

}  // namespace

// Each limit is the largest number that fits 13 characters, point included: two decimals leave 10
// digits before the point. Anything other than 0 to 3 gets the four-decimal limit.
double quantityLimit(int decimals) {
  switch (decimals) {
    case 0: return 9999999999999.0;
    case 1: return 99999999999.9;
    case 2: return 9999999999.99;
    case 3: return 999999999.999;
    default: return 99999999.9999;
  }
}

std::string pictured(double number, const std::string& picture) {
  return xbase::transform(xbase::Value(number), picture).value_or(std::to_string(number));
}

double stockCardPrice(cards::CardStore& store, Valuation valuation, std::string_view warehouse,
                      std::string_view index) {
  const auto card = store.findStockCard(warehouse, index);
  if (!card) return 0;
  double price = card->record.price;
  if (valuation == Valuation::Lots && store.hasLots()) {
    const auto& lots = store.lotsOf(warehouse, index, cards::CardStore::LotFields::Amounts);
    if (!lots.empty()) {
      // The last lot's price stands unless the loop finds stock. Lots of 0 at 10, 5 at 12 and 3 at
      // 13 give 12; were all empty, the result would be 13.
      price = lots.back().record.purchasePrice;
      for (const auto& lot : lots)
        if (lot.record.stock > 0) {
          price = lot.record.purchasePrice;
          break;
        }
    }
  }
  return std::max(0.0, price);
}

double productCardPrice(cards::CardStore& store, std::string_view index) {
  const auto product = store.findProduct(index);
  return product ? std::max(0.0, product->record.price) : 0;
}

// Returns false without adding a letter, and shows a message only in modes P and D. The price may
// have been filled in by the time it returns true.
bool zeroPriceCheck(ApprovalContext& run, PositionValues& v) {
  if (!v.receipt) return true;
  cards::CardStore& store = run.tables.cards();
  const std::string level = trimmed(run.settings.returnPriceLevel);
  if (v.kind == DocumentKind::WZ && v.position.quantity < 0 && v.position.price == 0 && !level.empty()) {
    // Should two levels carry the same symbol, the one earlier in kReturnLevelOrder wins. A level
    // price of 0 leaves the position unpriced, and the tests below go on.
    if (const auto product = store.findProduct(v.index))
      for (std::size_t i : kReturnLevelOrder)
        if (trimmed(run.settings.levelSymbols[i]) == level) {
          setPrice(run, v, product->record.levels[i]);
          break;
        }
  }
  if (v.position.price != 0) return true;
  if (run.valuation() == Valuation::Average) {
    if (const auto card = store.findStockCard(v.warehouse, v.index)) setPrice(run, v, card->record.price);
    return true;
  }
  if (run.settings.zeroReceiptPrice) return true;
  const auto product = store.findProduct(v.index);
  if (product && product->record.packaging && run.settings.zeroPricedPackaging) return true;
  if (run.mode == 'P') run.port.ask(polish("Dokument przychodowy - cena = 0!;Podaj cenę!"), {}, 1);
  if (run.mode == 'D') run.port.ask(polish("Dokument przychodowy z ceną = 0!;Nie zostanie zatwierdzony!"), {}, 1);
  return false;
}

bool monthEndCheck(ApprovalContext& run, PositionValues& v) {
  if (v.repricing() || !v.outgoing()) return true;
  const auto card = run.tables.cards().findStockCard(v.warehouse, v.index);
  if (!card) return true;
  const cards::PeriodSums& month = card->record.month;
  // Opening 20, receipts 5 and issues 15 close the month at 10, so an issue of 12 would leave -2.
  // The refusal applies only when the position's date falls in the warehouse month; the card's
  // present stock plays no part.
  const double closing = month.openingQuantity + month.receiptQuantity - month.issueQuantity;
  if (!xbase::tolerantGreater(0, closing + v.signedQuantity(), run.roundings().quantity) ||
      !intoWarehouseMonth(run, v))
    return true;
  refuse(run, v,
         polish("Magazyn:") + v.warehouse + polish("  Dokument:") + v.position.key.kind + v.position.key.number +
             polish(" Indeks:") + v.position.index + polish(";Uwaga!;Ta pozycja zmniejszy stan na koniec miesiąca ") +
             run.settings.posting.rules.month.text() + polish(" poniżej zera"),
         'U');
  return false;
}

bool cardPriceChoice(ApprovalContext& run, PositionValues& v) {
  cards::CardStore& store = run.tables.cards();
  const auto held = store.findStockCard(v.warehouse, v.index);
  const cards::StockCard* card = nullptr;
  if (held) {
    // At most one letter is given, with stocktaking before repricing before a failed lock. A
    // missing card is no refusal here, so past this block a null card means that there is none.
    if (held->record.stocktaking) v.letters.add('N');
    else if (held->record.repricing) v.letters.add('B');
    else if (!(card = store.stockCards().lockRef(held->recno))) v.letters.add('Z');
    if (!card) return false;
  }
  switch (run.valuation()) {
    case Valuation::FixedPrice: {
      // The position's own price survives only if neither card has one above 0.
      double price = stockCardPrice(store, Valuation::FixedPrice, v.warehouse, v.index);
      if (price == 0) price = productCardPrice(store, v.index);
      if (price > 0) setPrice(run, v, price);
      return true;
    }
    case Valuation::Average:
      if (v.position.price == 0 && card && card->price > 0) setPrice(run, v, card->price);
      if (v.kind == DocumentKind::MM) v.position.salePrice = v.position.price;
      return true;
    case Valuation::Lots:
      // Receipts need no lot chosen. A missing card counts as stock 0, so an issue from it ends
      // with U.
      return !v.outgoing() || lotChoice(run, v, card ? card->stock : 0);
  }
  return true;
}

// The side holds copies: a later setPrice does not reach it, so it is to be built after the price
// has been chosen.
CheckedSide positionSide(const PositionValues& v) {
  return {v.warehouse, v.index, v.position.price, v.value, v.direction, false};
}

bool cardChecks(ApprovalContext& run, PositionValues& v, const CheckedSide& side) {
  const double limit = quantityLimit(run.roundings().quantity);
  if (!productChecks(run, v, side, limit)) return false;
  cards::CardStore& store = run.tables.cards();
  const auto held = store.findStockCard(side.warehouse, side.index);
  const bool issueKind = v.kind == DocumentKind::IW || v.kind == DocumentKind::NK || v.kind == DocumentKind::PC;
  if (!held && issueKind && side.direction < 0) {
    refuse(run, v, polish("KM - brak kartoteki"), 'A');
    return false;
  }
  if (held && held->record.stocktaking) refuse(run, v, polish("KM zablokowana - INWENTARYZACJA!!!  "), 'N');
  if (held && held->record.repricing) refuse(run, v, polish("KM zablokowana - PRZECENA!!!  "), 'B');
  const std::uint32_t recno = held ? held->recno : store.stockCards().append(newStockCard(run, side));
  const cards::StockCard* card = store.stockCards().lockRef(recno);
  if (!card) {
    v.letters.add('Z');
    return false;
  }
  if (run.valuation() != Valuation::Lots) priceAgainstCard(run, v, *card, side);
  const bool newIndexBlank = trimmed(v.position.extra).empty();
  // A repricing without a new index takes the whole stock out, so its quantity must equal the
  // card's, and the stock at the new price must fit: 40 pieces at 2.5 make 100. The ordinary
  // movement limits are skipped.
  if (v.repricing() && newIndexBlank && run.valuation() != Valuation::Lots && side.direction < 0) {
    if (!xbase::tolerantEqual(card->stock, v.position.quantity, run.roundings().quantity))
      refuse(run, v, polish("KM - niezgodna ilość z kartoteką"), 'I');
    if (over(xround(card->stock * v.position.salePrice, run.roundings().value), kAmountLimit))
      refuse(run, v, polish("KM - przepełnienie wartości"), 'W');
  } else {
    stockLimits(run, v, *card, side, limit);
  }
  // Letters from earlier steps count too, so a position already refused cannot pass here.
  return v.letters.empty();
}

}  // namespace gm::documents
