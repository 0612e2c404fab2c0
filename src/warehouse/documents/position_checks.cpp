/*
 * Checks the fields of the position form and fills the fields that depend on them. The checks
 * share the session's memory variables: the index brings in the product, its unit and a proposed
 * price, the quantity is then tested against reservations, and the price against lots, stock and
 * the allowed maximum. True accepts the field and false refuses it, usually after a message.
 * checkAgainstStockCard compares price and quantity with the stock card and names the field to
 * return to when it refuses. registerPositionChecks makes most of the field checks callable by
 * their xbase names.
 */
#include "warehouse/documents/position_checks.h"

#include <cmath>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/unit_picker.h"
#include "warehouse/documents/barcode_entry.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/entry_form.h"
#include "warehouse/documents/entry_limits.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/header_panel.h"
#include "warehouse/documents/position_buffers.h"
#include "warehouse/documents/position_price_defaults.h"
#include "warehouse/documents/reservation_rules.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using enum DocumentKind;
using xbase::Value;

// False when there is no current kind, so a negated test such as !kindIs({PC}) is then true.
bool kindIs(std::initializer_list<DocumentKind> kinds) {
  const std::optional<DocumentKind> kind = currentKind();
  return kind && std::ranges::find(kinds, *kind) != kinds.end();
}

// The checks below treat a position as new whenever this is false.
bool updating() { return textValue("F") == "A"; }


// A question whose preselected button is `initial`.
int askFrom(const std::string& text, const std::vector<std::string>& options, int initial) {
  console::Console* console = console::currentConsole();
  // Without a console the question goes to catalogue::ask, which is not told of the preselected
  // button.
  if (console == nullptr) return catalogue::ask(text, options);
  std::vector<screen::DialogItem> buttons;
  // Buttons are numbered from 1, so callers compare the answer with 1 for the first and 2 for the
  // second.
  for (std::size_t i = 0; i < options.size(); ++i) buttons.push_back({options[i], true, static_cast<int>(i + 1)});
  return screen::buttonDialog(*console, text, buttons, initial, {});
}

// The purchase price proposal of a new position, but under lot valuation:
// a repricing's old price is the stock card's; for other kinds (F_CENA)
// with MEMKCCEN the product's price in the document year's currency, else
// the stock card's.
void proposePurchasePrice(const std::optional<cards::ProductCard>& card) {
  if (valuationMethod() == 'R') return;
  // A PC goes on to the stock card even with MEMKCCEN on. For other kinds a missing product or
  // price leaves R_CENA alone, and the stock card is not tried.
  if (switchOn("MEMKCCEN") && !kindIs({PC})) {
    if (const std::optional<double> price = card ? inDocumentCurrency(card->price, textValue("MKCWAL0")) : std::nullopt)
      putBuffer("R_CENA", Value(*price));
    return;
  }
  const std::optional<cards::StockCard> stock = bufferStockCard();
  if (stock) {
    // Under method 'S' a receipt keeps a price that is already in the buffer.
    if (valuationMethod() == 'S' && receiptInEffect() && numberValue("R_CENA") != 0) return;
    putBuffer("R_CENA", Value(stock->price));
  } else if (card && numberValue("R_CENA") == 0) {
    putBuffer("R_CENA", Value(card->price));
  }
}

// The product's values taken into the buffers. With units of measure a
// new position without an entry unit takes the one MKC_DJM names (the
// second or third, when its factor is set), else the card's unit.
void takeProduct(const cards::ProductCard& card) {
  setValue("R_NAZWA", Value(catalogue::padded(card.name, 40)));
  setValue("R_JMIAR", Value(catalogue::padded(card.unitOfMeasure, 6)));
  const bool units = switchOn("MKC_JM") && currentKind() != PC;
  // An entry unit already chosen stays together with its factor.
  if (units && !trimmedValue("R_JEDNW").empty()) return;
  const cards::ProductUnit unit =
      units && !updating() ? cards::defaultEntryUnit(card) : cards::ProductUnit{card.unitOfMeasure, 1};
  setValue("R_JEDNW", Value(unit.unit));
  setValue("R_PRZEL_JM", Value(unit.factor));
}

