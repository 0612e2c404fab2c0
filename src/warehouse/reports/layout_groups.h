// The group state of a printed report between its line hooks: the
// warehouse and index (or party) of the group being printed, its sums and
// whether its heading was printed on the current page. Reset by the
// report's set-up hook (WGLO); the closing block prints the last groups.
//
// A context extension: LayoutGroups::current(). One thread.
#pragma once

#include <string>

#include "platform/xbase/context.h"
#include "warehouse/reports/report_rows.h"

namespace gm::reports {

struct LayoutGroups {
  explicit LayoutGroups(xbase::Context&) {}
  static LayoutGroups& current() { return xbase::context().extension<LayoutGroups>(); }
  void reset() { *this = LayoutGroups(); }

  bool started = false;
  std::string warehouse, index;
  Amounts warehouseSums, indexSums;
  double sales = 0, cost = 0, invoiceValue = 0;  // the warehouse group of 71

 private:
  LayoutGroups() = default;
};

}  // namespace gm::reports
