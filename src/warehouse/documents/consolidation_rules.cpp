#include "warehouse/documents/consolidation_rules.h"

#include <algorithm>
#include <tuple>

#include "platform/codepage/pl852.h"
#include "platform/xbase/rounding.h"

namespace gm::documents {
namespace {

// Everything of a position that a merge would have to give up: all but its
// number, quantity, weight, the change stamp, the error letter and the
// approval fields (blank in the working set).
auto kept(const DocumentPosition& p) {
  return std::tie(p.key, p.date, p.index, p.price, p.salePrice, p.extra, p.currencyPrice, p.entryUnit, p.unitFactor,
                  p.barcode, p.operationKind, p.counterAccount, p.classFourAccount, p.productClassFourAccount,
                  p.materialAccount, p.composite, p.technicalCode, p.lot, p.reserving, p.validUntil, p.serial,
                  p.batch, p.location, p.orderInfo, p.discountPercent, p.discountAmount, p.remark, p.invoice);
}

}  // namespace

bool mergeable(const DocumentPosition& a, const DocumentPosition& b) { return kept(a) == kept(b); }

ConsolidationPlan planConsolidation(std::vector<StoredPosition> positions, int quantityDecimals) {
  std::stable_sort(positions.begin(), positions.end(), [](const StoredPosition& a, const StoredPosition& b) {
    return codepage::compare(a.position.index, b.position.index) < 0;
  });
  ConsolidationPlan plan;
  std::vector<const DocumentPosition*> heads;  // the first position of each kept run
  for (const StoredPosition& stored : positions) {
    const DocumentPosition& p = stored.position;
    std::size_t run = plan.kept.size();
    // A run is any earlier kept position of the same index that agrees in
    // all the rest (positions of one index need not be next to each other
    // after the sort when other fields differ between them).
    for (std::size_t i = plan.kept.size(); i-- > 0;) {
      if (heads[i]->index != p.index) break;
      if (mergeable(*heads[i], p)) {
        run = i;
        break;
      }
    }
    if (run == plan.kept.size()) {
      plan.kept.push_back({stored.recno, static_cast<int>(plan.kept.size()) + 1, p.quantity, p.weight});
      heads.push_back(&p);
      continue;
    }
    ConsolidatedPosition& into = plan.kept[run];
    into.quantity = xbase::xround(into.quantity + p.quantity, quantityDecimals);
    into.weight += p.weight;
    plan.removed.push_back(stored.recno);
  }
  return plan;
}

}  // namespace gm::documents
