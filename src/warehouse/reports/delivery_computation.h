// The computations of the reports over deliveries: the deliveries still in
// stock (80) - from the receipt positions that pass the report's
// conditions, every lot of the receipt that still holds stock, with the
// stock card's figures - and the deliveries issued by WZ (B1, B2): every
// WZ position that passes the conditions with the delivery of its lot.
//
// The conditions (warehouses, the user's access list, dates) apply as to
// every report. Pure functions of the walk and the lookups; the session's
// thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/reports/detail_rows.h"
#include "warehouse/reports/document_walk.h"
#include "warehouse/reports/report_computation.h"

namespace gm::reports {

// A lot of a receipt position still holding stock.
struct ReceiptLot {
  double left = 0, purchasePrice = 0;
};
using ReceiptLotLookup = std::function<std::vector<ReceiptLot>(const documents::DocumentPosition& position)>;

// The stock card's current stock, minimum and maximum.
struct CardFacts {
  double stock = 0, minimum = 0, maximum = 0;
};
using CardLookup = std::function<const CardFacts*(std::string_view warehouse, std::string_view index)>;

// 80 over receipts of `deliveryKind` ("PZ" or "PW"): PZ rows in document
// key and position order, PW rows in the order contractor, warehouse,
// number. The value is left x lot price at `priceDecimals`.
std::vector<UndeliveredRow> undeliveredLots(const DocumentWalk& walk, const std::string& deliveryKind,
                                            const ReceiptLotLookup& lots, const CardLookup& cards,
                                            const ProductLookup& products, int priceDecimals);

// The deliveries by warehouse, index and lot number: the receipt positions
// of one kind from one or more walks; when several positions carry the
// same lot, the first one read stays (the approved set is read before the
// archive).
class DeliveryIndex {
 public:
  struct Delivery {
    std::string number, invoice, supplier;  // the receipt's number, invoice number and contractor
    double quantity = 0, price = 0;
  };

  explicit DeliveryIndex(std::string kind) : kind_(std::move(kind)) {}
  void add(const DocumentWalk& receipts);
  const Delivery* find(std::string_view warehouse, std::string_view index, std::string_view lot) const;

 private:
  std::string kind_;
  std::map<std::string, Delivery, std::less<>> byLot_;
};

// Whether the receipt invoice is settled.
using PaidLookup = std::function<bool(std::string_view invoice)>;

// B1 (ordered by supplier) and B2 (by WZ number): values at `valueDecimals`.
std::vector<IssuedDeliveryRow> issuedDeliveries(const DocumentWalk& issues, const DeliveryIndex& deliveries,
                                                const PaidLookup& paid, bool bySupplier, int valueDecimals);

}  // namespace gm::reports
