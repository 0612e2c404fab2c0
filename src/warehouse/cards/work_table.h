// A work table of one run of a card tool: made anew (or emptied) in the
// directory of class "05_BA2" in the given work area, opened exclusively,
// and closed and erased when the run ends. The caller's work area stays
// current. A second workstation running the same tool meanwhile finds the
// table held (valid() false).
//
// Acts on the current context's work areas; one thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "library/catalogue/table_descriptor.h"

namespace gm::table {
class Table;
}
namespace gm::output {
struct ReportRequest;
}

namespace gm::cards {

// Where a report goes: the output chooser when empty (tests print into a
// file through the report driver).
using ReportDevice = std::function<void(const output::ReportRequest&)>;

class WorkTable {
 public:
  WorkTable(int area, std::string alias, std::string file, std::vector<catalogue::FieldPattern> fields);
  ~WorkTable();
  WorkTable(const WorkTable&) = delete;
  WorkTable& operator=(const WorkTable&) = delete;

  bool valid() const { return valid_; }
  // valid(), or - when another workstation holds the table - false after
  // telling the user so.
  bool validOrTold() const;
  int area() const { return area_; }
  table::Table& table() const;
  // The rows from the first through `device`, with the table the current
  // work area; the caller's area and the table's record as before after.
  void print(const output::ReportRequest& report, const ReportDevice& device = {}) const;

 private:
  int area_;
  bool valid_ = false;
  std::string path_;
};

}  // namespace gm::cards
