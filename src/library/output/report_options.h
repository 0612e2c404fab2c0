// The report options the output needs: the description of the filter a
// report was asked for (JAKIFILTR), which the standard page header prints
// on page 1 below the titles and the output chooser clears when it ends;
// the separator the CSV export proposes (SETCSVSEPARATOR).
//
// A context extension; the session's thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/context.h"

namespace gm::output {

struct ReportOptions {
  explicit ReportOptions(xbase::Context&) {}
  static ReportOptions& current();

  // The filter description's lines; none when no filter was described.
  std::optional<std::vector<std::string>> filterDescription;
  // The separator proposed when a report is exported to a CSV file.
  char csvSeparator = ',';
};

}  // namespace gm::output