// The maximum purchase price of a receipt by MKCCNZA: "!" the stock card's
// price, "*" the product's, a level symbol that level, else CENAM.
std::optional<double> maximumPurchasePrice(const cards::ProductCard& card) {
  const std::string rule = trimmedValue("MKCCNZA");
  if (rule.empty()) return std::nullopt;
  if (rule == "!") {
    const std::optional<cards::StockCard> stock = bufferStockCard();
    // Without a stock card there is no limit under this rule.
    return stock ? std::optional(stock->price) : std::nullopt;
  }
  if (rule == "*") return card.price;
  static constexpr int kOrder[] = {1, 2, 3, 4};
  const std::optional<int> level = levelNamedBy(rule, kOrder);
  // Levels count from 1 and the array from 0: level 2 reads element 1, and a rule that names no
  // level reads element 4.
  return card.levels[level ? static_cast<std::size_t>(*level - 1) : 4];
}

// Under lot valuation an issue names a lot that holds its quantity.
bool checkLot() {
  // A PC or an approved document needs a lot in any case. Otherwise a receipt passes without one,
  // and so does an issue with a purchase price of 0, as the message tells the user.
  const bool always = kindIs({PC}) || approvedSetShown();
  if (!always && (!outgoingInEffect() || numberValue("R_CENA") == 0)) return true;
  const std::string lot = textValue("R_NRKOL");
  if (trimmed(lot).empty())
    return refuse(polish("Proszę wybrać dostawę przy użyciu klawisza Tab lub Alt+F1") +
                  (always ? "" : polish(";lub wstawić 0 w polu cena zakupu")));
  cards::CardStore store(true);
  // If the store cannot be opened the lot is not checked and the position passes.
  if (!store.valid()) return true;
  for (const auto& held : store.lotsOf(textValue("R_MAGAZYN"), textValue("R_SWW"))) {
    // The number is compared untrimmed, so the buffer must keep the width of the stored lot
    // number.
    if (held.record.number != lot) continue;
    // The size of the quantity counts, not its sign: a lot with 5 in stock refuses both 6 and -6.
    if (held.record.stock < std::fabs(numberValue("R_ILOSC")))
      return refuse(polish("Ilość w dostawie mniejsza niż w dokumencie"));
    return true;
  }
  // The sequence number and the date in the message are read out of the lot code itself.
  return refuse(polish("Brak dostawy nr ") + std::to_string(cards::lotSequence(lot)) + polish(" z dn.") +
                xbase::formatDate(cards::lotDate(lot), xbase::context().settings.dateFormat));
}

// REZ_IL: an outgoing position that reserves must leave the card's
// reservations covered, or the user keeps the quantity knowingly.
bool reservationAllows(double quantity) {
  // Either the position's own mark or the session switch makes it reserve.
  const bool reserves = trimmedValue("R_WSK_REZ") == "T" || switchOn("MKCREZ");
  if (approvedSetShown() || !reserves || !outgoingInEffect()) return true;
  const std::optional<cards::StockCard> card = bufferStockCard();
  if (!card) return true;
  // On update the quantity already reserved by the stored position is passed on separately. It
  // stays 0 when the position is new, held nothing, or was stored under another index.
  double ownBefore = 0;
  if (updating()) {
    const DocumentPosition stored = currentRecord<DocumentPosition>(*positionTable(SetSide::Browsed));
    if (const std::optional<Reservation> held = storedReservation(stored); held && held->index == card->index)
      ownBefore = held->quantity;
  }
  const ReservableStock stock = reservableStock(*card, std::fabs(quantity), ownBefore);
  if (!stock.exceeded) return true;
  const int decimals = quantityDecimals();
  const std::string question =
      polish("Ta pozycja przekroczy ilość możliwą do zarezerwowania;Magazyn:") + trimmedValue("R_MAGAZYN") +
      polish(" indeks:") + trimmed(card->index) + polish(";Stan kartoteki:") + shownAmount(stock.stock, decimals) +
      polish(";Zarezerwowano: ") + shownAmount(stock.reserved, decimals) + polish(";Do wydania   : ") +
      shownAmount(stock.available, decimals) + polish(";Ilość z bieżącej pozycji:") + shownAmount(quantity, decimals) +
      polish(";Czy chcesz poprawić ilość?");
  // The question is whether to correct the quantity, so "Nie", the preselected second button,
  // accepts it and other answers send the user back.
  return askFrom(question, {"Tak", "Nie"}, 2) == 2;
}

