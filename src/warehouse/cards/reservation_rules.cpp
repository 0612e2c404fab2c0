/*
 * Works out whether a reservation may stand and builds the texts that put the outcome to the user.
 * The refusal and the limit check both take quantities in the base unit, so a conversion from the
 * entered unit has to come first. The limit check and its question start from the same card and
 * previous quantity, so the figures shown explain the answer. No state is kept between calls.
 */
#include "warehouse/cards/reservation_rules.h"

#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/stock_formulas.h"

namespace gm::cards {
namespace {

using catalogue::polish;

std::string quantityText(double x, int decimals) {
  return catalogue::trimmed(xbase::formatNumberWithComma(x, 17, decimals));
}

}  // namespace

double reservationBaseQuantity(double entered, double factor, bool unitsInUse) {
  // A factor of 0 leaves the entered quantity as it is instead of wiping it out. With units in
  // use, 2.5 at factor 0.33333 is 0.833325 and comes back as 0.8333.
  return unitsInUse && factor != 0 ? xbase::xround(entered * factor, 4) : entered;
}

std::optional<std::string> reservationQuantityRefusal(double baseQuantity) {
  if (baseQuantity > 0) return std::nullopt;
  return polish("Ilość ma być większa od 0");
}

bool withinReservationLimit(const StockCard* card, double quantity, double previous) {
  if (card == nullptr) return false;
  // The card's reserved sum already holds `previous`, so it is taken off. With stock 10, reserved
  // 8 and previous 3, a new 5 passes (10) and a 6 fails (11).
  return card->stock >= reservedForDisplay(card->reserved) + quantity - previous;
}

std::string reservationLimitQuestion(const StockCard* card, std::string_view warehouse, std::string_view index,
                                     double quantity, double previous, int quantityDecimals) {
  const double stock = card ? card->stock : 0;
  // Reserved apart from the reservation being changed: 8 - 3 = 5 in that example, leaving 5 to
  // issue. The amount left is cut at 0 when reservations exceed the stock.
  const double reserved = (card ? reservedForDisplay(card->reserved) : 0) - previous;
  return polish("Ta pozycja przekroczy ilość możliwą do zarezerwowania;Magazyn:") + std::string(warehouse) +
         " indeks:" + std::string(index) + ";Stan kartoteki:" + quantityText(stock, quantityDecimals) +
         ";Zarezerwowano: " + quantityText(reserved, quantityDecimals) +
         polish(";Do wydania   : ") + quantityText(std::max(0.0, stock - reserved), quantityDecimals) +
         polish(";Ilość z bieżącej pozycji:") + quantityText(quantity, quantityDecimals) +
         polish(";Czy chcesz poprawić ilość?");
}

std::string recountQuestion(std::string_view index, double onCard, double summed, int quantityDecimals) {
  return polish("Ilość rezerwacji na inne cele dla indeksu ") + std::string(index) +
         ";w Kartotece Magazynowej  :" + quantityText(onCard, quantityDecimals) +
         ";naliczona ze specyfikacji:" + quantityText(summed, quantityDecimals) +
         polish(";Czy zaktualizować kartotekę?");
}

std::string recountAgrees(std::string_view index) {
  return polish("Ilość rezerwacji na inne cele w Kartotece Magazynowej;dla indeksu ") + std::string(index) +
         polish(" zgodna ze specyfikacją");
}

bool reservationExpired(const Reservation& reservation, xbase::Date today) {
  // The term day itself still counts as valid; expiry starts the day after.
  return !reservation.term.empty() && reservation.term < today;
}

}  // namespace gm::cards
