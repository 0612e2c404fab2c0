// Where the output path hands a report's output while a spreadsheet, XML or
// CSV export runs (the exports themselves are their own unit): a line
// formatted into columns arrives as its cells, any other output as a value
// (header texts, rule lines), which the export may turn into an empty row.
// Page breaks and print positions do not exist during an export.
//
// The export object is owned by whoever runs the export and is attached to
// the output path for that time. The session's thread.
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/value.h"

namespace gm::output {

class ExportSink {
 public:
  // How cells of a column line reach the export: trimmed (CSV) or padded
  // to their columns (the spreadsheet forms).
  enum class CellForm { Trimmed, Padded };

  virtual ~ExportSink() = default;
  virtual CellForm cellForm() const = 0;
  virtual void writeCells(const std::vector<std::string>& cells) = 0;
  virtual void writeValue(const xbase::Value& value) = 0;
};

}  // namespace gm::output
