/*
 * Turns one checked working position into approved records and card changes. The post method picks
 * the path: a receipt books one line, an issue under lot valuation books a line per lot taken (two
 * in a repricing), and another issue books once, or twice in a repricing. Each approved line goes
 * through book, which writes the records first and then posts to the card ledger. A failure adds
 * its letter to the shared position values and ends the work with false, after which the caller
 * must not commit the unit of work. One object serves one position, since its receiving lines and
 * its count accumulate.
 */
#include "warehouse/documents/position_posting.h"

#include <cmath>

#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "warehouse/cards/price_levels.h"

namespace gm::documents {
namespace {

using catalogue::trimmed;

constexpr std::size_t kSupplierWidth = 15;

bool blank(std::string_view text) { return trimmed(text).empty(); }

// The header of the approved (or receiving) document: the fields DODOPIS
// and DOPISN carry, under the given key.
DocumentHeader headerFor(const DocumentHeader& from, const DocumentKey& key) {
  // Fields not listed here keep their defaults, so a new header field that has to survive approval
  // must be added to this list.
  DocumentHeader h;
  h.key = key;
  h.date = from.date;
  h.contractor = from.contractor;
  h.receiver = from.receiver;
  h.invoice = from.invoice;
  h.invoiceValue = from.invoiceValue;
  h.order = from.order;
  h.workOrder = from.workOrder;
  h.remarks = from.remarks;
  h.counterAccount = from.counterAccount;
  h.classFourAccount = from.classFourAccount;
  h.operationKind = from.operationKind;
  h.supplierInvoice = from.supplierInvoice;
  h.exportMark = from.exportMark;
  h.reportNumber = from.reportNumber;
  h.otherSideNumber = from.otherSideNumber;
  h.printed = from.printed;
  h.copies = from.copies;
  h.procedures = from.procedures;
  h.consignment = from.consignment;
  return h;
}

// The position fields DODOPIS carries into the approved record.
DocumentPosition carried(const DocumentPosition& from) {
  // The error letter, the reserving mark and the currency price stay behind, which is why
  // cardPostingOf and productPrices read the last two from the working position. The approval
  // date, approver and month are set later by approvedLine.
  DocumentPosition p;
  p.key = from.key;
  p.position = from.position;
  p.date = from.date;
  p.index = from.index;
  p.quantity = from.quantity;
  p.price = from.price;
  p.salePrice = from.salePrice;
  p.extra = from.extra;
  p.materialAccount = from.materialAccount;
  p.composite = from.composite;
  p.technicalCode = from.technicalCode;
  p.lastUser = from.lastUser;
  p.remark = from.remark;
  p.entryUnit = from.entryUnit;
  p.unitFactor = from.unitFactor;
  p.barcode = from.barcode;
  p.counterAccount = from.counterAccount;
  p.classFourAccount = from.classFourAccount;
  p.operationKind = from.operationKind;
  p.validUntil = from.validUntil;
  p.location = from.location;
  p.serial = from.serial;
  p.batch = from.batch;
  p.productClassFourAccount = from.productClassFourAccount;
  p.orderInfo = from.orderInfo;
  p.discountPercent = from.discountPercent;
  p.discountAmount = from.discountAmount;
  p.invoice = from.invoice;
  p.weight = from.weight;
  p.lot = from.lot;
  return p;
}

// The fields of a lot an issued line takes when the position left them empty.
void fillFromLot(DocumentPosition& line, const DocumentPosition& original, const cards::Lot& lot) {
  // A position without a serial that is spread over two lots gets each lot's own serial, while a
  // serial given in the position stands on all its lines. The invoice and the lot number are taken
  // from the lot in either case.
  if (original.validUntil.empty()) line.validUntil = lot.validUntil;
  if (blank(original.serial)) line.serial = lot.serial;
  if (blank(original.batch)) line.batch = lot.batch;
  if (blank(original.location)) line.location = lot.location;
  if (blank(original.orderInfo)) line.orderInfo = lot.orderInfo;
  line.invoice = lot.invoice;
  line.lot = lot.number;
}

// The product card's price level (0..4: levels 1 to 4 and 6) that a PZ's
// currency price goes to, by MKCCENW; none for "0".
int levelOfCurrencyPrice(char parameter) {
  // '1' to '4' give 0 to 3, so '3' gives 2, and '6' takes the fifth place, 4. Anything else, '5'
  // included, gives -1, on which productPrices leaves the currency level alone.
  if (parameter == '6') return 4;
  return parameter >= '1' && parameter <= '4' ? parameter - '1' : -1;
}

}  // namespace

PositionPosting::PositionPosting(ApprovalContext& run, PositionValues& v, std::string receivingNumber)
    : run_(run), v_(v), receivingNumber_(std::move(receivingNumber)), approvedSign_(v.sign()) {
  // The approved sign can differ from the working one. A repricing is stored as "+" for both its
  // indexes, and a two-sided transfer as "-", its "+" side being left to the receiving lines. The
  // sign also decides whether productPrices may set a purchase price.
  if (v.repricing()) approvedSign_ = '+';
  if (v.twoSidedTransfer()) approvedSign_ = '-';
}

std::string PositionPosting::newIndex() const {
  return v_.newIndex(run_.tables.cards().products().records().width("SWW"));
}

DocumentPosition PositionPosting::approvedLine() const {
  DocumentPosition line = carried(v_.position);
  // The sign is part of the document key, so the approved header is sought and created under this
  // sign too.
  line.key.sign.assign(1, approvedSign_);
  line.approved = run_.settings.posting.today;
  line.approver = run_.settings.posting.user;
  // The month follows from the document date and the posting rules, not from the approval date, so
  // the two may differ.
  line.postedMonth = cards::postingMonth(line.date, run_.settings.posting.rules.month).month;
  return line;
}

// A repricing's new-index side: the new price, the old price as sale
// price and the old index in DODAT.
DocumentPosition PositionPosting::newIndexLine() const {
  DocumentPosition line = approvedLine();
  line.index = newIndex();
  // Repriced from 10 to 12, the new side gets price 12 and sale price 10. Both are read from the
  // working position because the first assignment already overwrites the line's own copy of the
  // old price.
  line.price = v_.position.salePrice;
  line.salePrice = v_.position.price;
  line.extra = v_.position.index;
  return line;
}

DocumentPosition PositionPosting::receivingLine(const DocumentPosition& issued, double quantity) const {
  DocumentPosition line = carried(issued);
  const DocumentKey& from = v_.position.key;
  // The two ends change places: the counter unit and warehouse become the document's own, and the
  // issuing ones its counter side. The number is fixed for the object, so all receiving lines of
  // the position share this key.
  line.key = {from.counterUnit, from.counterWarehouse, from.kind, "+", receivingNumber_, from.unit, from.warehouse};
  line.quantity = quantity;
  line.lot.clear();
  line.approver = run_.settings.posting.user;
  // The location comes from the receiving warehouse's stock card. Without a card it is emptied,
  // since the copied one belongs to the issuing warehouse.
  const auto card = run_.tables.cards().findStockCard(from.counterWarehouse, issued.index);
  line.location = card ? card->record.location : std::string();
  return line;
}

// The lot's number and supplier are left unset: receiveIntoLot adds the supplier where one
// applies, and the number comes back from the ledger.
cards::Lot lotFromLine(const DocumentPosition& line, std::string_view warehouse, double stock) {
  cards::Lot lot;
  lot.warehouse = std::string(warehouse);
  lot.index = line.index;
  lot.documentKind = line.key.kind;
  lot.documentNumber = line.key.number;
  lot.position = line.position;
  lot.stock = stock;
  lot.purchasePrice = line.price;
  lot.salePrice = line.salePrice;
  lot.entryUnit = line.entryUnit;
  lot.unitFactor = line.unitFactor;
  lot.validUntil = line.validUntil;
  lot.location = line.location;
  lot.serial = line.serial;
  lot.batch = line.batch;
  lot.orderInfo = line.orderInfo;
  lot.invoice = line.invoice;
  return lot;
}

cards::CardPosting cardPostingOf(const PositionValues& v, const DocumentPosition& line, char sign, double quantity,
                                 int direction) {
  cards::CardPosting p;
  p.kind = v.kind;
  p.sign = sign;
  p.direction = direction;
  p.quantity = quantity;
  p.price = line.price;
  p.documentDate = line.date;
  // A repricing's new side is a receipt into its card (so that an average
  // price follows it), its old side not.
  p.receipt = v.repricing() ? quantity > 0 : v.receipt;
  p.reserving = v.position.reserving == "T";
  p.location = line.location;
  return p;
}

cards::ProductPriceUpdate PositionPosting::productPrices(const DocumentPosition& approved, double quantity) const {
  cards::ProductPriceUpdate update;
  const ApprovalSettings& s = run_.settings;
  // A repricing of 10 posts -10 for its old index, which fails the test on quantity and leaves
  // that product's purchase price alone, and then 10 for the new index, which may set it.
  if (run_.followPurchasePrices && (s.purchaseMethod == 'S' || s.purchaseMethod == 'O') &&
      cards::kindListed(v_.kind, s.purchaseKinds) && quantity > 0 && (approvedSign_ == '+' || approvedSign_ == ' ')) {
    const std::string from = currencies::homeCurrency(approved.date);
    const std::string to = trimmed(s.purchaseCurrency);
    const std::optional<double> price =
        to.empty() || to == from
            ? std::optional<double>(approved.price)
            : currencies::convert(from, approved.price, to, approved.date, currencies::RateKind::Average);
    // A failed conversion does not stop the posting: it leaves the purchase price unset and raises
    // a notice naming the document and the index.
    if (price) {
      update.purchasePrice = *price;
      update.gross = s.purchaseGross;
    } else {
      run_.notice(catalogue::polish("Dokument ") + approved.key.number +
                  catalogue::polish(" nie zaktualizowł ceny zakupu;dla indeksu ") + approved.index +
                  catalogue::polish(" w Kartotece Produktów"));
    }
  }
  // This does not depend on the purchase price above, so one update can carry both.
  if (const int level = levelOfCurrencyPrice(s.currencyPriceLevel); level >= 0 && v_.kind == DocumentKind::PZ) {
    update.currencyLevel = level;
    update.currencyPrice = v_.position.currencyPrice;
  }
  return update;
}

void PositionPosting::writeApproved(const DocumentPosition& approved) {
  // Without the working set no document records are written, yet book still posts to the cards and
  // counts the line.
  if (!run_.workingSet) return;
  ApprovalTables& t = run_.tables;
  // The first line that finds no header under its key appends one; later lines of the same
  // document join it.
  if (!t.hasHeader(DocumentSet::Approved, approved.key)) {
    t.headers(DocumentSet::Approved).append(headerFor(v_.header, approved.key));
    t.changeRows().note(kApprovedEvent, "obrn", approved.key);
  }
  t.positions(DocumentSet::Approved).append(approved);
  t.changeRows().note(kApprovedEvent, "obrp", approved.key, approved.position);
}

bool PositionPosting::book(DocumentPosition& approved, double quantity, int direction, std::string_view warehouse) {
  // The quantity is set on the caller's own line, so a receiving line copied from it later starts
  // from what was booked.
  approved.quantity = quantity;
  writeApproved(approved);
  const cards::PostingFailure failure =
      run_.tables.ledger().post(cardPostingOf(v_, approved, approvedSign_, quantity, direction), warehouse,
                                approved.index, productPrices(approved, quantity));
  // The approved records have already been added at this point, so false obliges the caller to
  // drop the whole unit. The count grows only after the ledger has accepted the line.
  if (failure != cards::PostingFailure::None) {
    v_.letters.add(cards::approvalLetter(failure));
    return false;
  }
  ++written_;
  return true;
}

// The caller has to put the returned number into the line before booking it, or the approved
// record would not name its lot.
std::optional<std::string> PositionPosting::receiveIntoLot(const DocumentPosition& line, double stock) {
  cards::Lot lot = lotFromLine(line, v_.warehouse, stock);
  // The contractor becomes the lot's supplier for PZ, ZW and PW, and for IN only with "+"; on
  // other receipts the supplier stays empty.
  const bool fromSupplier = v_.kind == DocumentKind::PZ || v_.kind == DocumentKind::ZW || v_.kind == DocumentKind::PW ||
                            (v_.kind == DocumentKind::IN && v_.sign() == '+');
  if (fromSupplier) lot.supplier = v_.header.contractor.substr(0, std::min(kSupplierWidth, v_.header.contractor.size()));
  const cards::LotReceiptResult received = run_.tables.ledger().receive(lot, v_.position.lot, line.date);
  if (received.failure != cards::PostingFailure::None) {
    v_.letters.add(cards::approvalLetter(received.failure));
    return std::nullopt;
  }
  run_.tables.changeRows().note(kApprovedEvent, "kmp", v_.position.key, v_.position.position, v_.index);
  return received.number;
}

bool PositionPosting::repriceOverLot(const DocumentPosition& taken, double quantity, double lotPrice) {
  DocumentPosition line = newIndexLine();
  // The lot taken may have cost something other than the position's old price, so its own price
  // replaces the one set by newIndexLine.
  line.salePrice = lotPrice;
  // The new lot inherits the invoice, expiry date and marks of the lot it is made from, so they
  // survive the change of index.
  line.invoice = taken.invoice;
  line.validUntil = taken.validUntil;
  line.serial = taken.serial;
  line.batch = taken.batch;
  line.location = taken.location;
  line.orderInfo = taken.orderInfo;
  line.lot.clear();
  const std::optional<std::string> lot = receiveIntoLot(line, quantity);
  if (!lot) return false;
  line.lot = *lot;
  return book(line, quantity, 1, v_.warehouse);
}

bool PositionPosting::issueOverLots() {
  // Lots are planned on the absolute quantity and the sign is put back for each one: -5 over lots
  // of 3 and 2 books -3 and -2.
  const double wanted = std::fabs(v_.position.quantity);
  std::optional<std::string> named;
  // Only route 'D' ties the issue to the position's own lot; otherwise no lot is named and the
  // plan chooses.
  if (v_.lotRoute == 'D') named = v_.position.lot;
  const cards::LotIssueResult plan = run_.tables.ledger().planIssue(v_.warehouse, v_.index, wanted, named);
  // The plan is checked before the first take, so a refused plan leaves the lots as they were.
  if (plan.failure != cards::PostingFailure::None) {
    v_.letters.add(cards::approvalLetter(plan.failure));
    return false;
  }
  const DocumentPosition original = approvedLine();
  const double sign = v_.position.quantity < 0 ? -1 : 1;
  // One sale price serves all the lines: the position's own if it is not zero (in a repricing even
  // zero counts), otherwise that of the first lot taken. With no price given and lots at 20 and
  // 22, both lines get 20.
  std::optional<double> salePrice;
  if (original.salePrice != 0 || v_.repricing()) salePrice = original.salePrice;
  for (const cards::TakenLot& take : plan.taken) {
    run_.tables.ledger().take(take);
    DocumentPosition line = original;
    line.price = take.lot.purchasePrice;
    if (!salePrice) salePrice = take.lot.salePrice;
    line.salePrice = *salePrice;
    fillFromLot(line, original, take.lot);
    const double quantity = sign * take.quantity;
    if (v_.repricing()) {
      // Each lot is finished before the next: 3 pieces taken give -3 on the old index, then a new
      // lot of 3 and +3 on the new index.
      if (!book(line, -quantity, 1, v_.warehouse) || !repriceOverLot(line, quantity, take.lot.purchasePrice))
        return false;
      continue;
    }
    if (!book(line, quantity, v_.direction, v_.warehouse)) return false;
    // Lines are only collected here and written after the loop, so a failure on a later lot adds
    // nothing to the receiving side.
    if (v_.twoSidedTransfer()) receivingLines_.push_back(receivingLine(line, quantity));
  }
  writeReceivingLines();
  return true;
}

void PositionPosting::writeReceivingLines() {
  if (receivingLines_.empty() || !run_.workingSet) return;
  ApprovalTables& t = run_.tables;
  // The collected lines share one key, so the first can stand for them all.
  const DocumentKey& key = receivingLines_.front().key;
  if (!t.hasHeader(DocumentSet::Working, key)) {
    DocumentHeader header = headerFor(v_.header, key);
    // This number leads from the receiving document back to the issuing one.
    header.otherSideNumber = v_.header.key.number;
    t.headers(DocumentSet::Working).append(header);
  }
  for (const DocumentPosition& line : receivingLines_) t.positions(DocumentSet::Working).append(line);
}

bool PositionPosting::post() {
  const double quantity = v_.position.quantity;
  const bool lots = run_.valuation() == cards::Valuation::Lots;
  if (v_.receipt) {
    DocumentPosition line = approvedLine();
    if (lots) {
      // The lot is made first because the approved line has to carry its number. Its stock is the
      // quantity with the direction applied.
      const std::optional<std::string> lot = receiveIntoLot(line, quantity * v_.direction);
      if (!lot) return false;
      line.lot = *lot;
    }
    return book(line, quantity, v_.direction, v_.warehouse);
  }
  if (lots) return issueOverLots();
  DocumentPosition line = approvedLine();
  // A repricing of 10 books -10 at the old price here and +10 at the new price below. If the
  // second booking fails, the first is already in the unit, and false makes the caller drop both.
  if (!book(line, v_.repricing() ? -quantity : quantity, v_.direction, v_.warehouse)) return false;
  if (v_.repricing()) {
    DocumentPosition newSide = newIndexLine();
    return book(newSide, quantity, 1, v_.warehouse);
  }
  if (v_.twoSidedTransfer()) {
    receivingLines_.push_back(receivingLine(line, quantity));
    writeReceivingLines();
  }
  return true;
}

}  // namespace gm::documents
