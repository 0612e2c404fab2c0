// The postings of one counted card in a stocktaking close, into the unit
// of work under way: the approved IW positions (and the header of a
// document the card opens), the stock card and product card through the
// card ledger, and under lot valuation the lots.
//
//   Counted per card: the difference against the book stock at selection
//   is posted - a surplus at the row's surplus price (into a new lot of
//   supplier "INWENTARYZACJA"), a shortage from the card's lots oldest
//   first at their prices; what the lots do not hold, and a shortage
//   without lot valuation, at the card price.
//   Counted per lot: each lot row's difference is applied to its lot (a
//   surplus of a row without a lot makes a lot of supplier "IW"), at the
//   row's price. A difference, never the counted quantity, is applied, so
//   movements since the selection stay on the lot as on the card.
//
// Used by stocktaking_close.cpp only; one thread.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "warehouse/documents/approval_tables.h"
#include "warehouse/periods/stocktaking/close_rules.h"
#include "warehouse/periods/stocktaking/product_facts.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

// What the close sets once for all its cards.
struct CloseSettings {
  documents::ApprovalSettings approval;
  xbase::Date date;
  std::string postedMonth;  // DATAKS of every position
  std::array<std::string, 2> counterAccounts, classFourAccounts;  // surplus, shortage
};

// The documents of the warehouse in hand, surplus first.
struct WarehouseSeries {
  std::string warehouse;
  std::array<DocumentSeries, 2> series;
};

class CountPosting {
 public:
  // `draw` gives a new document number for a sign, or an empty text.
  CountPosting(documents::ApprovalTables& tables, const CloseSettings& settings, WarehouseSeries& documents,
               std::function<std::string(char sign)> draw);

  // Posts the card's difference; false when it cannot be posted whole
  // (the unit is then dropped).
  bool postCard(const CountRow& row, const cards::StockCard& card, const ProductFacts& product);
  bool postLotRow(const CountRow& row, const LotCountRow& lotRow, const ProductFacts& product);

  // Documents opened by this card: "IW" + sign, warehouse and number.
  const std::vector<std::string>& opened() const { return opened_; }
  int positions() const { return positions_; }

 private:
  struct Line {
    double quantity = 0, price = 0;
    std::string lot;
  };
  bool surplus(const CountRow& row, const ProductFacts& product, double quantity, double price, cards::Lot lot,
               const std::string& namedLot);
  bool shortage(const CountRow& row, const ProductFacts& product, double quantity, double restPrice,
                const std::optional<std::string>& namedLot);
  bool write(const CountRow& row, const ProductFacts& product, char sign, const Line& line);

  documents::ApprovalTables& tables_;
  const CloseSettings& settings_;
  WarehouseSeries& documents_;
  std::function<std::string(char)> draw_;
  std::vector<std::string> opened_;
  int positions_ = 0;
};

}  // namespace gm::stocktaking
