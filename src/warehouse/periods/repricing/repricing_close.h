// The close of a repricing (PCKON after its questions): for each line of
// the repricing (of one warehouse, or all) an approved PC document per
// warehouse gets the card's pair of positions - the whole stock out at the
// old price and in at the new one, under lot valuation a pair per lot -
// and the card, its lots and its product card take the new prices and
// values; the card is unmarked and its line taken away.
//
// Recovery: each card is one unit of work (stocktaking/closing_unit.h), so
// a failure or a killed process leaves every card either repriced whole
// or still marked with its line, and a second run reprices the rest once.
// A card that cannot be repriced (locked card, product or lot, a price or
// value too large, a service the user keeps out, no document number) keeps
// its mark and line, and the close is partial.
//
// Questions and the overflow messages go through the dialog port. Acts on
// the current context's tables; one thread.
#pragma once

#include <string>

#include "platform/xbase/date.h"

namespace gm::repricing {

struct RepricingCloseResult {
  bool started = false;
  bool noLines = false;   // " BRAK PRZECENIANYCH KARTOTEK"
  int repriced = 0;       // cards closed
  int documents = 0;
  bool partial = false;

  // "PRZECENA ZAKOŃCZONA" or "ZAKOŃCZENIE PRZECENY CZĘŚCIOWE".
  std::string message() const;
};

RepricingCloseResult closeRepricing(const std::string& number, const std::string& warehouse, xbase::Date today);

}  // namespace gm::repricing
