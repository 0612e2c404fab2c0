// The stock by delivery with payment terms: each lot's remaining quantity
// with the purchase invoice of its delivery - its payment term and whether
// it is settled ("TAK"/"NIE"), or "np." for a lot of another kind than PZ
// that names no invoice - kept when the term lies more than the given
// number of days before today (a lot marked "np." has no term and is kept
// too), in invoice-number order.
//
// overduePayments is pure; paymentRowOf reads the approved header and the
// suite's settlement documents (catalogue 65) on the current context;
// where the settlements' module is not installed, no lot has a term or a
// settlement, and nothing is said.
#pragma once

#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

struct PaymentRow {
  std::string warehouse, index, invoice, kind, number, settled;  // settled: "TAK", "NIE", "np." or blank
  double price = 0, quantity = 0;
  xbase::Date term;
};

// The rows listed, by invoice number.
std::vector<PaymentRow> overduePayments(std::vector<PaymentRow> rows, xbase::Date today, int days);

// The lot's row: its invoice (or its approved document's), the invoice's
// term and settlement.
PaymentRow paymentRowOf(const Lot& lot);

}  // namespace gm::cards
