// Posting one checked working position (DODOP): the approved header and
// position records with their posting month (DODOPIS), the stock card and
// the product card (KMKSIE, KCKSIE through the card ledger), and under lot
// valuation the lot a receipt makes (DOPKMP) or the lots an issue takes,
// oldest first or from the named lot (ROZKMP), one approved position per
// lot. A repricing moves the quantity from its old index (an approved "+"
// position with the quantity negated at the old price) to its new one (at
// the new price). A transfer written on both sides leaves its receiving
// side - header and lines - in the working set of the receiving warehouse.
//
// Everything goes into the position's unit of work (nothing is written
// until it commits); a step that fails collects its letter and the unit is
// dropped. One thread.
#pragma once

#include <string>
#include <vector>

#include "warehouse/cards/card_ledger.h"
#include "warehouse/cards/card_posting_rules.h"
#include "warehouse/documents/approval_context.h"
#include "warehouse/documents/position_values.h"

namespace gm::documents {

// The card side of one posting step of a position: `line` posted with
// `sign`, the signed `quantity` and the `direction` of its stock change.
cards::CardPosting cardPostingOf(const PositionValues& v, const DocumentPosition& line, char sign, double quantity,
                                 int direction);

// The lot a position line receives into (DOPKMP, DOPKMPO): its card, its
// stock, the line's prices, document and delivery attributes.
cards::Lot lotFromLine(const DocumentPosition& line, std::string_view warehouse, double stock);

class PositionPosting {
 public:
  // `receivingNumber`: the number of a two-sided transfer's receiving side.
  PositionPosting(ApprovalContext& run, PositionValues& v, std::string receivingNumber);

  // False with the letter collected.
  bool post();
  // Approved positions written (ILU).
  int written() const { return written_; }

 private:
  bool book(DocumentPosition& approved, double quantity, int direction, std::string_view warehouse);
  void writeApproved(const DocumentPosition& approved);
  std::optional<std::string> receiveIntoLot(const DocumentPosition& line, double stock);
  bool issueOverLots();
  bool repriceOverLot(const DocumentPosition& taken, double quantity, double lotPrice);
  void writeReceivingLines();
  cards::ProductPriceUpdate productPrices(const DocumentPosition& approved, double quantity) const;
  DocumentPosition approvedLine() const;
  DocumentPosition newIndexLine() const;
  DocumentPosition receivingLine(const DocumentPosition& issued, double quantity) const;
  std::string newIndex() const;

  ApprovalContext& run_;
  PositionValues& v_;
  std::string receivingNumber_;
  char approvedSign_;
  std::vector<DocumentPosition> receivingLines_;
  int written_ = 0;
};

}  // namespace gm::documents
