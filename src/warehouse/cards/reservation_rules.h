// The rules of reservations for other purposes (table KMR, summed in a
// stock card's REZIN): the base quantity of an entered one, the limit a new
// or changed reservation is checked against, and the texts of the limit
// question and of the recount.
//
// Pure functions; the reservation store (reservations.h) applies them
// under the stock card's lock, the register's fields before the write.
#pragma once

#include <optional>
#include <string>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

// A reservation for other purposes, as KMR holds it.
struct Reservation {
  std::string unit, warehouse, index, customer;  // WYR, MAGAZYN, SWW, KLIENT
  xbase::Date date, term;                        // DATAREZ, REZDO (term may be blank)
  double quantity = 0;                           // IL_REZ, in the base unit
  std::string user, remarks;                     // NR_UZYTK, UWAGI
  std::string entryUnit;                         // JEDNW
  double unitFactor = 0;                         // PRZEL_JM
  std::string lastUser;
  xbase::Date changed;
  friend bool operator==(const Reservation&, const Reservation&) = default;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index); f("KLIENT", r.customer);
    f("DATAREZ", r.date); f("REZDO", r.term); f("IL_REZ", r.quantity);
    f("NR_UZYTK", r.user); f("UWAGI", r.remarks); f("JEDNW", r.entryUnit); f("PRZEL_JM", r.unitFactor);
    f("LASTUZ", r.lastUser); f("DATZMIA", r.changed);
  }
};

// The base quantity of a quantity entered in a unit: times the factor,
// rounded to 4 decimals, when units are in use and the factor is not 0.
double reservationBaseQuantity(double entered, double factor, bool unitsInUse);

// "Ilość ma być większa od 0" when the base quantity is not above 0.
std::optional<std::string> reservationQuantityRefusal(double baseQuantity);

// Whether reserving `quantity` in place of `previous` (0 for a new one)
// passes the card's stock: every reservation of the card (the display
// formula) plus the change must not exceed the stock. A missing card never
// passes.
bool withinReservationLimit(const StockCard* card, double quantity, double previous);

// The question put when the limit is passed; "Tak" corrects the quantity.
std::string reservationLimitQuestion(const StockCard* card, std::string_view warehouse, std::string_view index,
                                     double quantity, double previous, int quantityDecimals);

// The texts of the recount of REZIN from the records (LICZ_REZ): the
// question when they differ, the notice when they agree.
std::string recountQuestion(std::string_view index, double onCard, double summed, int quantityDecimals);
std::string recountAgrees(std::string_view index);

// Whether a reservation has passed its term on `today` (one without a term
// never does).
bool reservationExpired(const Reservation& reservation, xbase::Date today);

}  // namespace gm::cards
