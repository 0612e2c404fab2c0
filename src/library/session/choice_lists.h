// Choice lists of the data-set tables and the users table (a user's GROUPS
// and SETS, a set's SYSTEMS): numbers separated by blanks, or the all-marker.
//
// Pure functions; safe from any thread.
#pragma once

#include <string_view>

namespace gm::session {

// Whether n is in the list: " " + n + " " occurs in " " + trimmed list + " ",
// or the trimmed list begins with the all-marker (codes 1, 148, 2).
bool inChoiceList(std::string_view list, long n);

}  // namespace gm::session
