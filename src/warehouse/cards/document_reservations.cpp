/*
 * Recounts from document positions what a stock card should have reserved, lists the cards whose
 * stored figures differ, and rewrites those figures on request. Sources holds the open document
 * tables and gives the totals for one card; the search and the repair both go through its recount,
 * so they apply the same rules. The repair takes the findings of the search, finds each card again
 * by warehouse and index, and writes a new count.
 */
#include "warehouse/cards/document_reservations.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/maintenance_frame.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::trimmed;

constexpr int kWorkingPositionsTable = 79;
constexpr int kInvoicePositionsTable = 37;
constexpr int kOrderPositionsTable = 39;
constexpr int kDeliveryPositionsTable = 41;
constexpr int kByIndex = 2;  // each source's order 2 (working positions: WYR + MAGAZYN + SWW + ...)

struct WorkingPosition {
  std::string unit, warehouse, index, reserving, kind, sign;
  double quantity = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index); f("WSK_REZ", r.reserving);
    f("RODZDOK", r.kind); f("PRZYROZ", r.sign); f("ILOSC", r.quantity);
  }
};

// An invoice, delivery or order position: the index is INDEKS in invoices
// and orders, SWW in deliveries.
struct SalesPosition {
  std::string index, deliveryIndex, warehouse, reserving, documentNumber;
  double quantity = 0, realised = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("INDEKS", r.index); f("SWW", r.deliveryIndex); f("MAGAZYN", r.warehouse); f("WSK_REZ", r.reserving);
    f("NRDOK", r.documentNumber); f("ILOSC", r.quantity); f("ILZREAL", r.realised);
  }
};

bool reserves(const std::string& flag) { return flag == "T"; }

// The open sources of a recount.
class Sources {
 public:
  // invoices_ serves for invoices or for deliveries, so at most one of the two may be chosen. An
  // unchosen source stays unopened.
  explicit Sources(const ReservationSources& chosen) : chosen_(chosen), working_(kWorkingPositionsTable, "") {
    if (chosen.invoices || chosen.deliveries)
      invoices_.emplace(chosen.invoices ? kInvoicePositionsTable : kDeliveryPositionsTable, "");
    if (chosen.orders) orders_.emplace(kOrderPositionsTable, "");
  }

  // A source that was not chosen does not count as a failure; one that was chosen and did not open
  // does.
  bool valid() const { return working_ && (!invoices_ || *invoices_) && (!orders_ || *orders_); }

  DocumentReservations recount(const StockCard& card) {
    DocumentReservations counted;
    catalogue::TableRecords<WorkingPosition> working(*working_);
    // The parts are padded to the widths of the working table's own fields, since the key joins
    // them without separators.
    const std::string key = padded(card.unit, working.width("WYR")) + padded(card.warehouse, working.width("MAGAZYN")) +
                            padded(card.index, working.width("SWW"));
    for (const auto& held : working.every(kByIndex, key)) {
      const WorkingPosition& p = held.record;
      if (!reserves(p.reserving)) continue;
      // With WZ 5, MM "-" 2, PZ 4 and IN "+" 3, each flagged "T", issues become 7 and receipts 4;
      // the last has no effect.
      const ReservingEffect effect = reservingEffect(trimmed(p.kind), trimmed(p.sign));
      if (effect == ReservingEffect::Issue) counted.issues += p.quantity;
      if (effect == ReservingEffect::Receipt) counted.receipts += p.quantity;
    }
    if (invoices_) {
      // The quantity counts while NRDOK is blank; a position with a number there adds 0.
      const double issuedLater = sum(**invoices_, card, chosen_.deliveries, [](const SalesPosition& p) {
        return trimmed(p.documentNumber).empty() ? p.quantity : 0;
      });
      (chosen_.invoices ? counted.invoices : counted.deliveries) = issuedLater;
    }
    // An order position of 10 with 4 realised still reserves 6.
    if (orders_)
      counted.orders = sum(**orders_, card, false, [](const SalesPosition& p) { return p.quantity - p.realised; });
    return counted;
  }

 private:
  // Σ `amount` of the reserving positions of the card's index and warehouse.
  template <class Amount>
  static double sum(table::Table& table, const StockCard& card, bool bySww, Amount amount) {
    catalogue::TableRecords<SalesPosition> positions(table);
    const std::string field = bySww ? "SWW" : "INDEKS";
    double total = 0;
    // The search is by index alone, so the warehouse is tested on each position. Trimming and
    // padding again fits the card's index to the width of this table's field.
    for (const auto& held : positions.every(kByIndex, padded(trimmed(card.index), positions.width(field)))) {
      const SalesPosition& p = held.record;
      if (reserves(p.reserving) && trimmed(p.warehouse) == trimmed(card.warehouse)) total += amount(p);
    }
    return total;
  }