// Under fixed prices the price proposed for a new position is taken as it
// is: Enter is queued so that the price field, next in the form, is passed.
void passProposedPrice() {
  const std::optional<DocumentKind> kind = currentKind();
  // An update, a price of 0 and a missing kind leave the price field to the user.
  if (valuationMethod() != 'E' || updating() || numberValue("R_CENA") <= 0 || !kind) return;
  // The blank in "CENA " keeps a longer name such as CENA1 from matching.
  if ((*kind == WZ && textValue("MEMDWZCK") == "N") ||
      textValue("MEMSZBLP" + std::string(kindCode(*kind))).find("CENA ") != std::string::npos)
    return;
  if (console::Console* console = console::currentConsole()) console->keyboard().put(console::key::Enter);
}

}  // namespace

// Several checks accept the field at once when it was left with the Up key, so that a half-filled
// value does not hold the user in it.
bool leftUpwards() {
  console::Console* console = console::currentConsole();
  return console != nullptr && console->keyboard().lastKey() == console::key::Up;
}

std::optional<cards::ProductCard> enteredProduct(std::string_view index) {
  std::optional<cards::ProductCard> card = productOf(index);
  // The product is looked up again after it was added, because the record must come from the
  // table.
  if (!card && productAddedAfter(polish("Brak indeksu w Kartotece Produktów."), index)) card = productOf(index);
  if (!card) return std::nullopt;
  // A product that is neither goods nor current gets the first message only.
  const char* refusal = trimmed(card->goods) == "N"       ? "Indeks nie jest towarem"
                        : trimmed(card->withdrawn) == "T" ? "Towar jest wycofany"
                                                          : nullptr;
  if (refusal == nullptr) return card;
  refuse(polish(refusal));
  return std::nullopt;
}

// Sets DP_START to the field and clears R_WELL before any message is shown. An empty text refuses
// silently, for callers that have already asked the user.
bool refuseAtField(const std::string& text, std::string_view field) {
  setValue("DP_START", Value(std::string(field)));
  setValue("R_WELL", Value(false));
  return text.empty() ? false : refuse(text);
}

bool receiptInEffect() {
  if (kindIs({PC})) return false;
  // A negative quantity turns the direction round: a WZ of -3 is a receipt and a PZ of -3 is not.
  // A quantity of 0 is no receipt for either, and a PC never is.
  const bool inward = kindIs({PZ, ZW, PW}) || (kindIs({MM, IN, IW}) && currentSign() == '+');
  const double quantity = numberValue("R_ILOSC");
  return inward ? quantity > 0 : quantity < 0;
}

// Goes by the sign alone, without looking at the kind: 5 with a blank sign is outgoing, and so is
// -5 with '+'. A PC with a blank sign and a positive quantity therefore counts as outgoing, though
// it is never a receipt.
bool outgoingInEffect() {
  const double quantity = numberValue("R_ILOSC");
  return currentSign() == '+' ? quantity < 0 : quantity > 0;
}

std::optional<cards::StockCard> bufferStockCard() { return stockCardIn(textValue("R_MAGAZYN")); }

std::optional<cards::StockCard> stockCardIn(std::string_view warehouse) {
  return stockCardOf(warehouse, textValue("R_SWW"));
}

std::optional<cards::StockCard> stockCardOf(std::string_view warehouse, std::string_view index) {
  // The store is open only for this lookup and the record is returned as a copy. A store that
  // cannot be opened looks the same to the caller as a missing card.
  cards::CardStore store(false);
  if (!store.valid()) return std::nullopt;
  const auto found = store.findStockCard(warehouse, index);
  return found ? std::optional(found->record) : std::nullopt;
}

std::optional<cards::ProductCard> productOf(std::string_view index) {
  cards::CardStore store(false);
  if (!store.valid()) return std::nullopt;
  const auto found = store.findProduct(index);
  return found ? std::optional(found->record) : std::nullopt;
}

// Without right 4 the text is a plain refusal. With it the user may add the product, with
// "Rezygnacja" preselected, and true comes back only when KCDOPN reports success.
bool productAddedAfter(const std::string& text, std::string_view index) {
  if (!userHasRight(4)) return refuse(text);
  // The question comes first, so the user is asked even when KCDOPN is not registered; the answer
  // is then false.
  if (askFrom(text, {"Dopisanie", "Rezygnacja"}, 2) != 1 || xbase::functions().find("KCDOPN") == nullptr) return false;
  return xbase::functions().call("KCDOPN", {Value("D"), Value(std::string(index))}).logicalOr(false);
}

std::string shownAmount(double value, int decimals) { return trimmed(xbase::formatNumberWithComma(value, 13, decimals)); }

