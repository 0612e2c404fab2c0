// The open work areas of a context as a record - table file, alias, shared
// or read-only use, index files and controlling order, current record - and
// their reopening from it in another context, so that a register window's
// thread starts on the tables, records and orders of the thread that
// started it.
//
// Used by the register windows (library/screen/register_windows.cpp): the
// record is taken in the starting thread and read only by the new one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/table/work_areas.h"

namespace gm::table {

struct SavedArea {
  int area = 0;
  std::string path;
  std::string alias;
  bool readOnly = false;
  std::vector<std::string> orders;
  int order = 0;
  std::uint32_t recno = 0;
};

struct SavedAreas {
  std::vector<SavedArea> areas;  // by area number
  int selected = 0;
};

SavedAreas saveAreas(const WorkAreas& areas);

// Opens the recorded tables in their areas, in order, each on its record
// and order, stopping at the first that cannot be opened; then selects the
// recorded area. Returns how many were opened.
std::size_t reopenAreas(WorkAreas& areas, const SavedAreas& saved);

}  // namespace gm::table
