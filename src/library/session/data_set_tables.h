// Reading the data-set tables of the installation - departments (SETGROUP,
// alias GROUP), set headers (SETHEADS, HEAD), set items (SETITEMS, ITEM),
// classes (SETCLASS, CLASS) and department codes (SETDEPTS, DEPTS) - into
// the lists the choice offers and into a data-set record.
//
// Needs tables 20 to 23 open in their catalogue areas (the choice opens
// them); table 24 is opened and closed here. Reads the current context's
// work areas; not thread-safe.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "library/session/data_set.h"

namespace gm::session {

// Which departments and sets a user may choose.
struct AccessFilter {
  std::string groups;     // the user's GROUPS
  std::string sets;       // the user's SETS
  int moduleNumber = 0;   // 0: every set; else the set's SYSTEMS must hold it

  bool admitsDepartment(double department) const;
  bool admitsSet(double set, std::string_view systems) const;
};

struct ChoiceEntry {
  double number = 0;
  std::string label;  // trimmed symbol (departments) or name (sets)
};

// Departments passing the filter with at least one set passing it, in the
// order of symbol and name.
std::vector<ChoiceEntry> choosableDepartments(const AccessFilter& filter);
// The department's sets passing the filter, in the order of symbol and name.
std::vector<ChoiceEntry> choosableSets(double department, const AccessFilter& filter);

struct DataSetReading {
  DataSetRecord record;
  std::array<DepartmentCode, 2> codes;  // of the classes "03_BA1", "03_BA2"
};

// The record of the department and set; none when either is missing, the
// set belongs to another department, or (with a filter) either does not
// pass it.
std::optional<DataSetReading> readDataSet(double department, double set, const AccessFilter* filter);

}  // namespace gm::session