std::string wrongPriceText(std::string_view text, double cardPrice, bool withheld) {
  std::string refusal = polish(text);
  // The card's price is left out when the caller withholds it or prices are hidden from the user.
  if (!withheld && !cards::pricesHidden()) refusal += polish(" Powinna być ") + xbase::formatNumberWithComma(cardPrice, 13, 2);
  return refusal;
}

bool shortageAccepted(const std::string& text) {
  // Here "Tak", meaning correct it, is preselected; only "Nie" accepts the shortage. The way back
  // to the quantity needs no second message, hence the empty text below.
  if (askFrom(text + polish(" Poprawić?"), {"Tak", "Nie"}, 1) == 2) return true;
  return refuseAtField("", "R_ILOSC");
}

bool checkPositionNumber() {
  const int number = static_cast<int>(numberValue("R_LP"));
  if (number <= 0) return refuse(polish("Pozycja musi być większa od 0"));
  DocumentKey key = keyFromBuffers();
  const std::string tail = positionNumber(number);
  table::Table* browsed = positionTable(SetSide::Browsed);
  // On update the record itself is left out of the search, or it would collide with its own
  // number; 0 stands for a new position.
  const std::uint32_t self = updating() && browsed != nullptr && !browsed->eof() ? browsed->recno() : 0;
  if (keyExists(browsed, key.text() + tail, self)) return refuse(polish("Taka pozycja już jest w dokumencie"));
  if (approvedSetShown()) return true;
  // Changes the sign in the shared key, so the search in the browsed set has to come before its
  // first use.
  const auto approvedHas = [&](char sign) {
    key.sign = std::string(1, sign);
    return keyExists(positionTable(SetSide::Other), key.text() + tail);
  };
  if (kindIs({PC})) {
    // A PC is approved under the opposite kind of sign: a blank one collides with an approved '+'
    // or '-', a signed one with an approved blank.
    const bool taken = currentSign() == ' ' ? approvedHas('+') || approvedHas('-') : approvedHas(' ');
    return !taken || refuse(polish("Taka pozycja dokumentu już jest"));
  }
  return !approvedHas(currentSign()) || refuse(polish("Taka pozycja dokumentu już jest zatwierdzona"));
}

bool checkIndex() {
  const std::string index = textValue("R_SWW");
  if (trimmed(index).empty()) return refuse(polish("Indeks musi być wypełniony"));
  if (const std::string code = trimmedValue("R_KPAS"); !code.empty()) {
    const std::optional<std::string> coded = indexOfBarcode(code);
    // A barcode that leads to no index does not block the entry; only one that leads to a
    // different index does.
    if (coded && trimmed(*coded) != trimmed(index))
      return refuse(polish("Indeks nie jest zgodny z kodem kreskowym towaru!"));
  }
  const std::optional<cards::StockCard> stock = bufferStockCard();
  if (kindIs({PC}) && !stock) return refuse(polish("Brak towaru w Magazynie ") + trimmedValue("R_MAGAZYN"));
  const std::optional<cards::ProductCard> card = enteredProduct(index);
  if (!card) return false;
  // A location typed by the user is kept; only a blank one is filled from the stock card.
  if (stock && trimmedValue("R_LOKALIZ").empty()) setValue("R_LOKALIZ", Value(stock->location));
  takeProduct(*card);
  // On a new position the price is proposed only while FL_POP is set. Clearing it below means that
  // passing the index again does not overwrite a price typed since. A refused index returns
  // earlier and leaves the flag set.
  if (switchOn("FL_POP") || updating()) {
    if (kindIs({PZ, ZW, PW, MW}) && !trimmedValue("MEMCENZAK").empty()) putBuffer("R_CENA", Value(proposedPurchasePrice()));
    else proposePurchasePrice(card);
  }
  setValue("FL_POP", Value(false));
  if (kindIs({WZ}) && textValue("MEMDWZCK") == "N") putBuffer("R_CENA1", Value(proposedSalePrice()));
  showLotFields();
  return true;
}

