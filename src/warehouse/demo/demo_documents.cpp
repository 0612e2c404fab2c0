/*
 * Reads the stocked cards once, then works through the table of kinds: a document is built in
 * memory, numbered, appended to the working set and approved, and where the entry asks for it a
 * second one is appended and stays there. The stock left per product is kept in memory and shared
 * by the documents, so an issue counts what earlier ones took, approved or not; receipts do not
 * add to it. The first step that fails ends the run with no result.
 */
#include "warehouse/demo/demo_documents.h"

#include <algorithm>
#include <cmath>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/session/session_user.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/demo/demo_rows.h"
#include "warehouse/documents/approval_run.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/numbering.h"

namespace gm::warehouse {

namespace {

using documents::DocumentHeader;
using documents::DocumentKey;
using documents::DocumentKind;
using documents::DocumentPosition;

// Three characters with leading blanks, because a card's warehouse is compared with this text
// exactly.
constexpr const char* kFirstWarehouse = "  1";
constexpr const char* kSecondWarehouse = "  2";
constexpr int kPositionsPerDocument = 2;
// The products the documents use: the cards with the most stock.
constexpr std::size_t kProductsUsed = 6;

// A kind with the sign a user gives it at entry, and whether a working
// document of it is left.
struct KindEntry {
  DocumentKind kind;
  // A blank stands for no sign; such a document is built from issued positions, as one with '-'
  // is.
  char sign;
  bool working;
};

// A full run gives 13 approved and 12 working documents. Six kinds take stock (WZ, RW, WD, RS, MM,
// PC), each with two documents of two one-unit positions, so the chosen products need 24 whole
// units between them.
constexpr KindEntry kEntries[] = {
    {DocumentKind::PZ, '+', true}, {DocumentKind::ZW, '+', true},  {DocumentKind::PW, '+', true},
    {DocumentKind::WZ, '-', true}, {DocumentKind::RW, '-', true},  {DocumentKind::WD, '-', true},
    {DocumentKind::RS, '-', true}, {DocumentKind::MM, ' ', true},  {DocumentKind::MW, '+', true},
    {DocumentKind::IN, '+', true}, {DocumentKind::PC, ' ', true},  {DocumentKind::NK, '+', true},
    {DocumentKind::IW, '+', false}};

// To two decimals, halves away from zero: 0.125 gives 0.13.
double rounded(double amount) { return std::round(amount * 100) / 100; }

// A stock card of the first warehouse: what the documents take from it.
struct Stocked {
  std::string index, unit;
  double price = 0;
  double left = 0;  // stock not yet given to an issue
};

// The first warehouse's cards with the most stock, the most first.
std::optional<std::vector<Stocked>> stockedCards() {
  catalogue::TableUse cards(cards::kStockCardsTable, "");
  if (!cards) return std::nullopt;
  catalogue::RecordMap<cards::StockCard> map(cards->layout(),
                                             {"MAGAZYN", "SWW", "STANAKT", "CENAAKT", "JEDNMIARY"});
  std::vector<Stocked> stocked;
  for (std::uint32_t recno = 1; recno <= cards->recordCount(); ++recno) {
    cards->goTo(recno);
    const cards::StockCard card = map.read(*cards);
    // A card below one unit cannot fill an issue position. Stock is cut to whole units, 7.6 to 7,
    // so that taking one at a time ends exactly at 0.
    if (card.warehouse == kFirstWarehouse && card.stock >= 1 && card.price > 0)
      stocked.push_back({card.index, card.unitOfMeasure, card.price, std::floor(card.stock)});
  }
  // Stable, so cards of equal stock keep their record order and the same table gives the same
  // products.
  std::stable_sort(stocked.begin(), stocked.end(), [](const Stocked& a, const Stocked& b) { return a.left > b.left; });
  if (stocked.size() > kProductsUsed) stocked.resize(kProductsUsed);
  return stocked;
}

// Holds the port and the customers by reference, so both must outlive it; the cards are its own,
// as issues count them down. The user is read on construction, so the session must be set by then.
class DocumentMaker {
 public:
  DocumentMaker(documents::ApprovalPort& port, xbase::Date today, int warehouses, std::vector<Stocked> stocked,
                const std::vector<std::string>& customers)
      : port_(port),
        today_(today),
        warehouses_(warehouses),
        stocked_(std::move(stocked)),
        customers_(customers),
        user_(session::UserSession::current().user.number) {}

