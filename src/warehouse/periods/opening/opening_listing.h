// The opening-balance listings of the card registers in mode "BO" (the
// report start STARTBO, reached through STARTWYDR): on the product cards
// the list by index or by name, on the stock cards the list of positions
// (suffix "BO") or the sums per warehouse (suffix "1BO": on screen over the
// work table ROBB1.DBF that DAJ_Z_RB fills in the current directory, in
// print straight over the cards), each with the year-start quantity and
// value and, on screen on request, the value total of the listing.
//
// The conditions typed (warehouse, index bounds) are bound as session
// values (F_MAG_O, A_SWW1, A_SWW2), never spliced into the filter; an upper
// index bound compares only as many characters as it has. A user with a
// warehouse access list and no access level 2 sees only the stock cards of
// the list, in the lines and in every sum - also the product cards' values,
// summed over the stock cards. Prices and values are left out for a user
// who may not see them (cards::pricesHidden). WKONBO prints the closing
// totals and clears up: the work table erased, the card table's report
// filter taken off, exact comparison given back.
//
// Needs the console and the card register's open tables; one thread.
#pragma once

#include <string>
#include <utility>

#include "platform/xbase/context.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::opening {

// The year-start figures a listing adds up.
struct OpeningSums {
  double quantity = 0, value = 0;
  double whole = 0, rest = 0;  // the quantity in whole alternate units and the rest in base units
  OpeningSums& operator+=(const OpeningSums& other) {
    quantity += other.quantity;
    value += other.value;
    whole += other.whole;
    rest += other.rest;
    return *this;
  }
};

// A base-unit quantity as whole alternate units of the factor and the
// rest in base units (no whole units for a factor of 0).
std::pair<double, double> inAlternateUnits(double quantity, double factor);

// The unit the stock-card list counts in: 1 base, 2 second, 3 third;
// kept for the rest of the program run.
struct OpeningUnitChoice {
  explicit OpeningUnitChoice(xbase::Context&) {}
  int unit = 1;
};

struct OpeningListingState {
  explicit OpeningListingState(xbase::Context&) {}

  bool products = false;   // AKC "KC": the product cards, else the stock cards
  bool byName = false;     // the product cards in name order
  bool summary = false;    // the value total shown on screen
  double total = 0;        // A_SUMA
  bool savedExact = false;
  int width = 85;
  std::string warehouse;   // the warehouse of the group in hand
  OpeningSums groupSums, overallSums;

  void reset() { *this = OpeningListingState(xbase::context()); }
};

OpeningListingState& openingListingState();

// STARTBO: false cancels the listing (TWYB "R").
bool startOpeningListing();

// WKONBO: after a complete printout (`printoutEnded`) the closing totals;
// after every output the clearing up.
void endOpeningListing(bool printoutEnded);

// The price shown beside the year-start figures: the card price while the
// opening balance is open, afterwards the value per unit (0 without
// quantity), rounded to the price decimals.
double openingPrice(double cardPrice, const OpeningSums& sums, bool balanceOpen, int priceDecimals);

// STARTBO, DAJ_Z_RB, WKONBO and the layout hooks of "BO" and "1BO".
void registerOpeningListingFunctions(xbase::FunctionTable& table);

}  // namespace gm::opening