bool checkEntryUnit() {
  if (leftUpwards()) return true;
  const std::string index = textValue("R_SWW");
  const std::optional<cards::ProductCard> card = productOf(index);
  // An unknown product is not this check's concern, so the field passes.
  if (!card) return true;
  const std::vector<cards::ProductUnit> units =
      cards::productUnits(card->unitOfMeasure, card->otherUnits[0], card->otherFactors[0], card->otherUnits[1],
                          card->otherFactors[1]);
  std::optional<cards::ProductUnit> unit;
  // A typed unit that the product has is taken with its factor; otherwise the user picks one, and
  // leaving the picker without a choice refuses the field.
  if (const std::optional<double> factor = cards::factorOfUnit(units, trimmedValue("R_JEDNW")))
    unit = cards::ProductUnit{trimmedValue("R_JEDNW"), *factor};
  else
    unit = cards::chooseProductUnit(index);
  if (!unit) return false;
  // Padding to the buffer's present size keeps the width of the edit field.
  setValue("R_JEDNW", Value(catalogue::padded(unit->unit, textValue("R_JEDNW").size())));
  setValue("R_PRZEL_JM", Value(unit->factor));
  showBuffer("R_JEDNW");
  return true;
}

bool chooseEntryUnitFromTable() {
  // False also means that the table is not in use here, not only that something failed.
  if (!switchOn("MKCTJM") || xbase::functions().find("OKNOJM") == nullptr) return false;
  const Value index(textValue("R_SWW"));
  const Value unit = xbase::functions().call("OKNOJM", xbase::ValueList{index, Value(textValue("R_JEDNW"))});
  setValue("R_JEDNW", Value(catalogue::padded(std::string(unit.strOr("")), textValue("R_JEDNW").size())));
  // Without PRZELJM the unit changes but the old factor stays in the buffer.
  if (xbase::functions().find("PRZELJM") != nullptr)
    setValue("R_PRZEL_JM", xbase::functions().call("PRZELJM", xbase::ValueList{index, unit}));
  return true;
}

bool checkEntryQuantity() {
  const UnitConversion converted = convertEntryQuantity(numberValue("R_ILOSC1"), numberValue("R_PRZEL_JM"),
                                                        trimmedValue("R_JEDNW"), quantityDecimals());
  if (converted.refusal) return refuse(*converted.refusal);
  // Has to be set before checkQuantity, which reads the quantity from this buffer.
  setValue("R_ILOSC", Value::number(converted.quantity, 13, quantityDecimals()));
  return checkQuantity();
}

bool checkQuantity() {
  if (leftUpwards()) return true;
  const double quantity = numberValue("R_ILOSC");
  if (kindIs({PC}) && quantity <= 0) return refuse(polish("Ilość musi być większa od 0 !"));
  if (const std::optional<std::string> refusal = overflowRefusal(quantity, true, quantityDecimals(), polish("Ilość")))
    return refuse(*refusal);
  if (!reservationAllows(quantity)) return false;
  // Comes last, so that Enter is queued only for an accepted quantity.
  passProposedPrice();
  return true;
}

bool checkPrice() {
  if (leftUpwards()) return true;
  const double price = numberValue("R_CENA");
  if (price < 0) return refuse(polish("Cena nie może być ujemna"));
  if (const std::optional<std::string> refusal = overflowRefusal(price, false, quantityDecimals(), polish("Cena")))
    return refuse(*refusal);
  // On update a changed price drops the stored lot; a lot chosen with the
  // new price (Tab on the price) stays.
  if (updating() && !positionTable(SetSide::Browsed)->eof()) {
    const DocumentPosition stored = currentRecord<DocumentPosition>(*positionTable(SetSide::Browsed));
    // Blanks of the same length replace the lot, which keeps the width that checkLot compares.
    if (stored.price != price && textValue("R_NRKOL") == stored.lot)
      setValue("R_NRKOL", Value(std::string(textValue("R_NRKOL").size(), ' ')));
  }
  const char method = valuationMethod();
  // "NIE" is preselected, so a receipt at a zero price needs a deliberate "TAK".
  if (receiptInEffect() && price == 0 && (method == 'R' || method == 'S') &&
      askFrom(polish("Czy na pewno chcesz przychód w cenie zerowej?"), {"TAK", "NIE"}, 2) != 1)
    return false;
  // Two separate settings apply: MEMSTUJ "N" refuses an issue without a stock card, MEMKSTUJ "T"
  // one that exceeds the stock. With 10 in stock, 10 passes and 12 is refused.
  if (switchOn("MEMKM") && outgoingInEffect() && !kindIs({PC})) {
    const std::optional<cards::StockCard> card = bufferStockCard();
    if (!card && textValue("MEMSTUJ") == "N")
      return refuse(polish("Nie ma takiej pozycji w ") + unitName(textValue("R_WYR")) + " " +
                    trimmedValue("R_MAGAZYN"));
    if (card && textValue("MEMKSTUJ") == "T" && card->stock - std::fabs(numberValue("R_ILOSC")) < 0)
      return refuse(polish("Uwaga-brak towaru. Stan aktualny ") + shownAmount(card->stock, quantityDecimals()));
  }
  // Runs after a changed price has blanked the stored lot, so the user must then choose a lot
  // again.
  if (method == 'R' && !checkLot()) return false;
  if (receiptInEffect()) {
    const std::optional<cards::ProductCard> card = productOf(textValue("R_SWW"));
    const std::optional<double> maximum = card ? maximumPurchasePrice(*card) : std::nullopt;
    // A price equal to the maximum passes. Above it, right 0 turns the refusal into a warning.
    if (maximum && price > *maximum) {
      const std::string text = polish("Zakup towaru ") + trimmedValue("R_SWW") + polish(";powyżej maksymalnej ceny (") +
                               shownAmount(*maximum, priceDecimals()) + ")";
      if (!userHasRight(0)) return refuse(text);
      warnAndAccept(text);
    }
  }
  // For PZ and WD only a new position without a sale price gets one, so a typed price stays. For
  // the other kinds except PC the proposal replaces whatever is there. Refusals return earlier and
  // leave R_CENA1 as it was.
  if (kindIs({PZ, WD})) {
    if (!updating() && numberValue("R_CENA1") == 0) putBuffer("R_CENA1", Value(receiptSalePrice(price)));
  } else if (!kindIs({PC})) {
    putBuffer("R_CENA1", Value(proposedSalePrice()));
  }
  showLotFields();
  return true;
}