  // A document of the kind in the working set; its key, or none.
  std::optional<DocumentKey> write(const KindEntry& entry) {
    // A transfer needs a second warehouse to receive it; with only one it becomes a plain issue
    // with '-'.
    const char sign = entry.kind == DocumentKind::MM && warehouses_ < 2 ? '-' : entry.sign;
    DocumentKey key{"M", kFirstWarehouse, std::string(documents::kindCode(entry.kind)), std::string(1, sign), "", "", ""};
    if (entry.kind == DocumentKind::MM && sign == ' ') {
      key.counterUnit = "M";
      key.counterWarehouse = kSecondWarehouse;
    }
    std::vector<DocumentPosition> positions;
    const bool receipt = sign == '+';
    // Positions come before the number, so a lack of stock ends the call with the counter
    // untouched.
    for (int item = 1; item <= kPositionsPerDocument; ++item) {
      const std::optional<DocumentPosition> position = receipt ? received() : issued(entry.kind);
      if (!position) return std::nullopt;
      positions.push_back(*position);
    }
    const documents::CounterKey counter{key.unit, key.warehouse, key.kind, documents::counterSign(entry.kind, sign)};
    const std::string number = documents::drawNumber(counter);
    if (number == documents::kNoNumber) return std::nullopt;
    documents::DrawnNumber drawn(counter, number);  // given back unless the document is written
    // Set before the header and positions copy the key, so that they all carry the number.
    key.number = number;
    DocumentHeader header;
    header.key = key;
    header.date = today_;
    // Customers are taken in turn: with three, the fourth document gets the first again. The empty
    // check also keeps the remainder from dividing by zero.
    header.contractor = customers_.empty() ? std::string() : customers_[written_++ % customers_.size()];
    if (entry.kind == DocumentKind::WZ) header.receiver = header.contractor;
    header.lastUser = user_;
    header.changed = today_;
    int item = 0;
    // Each position's value is rounded before it is added, so the total matches the sum of the
    // printed amounts; the rounding after the loop removes what binary fractions leave.
    for (DocumentPosition& position : positions) {
      position.key = key;
      position.position = documents::positionNumber(++item);
      position.date = today_;
      position.lastUser = user_;
      position.changed = today_;
      header.invoiceValue += rounded(position.quantity * position.price);
    }
    header.invoiceValue = rounded(header.invoiceValue);
    if (!append(documents::tablesOf(documents::DocumentSet::Working), header, positions)) return std::nullopt;
    // Only after both the header and the positions are written; an earlier return leaves the
    // number to be given back.
    drawn.keep();
    return key;
  }

  std::set<std::string> products() const {
    std::set<std::string> indexes;
    for (const Stocked& card : stocked_) indexes.insert(card.index);
    return indexes;
  }

  // The approved positions written; none when a position failed.
  std::optional<int> approve(const DocumentKey& key) {
    documents::ApprovalRequest request;
    request.mode = 'D';
    request.ask = false;
    request.document = key;
    const documents::ApprovalOutcome outcome = runApproval(port_, request);
    // A run that ends well but approved nothing counts as a failure too.
    if (!outcome.succeeded() || outcome.counts.approved == 0) return std::nullopt;
    return outcome.counts.written;
  }

 private:
  // A receipt of five units of a stocked product at its card price.
  std::optional<DocumentPosition> received() {
    if (stocked_.empty()) return std::nullopt;
    // Products are taken in turn across documents, so a document's two positions name different
    // products when at least two are stocked.
    const Stocked& card = stocked_[receipts_++ % stocked_.size()];
    return line(card, 5, card.price);
  }

  // One unit off the card with the most stock left; a repricing moves it
  // into the next stocked product at that product's price, in that
  // product's unit (as the entry of a repricing takes the new index's).
  std::optional<DocumentPosition> issued(DocumentKind kind) {
    // Checked for every issue, though it is the repricing that needs a second product to move
    // into.
    if (stocked_.size() < 2) return std::nullopt;
    // Among equals the first wins: 10 and 9 left give the first card twice (9 and 9, then 8 and
    // 9), then the second.
    const auto most = std::max_element(stocked_.begin(), stocked_.end(),
                                       [](const Stocked& a, const Stocked& b) { return a.left < b.left; });
    if (most->left < 1) return std::nullopt;
    // Counted down for working documents as well, which keeps their units from being taken by a
    // later one.
    most->left -= 1;
    DocumentPosition position = line(*most, 1, most->price);
    if (kind == DocumentKind::PC) {
      // The last card wraps to the first; with two or more cards the target is never the source
      // itself.
      const Stocked& into = most + 1 == stocked_.end() ? stocked_.front() : *(most + 1);
      position.extra = into.index;
      position.salePrice = into.price;
      position.entryUnit = into.unit;
    }
    return position;
  }

  // The sale price is the price plus 30 percent, 10.00 giving 13.00; a repricing overwrites it and
  // the entry unit afterwards.
  static DocumentPosition line(const Stocked& card, double quantity, double price) {
    DocumentPosition position;
    position.index = card.index;
    position.quantity = quantity;
    position.price = price;
    position.salePrice = rounded(price * 1.3);
    position.entryUnit = card.unit;
    position.unitFactor = 1;
    return position;
  }

  static bool append(documents::SetTables tables, const DocumentHeader& header,
                     const std::vector<DocumentPosition>& positions) {
    return appendRows(tables.headers, std::vector<DocumentHeader>{header}) && appendRows(tables.positions, positions);
  }

  documents::ApprovalPort& port_;
  xbase::Date today_;
  int warehouses_;
  std::vector<Stocked> stocked_;
  const std::vector<std::string>& customers_;
  std::string user_;
  std::size_t written_ = 0, receipts_ = 0;
};

}  // namespace

std::optional<DemoDocumentsWritten> writeDemoDocuments(documents::ApprovalPort& port, xbase::Date today,
                                                        int warehouses, const std::vector<std::string>& customers) {
  std::optional<std::vector<Stocked>> stocked = stockedCards();
  if (!stocked) return std::nullopt;
  DocumentMaker maker(port, today, warehouses, std::move(*stocked), customers);
  DemoDocumentsWritten written;
  for (const KindEntry& entry : kEntries) {
    const std::optional<DocumentKey> approved = maker.write(entry);
    // Approved before the entry's second document is written, so the working one is appended after
    // the approval run.
    const std::optional<int> positions = approved ? maker.approve(*approved) : std::nullopt;
    if (!positions) return std::nullopt;
    ++written.approved;
    written.approvedPositions += *positions;
    if (!entry.working) continue;
    if (!maker.write(entry)) return std::nullopt;
    ++written.working;
  }
  // The 26 receipt positions of a full run go round at most six products, so each one listed is
  // named by a document.
  written.products = maker.products();
  return written;
}

}  // namespace gm::warehouse
