// The choices of the document reports that last for the whole session
// (not reset per report): the price kind of 13, 51 and 52, the ordering of
// 72, 73, 75 and 80, the delivery kind of 80, the new page per warehouse
// of 12, the with-discount choice of the sales reports, and the report
// warehouses last confirmed, which Ctrl+F1 carries into the next form.
//
// A context extension: ReportChoices::current(). One thread.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/xbase/context.h"
#include "warehouse/reports/report_computation.h"

namespace gm::reports {

struct ReportChoices {
  explicit ReportChoices(xbase::Context&) {}
  static ReportChoices& current() { return xbase::context().extension<ReportChoices>(); }

  PriceKind priceKind = PriceKind::Purchase;
  int ordering = 1;
  std::string deliveryKind = "PZ";
  bool newPagePerWarehouse = true;
  bool withDiscount = true;
  // F_MAG_O, F_MAG_D and F_MAG_P as the last filter form confirmed them.
  std::map<std::string, std::string, std::less<>> warehouses;
};

}  // namespace gm::reports