bool checkSalePrice() {
  if (leftUpwards()) return true;
  const double price = numberValue("R_CENA1");
  if (price < 0) return refuse(polish("Cena nie może być ujemna"));
  if (const std::optional<std::string> refusal = overflowRefusal(price, false, quantityDecimals(), polish("Cena")))
    return refuse(*refusal);
  // An issue's sale value against the customer's credit limit: a warning.
  const std::string customer = textValue("R_OPIS");
  // The outcome of the credit check is not used: the field is accepted either way.
  if (kindIs({WZ}) && switchOn("MEMLIMIT") && findCustomer(customer, customer.size()))
    checkCredit(customer, numberValue("R_ILOSC") * price);
  return true;
}

bool checkAgainstStockCard() {
  if (!switchOn("MEMKM")) return true;
  const std::optional<cards::StockCard> card = bufferStockCard();
  if (!card) return true;
  // The prices are compared exactly, so under method 'E' even a small difference sends the user
  // back to the price.
  if (valuationMethod() == 'E' && numberValue("R_CENA") != card->price) {
    return refuseAtField(
        wrongPriceText("Błędna cena ewidencyjna.", card->price, kindIs({WZ}) && textValue("MEMDWZCK") == "N"), "R_CENA");
  }
  if (textValue("MEMSTUJ") != "N") return true;
  const double quantity = numberValue("R_ILOSC");
  double after = card->stock;
  // A negative quantity works here too: a PZ of -5 against a stock of 3 leaves -2 and counts as a
  // shortage. Kinds outside the two lists pass unchecked.
  if (kindIs({PZ, ZW, PW})) after += quantity;
  else if (kindIs({WZ, RW, WD, PC})) after -= quantity;
  else return true;
  if (after >= 0) return true;
  const std::string stock = shownAmount(card->stock, quantityDecimals());
  // A PC can never go below zero, while for the other kinds the user may accept the shortage.
  if (kindIs({PC})) return refuseAtField(polish("Brak towaru. Stan aktualny:") + stock, "R_ILOSC");
  return shortageAccepted(polish("Brak towaru. Stan aktualny ") + stock);
}

void registerPositionChecks(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // Wraps a plain check so that its answer becomes the function's xbase value; the call's
  // arguments are ignored, as the checks read the buffers.
  const auto add = [&table](const char* name, bool (*check)()) {
    table.add(name, [check](Args&) { return Value(check()); }, Reach::Program);
  };
  add("F_POZ", checkPositionNumber);
  add("F_SWW", checkIndex);
  add("F_JMIL", checkEntryQuantity);
  // REZ_IL and F_IL are two names for the same check.
  add("REZ_IL", checkQuantity);
  add("F_IL", checkQuantity);
  add("F_CEN", checkPrice);
  add("UJ_CEN", checkSalePrice);
  // Only redisplays the lot fields and returns an empty value, so it is added without the wrapper.
  table.add("POK4POLA", [](Args&) {
    showLotFields();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