  ReservationSources chosen_;
  catalogue::TableUse working_;
  std::optional<catalogue::TableUse> invoices_, orders_;
};

}  // namespace

// Compares exact text, so the caller trims first. A blank sign makes MM an issue but leaves IN
// without effect.
ReservingEffect reservingEffect(std::string_view kind, std::string_view sign) {
  if (kind == "PZ") return ReservingEffect::Receipt;
  if (kind == "WZ" || kind == "RW" || kind == "WD") return ReservingEffect::Issue;
  if (kind == "MM" && (sign == "-" || sign.empty())) return ReservingEffect::Issue;
  if (kind == "IN" && sign == "-") return ReservingEffect::Issue;
  return ReservingEffect::None;
}

bool reservationsDisagree(const Reservations& onCard, const DocumentReservations& counted,
                          const ReservationSources& sources, int q) {
  // Rounded before comparing, so leftovers of adding doubles are no disagreement: at 3 decimals
  // 1.0004 equals 1, while 1.0006 becomes 1.001 and differs.
  const auto differ = [q](double a, double b) { return xbase::xround(a, q) != xbase::xround(b, q); };
  return differ(onCard.issues, counted.issues) || differ(onCard.receipts, counted.receipts) ||
         (sources.invoices && differ(onCard.invoices, counted.invoices)) ||
         (sources.deliveries && differ(onCard.deliveries, counted.deliveries)) ||
         (sources.orders && differ(onCard.contracts, counted.orders));
}

std::optional<std::vector<DocumentReservationFinding>> findDocumentReservationDisagreements(
    const ReservationSources& chosen) {
  const LiveRecordsOnly live;
  Sources sources(chosen);
  catalogue::TableUse cardsUse(kStockCardsTable, "");
  // No value means a table did not open; an empty list means no disagreement was found.
  if (!sources.valid() || !cardsUse) return std::nullopt;
  catalogue::TableRecords<StockCard> cards(*cardsUse);
  // Padded so that warehouse "1" does not also take in "10": in a field of three characters the
  // prefix is 1 and two blanks.
  const std::string from = chosen.warehouse.empty() ? "" : padded(chosen.warehouse, cards.width("MAGAZYN"));
  const int q = intValue("A_ROU1", 3);
  std::vector<DocumentReservationFinding> findings;
  // The cards are read one at a time (memory stays flat however many).
  table::Table& t = *cardsUse;
  t.setOrder(1);
  if (!t.seek(xbase::Value(from), false, false)) return findings;
  for (; t.valid() && t.keyValue().strOr("").starts_with(from); t.next()) {
    const StockCard card = cards.map().read(t);
    const DocumentReservations counted = sources.recount(card);
    if (reservationsDisagree(card.reserved, counted, chosen, q))
      findings.push_back({card.warehouse, card.index, card.reserved, counted});
  }
  return findings;
}

std::vector<DocumentReservationFinding> repairDocumentReservations(
    std::span<const DocumentReservationFinding> findings, const ReservationSources& chosen) {
  std::vector<DocumentReservationFinding> failed;
  Sources sources(chosen);
  for (const DocumentReservationFinding& finding : findings) {
    // A separate unit for each card, so one that fails goes on the failed list and the rest are
    // still tried.
    CardUnit unit(false);
    const auto card = unit.valid() ? unit.store().findStockCard(finding.warehouse, finding.index) : std::nullopt;
    std::optional<StockCard> locked = card ? unit.store().stockCards().lock(card->recno, false) : std::nullopt;
    if (!locked || !sources.valid()) {
      failed.push_back(finding);
      continue;
    }
    // Counted again under the lock, because documents may have changed since the search;
    // finding.counted is not written.
    const DocumentReservations counted = sources.recount(*locked);
    locked->reserved.issues = counted.issues;
    locked->reserved.receipts = counted.receipts;
    // Unchosen sources were not counted and stand at 0 in counted, so writing them would wipe the
    // card's figures.
    if (chosen.invoices) locked->reserved.invoices = counted.invoices;
    if (chosen.deliveries) locked->reserved.deliveries = counted.deliveries;
    if (chosen.orders) locked->reserved.contracts = counted.orders;
    unit.store().stockCards().update(card->recno, *locked);
    if (!unit.commit()) failed.push_back(finding);
  }
  return failed;
}

}  // namespace gm::cards
