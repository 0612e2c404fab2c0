// The stock cards' reservations recounted from the documents that reserve
// (a position whose WSK_REZ is "T"): working warehouse documents give the
// issues (REZWZ: WZ, RW, WD, MM with sign "-" or blank, IN with sign "-")
// and the receipts (REZPZ: PZ); and, when chosen, the invoice positions
// not yet issued from the warehouse (REZFA), the suppliers' delivery
// positions likewise (REZFD) and the order and contract positions less
// what was realised (REZUM). The invoices and the deliveries share one
// alias, so at most one of the two is chosen.
//
// The walk compares; the repair recounts each found card again under its
// lock and writes it as one card unit (card_unit.h). One thread.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

struct ReservationSources {
  bool invoices = false, deliveries = false, orders = false;
  std::string warehouse;  // as the cards hold it; empty: every warehouse
};

enum class ReservingEffect { None, Issue, Receipt };
// What a reserving working position of the kind and sign reserves.
ReservingEffect reservingEffect(std::string_view kind, std::string_view sign);

struct DocumentReservations {
  double issues = 0, receipts = 0, invoices = 0, deliveries = 0, orders = 0;
};

// Whether the card's fields differ from the recount in what is counted.
bool reservationsDisagree(const Reservations& onCard, const DocumentReservations& counted,
                          const ReservationSources& sources, int quantityDecimals);

struct DocumentReservationFinding {
  std::string warehouse, index;
  Reservations onCard;
  DocumentReservations counted;
};

// The cards that disagree, in warehouse and index order; none when a table
// does not open.
std::optional<std::vector<DocumentReservationFinding>> findDocumentReservationDisagreements(
    const ReservationSources& sources);

// The findings whose card could not be locked or written.
std::vector<DocumentReservationFinding> repairDocumentReservations(
    std::span<const DocumentReservationFinding> findings, const ReservationSources& sources);

}  // namespace gm::cards
