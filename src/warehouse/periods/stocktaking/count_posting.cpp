/*
 * Turns the difference between counted and book stock into approved document positions and ledger
 * postings. postCard and postLotRow round the difference, stop at zero and otherwise choose
 * surplus or shortage by its sign. Those two settle the lots first and then call write for each
 * resulting line, because a position carries its lot number. The running document of each sign
 * lives in the shared WarehouseSeries, so later cards continue it. A false result leaves what was
 * already appended to the caller, who drops the unit.
 */
#include "warehouse/periods/stocktaking/count_posting.h"

#include <cmath>
#include <cstdio>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/rounding.h"

namespace gm::stocktaking {

namespace {

using documents::DocumentHeader;
using documents::DocumentKey;
using documents::DocumentPosition;
using documents::DocumentSet;

// Index into the per-sign arrays of CloseSettings and WarehouseSeries, which hold surplus at 0 and
// shortage at 1.
int sideOf(char sign) { return sign == '+' ? 0 : 1; }

// Right-aligned to 13 characters: 12.5 with 3 decimals gives 12.500 after seven blanks. A longer
// number widens the text.
std::string quantityText(double quantity, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%13.*f", decimals, quantity);
  return text;
}

}  // namespace

// Tables, settings and documents are held by reference and must outlive this object; `documents`
// is also changed by it.
CountPosting::CountPosting(documents::ApprovalTables& tables, const CloseSettings& settings,
                           WarehouseSeries& documents, std::function<std::string(char)> draw)
    : tables_(tables), settings_(settings), documents_(documents), draw_(std::move(draw)) {}

bool CountPosting::write(const CountRow& row, const ProductFacts& product, char sign, const Line& line) {
  DocumentSeries& series = documents_.series[sideOf(sign)];
  const int side = sideOf(sign);
  DocumentKey key;
  key.unit = "M";
  key.warehouse = row.warehouse;
  key.kind = "IW";
  key.sign = std::string(1, sign);
  // A number is drawn only when a line is really to be written, so a card without a difference
  // uses none. An empty number ends the posting before anything is appended for this line.
  if (series.needsNewDocument()) {
    const std::string number = draw_(sign);
    if (number.empty()) return false;
    series = {number, 0, false};
  }
  key.number = series.number;
  const std::string operation = sign == '+' ? "IWP" : "IWR";
  // The header goes in together with the first line of its document; the flag stays set in the
  // shared series, so later lines and cards add positions only.
  if (!series.headerWritten) {
    DocumentHeader header;
    header.key = key;
    header.date = settings_.date;
    header.remarks = "DOK. Z INWENTARYZACJI ";
    header.operationKind = operation;
    header.counterAccount = settings_.counterAccounts[side];
    header.classFourAccount = settings_.classFourAccounts[side];
    tables_.headers(DocumentSet::Approved).append(header);
    series.headerWritten = true;
    opened_.push_back(catalogue::polish("Utworzono dok. IW") + key.sign + catalogue::polish(" w mag.:") +
                      key.warehouse + " nr " + key.number + " data:" +
                      xbase::formatDate(settings_.date, xbase::context().settings.dateFormat));
  }
  DocumentPosition p;
  p.key = key;
  p.position = documents::positionNumber(++series.positions);
  p.date = settings_.date;
  p.index = row.index;
  p.quantity = line.quantity;
  p.price = line.price;
  p.lot = line.lot;
  p.materialAccount = product.account;
  // The card's whole count, not the quantity of this line, also when a single lot row is being
  // posted.
  p.extra = quantityText(row.counted, settings_.approval.posting.rules.roundings.quantity);
  p.approved = settings_.date;
  p.approver = settings_.approval.posting.user;
  p.postedMonth = settings_.postedMonth;
  p.operationKind = operation;
  p.counterAccount = settings_.counterAccounts[side];
  p.classFourAccount = settings_.classFourAccounts[side];
  tables_.positions(DocumentSet::Approved).append(p);
  ++positions_;

  cards::CardPosting posting;
  posting.kind = documents::DocumentKind::IW;
  posting.sign = sign;
  posting.direction = sign == '+' ? 1 : -1;
  posting.quantity = line.quantity;
  posting.price = line.price;
  posting.documentDate = settings_.date;
  posting.receipt = sign == '+';
  // The ledger comes last and decides the result: on a refusal the position above is already
  // appended.
  return tables_.ledger().post(posting, row.warehouse, row.index) == cards::PostingFailure::None;
}

bool CountPosting::surplus(const CountRow& row, const ProductFacts& product, double quantity, double price,
                           cards::Lot lot, const std::string& namedLot) {
  Line line{quantity, price, {}};
  // The lot is received before the position is written, because the ledger returns the number the
  // position must carry. Without lot valuation the line keeps an empty lot.
  if (tables_.cards().hasLots()) {
    lot.unit = "M";
    lot.warehouse = row.warehouse;
    lot.index = row.index;
    lot.stock = quantity;
    lot.purchasePrice = price;
    lot.documentKind = "IW";
    const cards::LotReceiptResult received = tables_.ledger().receive(lot, namedLot, settings_.date);
    if (received.failure != cards::PostingFailure::None) return false;
    line.lot = received.number;
  }
  return write(row, product, '+', line);
}

// A shortage of 10 against lots holding 7 fails the first plan with 7 available. The second plan
// takes those 7, each lot at its own purchase price, and the remaining 3 become one line at
// `restPrice` without a lot.
bool CountPosting::shortage(const CountRow& row, const ProductFacts& product, double quantity, double restPrice,
                            const std::optional<std::string>& namedLot) {
  double rest = quantity;
  if (tables_.cards().hasLots()) {
    cards::LotIssueResult plan = tables_.ledger().planIssue(row.warehouse, row.index, quantity, namedLot);
    // Lots that hold less than the shortage give what they hold; the rest
    // is posted at the card price without a lot.
    if (plan.failure == cards::PostingFailure::LotsShort && plan.available > 0)
      plan = tables_.ledger().planIssue(row.warehouse, row.index, plan.available, namedLot);
    // Only a locked card stops the posting here. When no plan succeeds, for instance with nothing
    // available, the whole quantity stays in `rest`.
    if (plan.failure == cards::PostingFailure::CardLocked) return false;
    if (plan.failure == cards::PostingFailure::None) {
      for (const cards::TakenLot& taken : plan.taken) {
        tables_.ledger().take(taken);
        // A lot the shortage empties goes.
        if (taken.quantity >= taken.lot.stock) tables_.cards().lots().remove(taken.recno);
        if (!write(row, product, '-', {taken.quantity, taken.lot.purchasePrice, taken.lot.number})) return false;
        rest -= taken.quantity;
      }
    }
  }
  // Repeated subtraction leaves binary residue: 0.8 less 0.7 less 0.1 gives about 8e-17, which
  // without rounding would write a further position for practically nothing.
  rest = xbase::xround(rest, settings_.approval.posting.rules.roundings.quantity);
  return rest <= 0 || write(row, product, '-', {rest, restPrice, {}});
}

bool CountPosting::postCard(const CountRow& row, const cards::StockCard& card, const ProductFacts& product) {
  // Counted 12 against book 15 gives -3, posted below as a shortage of 3. Rounding first keeps a
  // binary residue from passing for a difference.
  const double difference = xbase::xround(row.counted - row.book, settings_.approval.posting.rules.roundings.quantity);
  if (difference == 0) return true;
  if (difference > 0) {
    cards::Lot lot;
    lot.supplier = "INWENTARYZACJA";
    lot.location = card.location;
    return surplus(row, product, difference, row.surplusPrice, lot, {});
  }
  // Under lot valuation the rest beyond the lots is valued at the card
  // price of the selection, otherwise at the card's price now.
  const double restPrice = tables_.cards().hasLots() ? row.price : card.price;
  return shortage(row, product, -difference, restPrice, std::nullopt);
}

bool CountPosting::postLotRow(const CountRow& row, const LotCountRow& lotRow, const ProductFacts& product) {
  const double difference =
      xbase::xround(lotRow.counted - lotRow.book, settings_.approval.posting.rules.roundings.quantity);
  if (difference == 0) return true;
  // A lot field of blanks counts as no lot: a surplus then passes an empty name to the receipt,
  // and a shortage leaves the choice of lots to the issue plan.
  const bool withLot = !catalogue::trimmed(lotRow.lot).empty();
  if (difference > 0) {
    cards::Lot lot;
    lot.supplier = "IW";
    lot.entryUnit = lotRow.entryUnit;
    lot.unitFactor = lotRow.unitFactor;
    lot.location = lotRow.location;
    lot.batch = lotRow.batch;
    lot.serial = lotRow.serial;
    lot.validUntil = lotRow.validUntil;
    return surplus(row, product, difference, lotRow.price, lot, withLot ? lotRow.lot : std::string());
  }
  return shortage(row, product, -difference, lotRow.price,
                  withLot ? std::optional<std::string>(lotRow.lot) : std::nullopt);
}

}  // namespace gm::stocktaking
