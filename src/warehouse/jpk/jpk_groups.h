// The document groups of the JPK_MAG file: for each kind PZ, WZ, RW and MM
// (in that order) the documents of one warehouse of unit "M" dated within
// the period, then their positions, then the control count and sum; a kind
// without documents writes nothing.
//
// Documents and positions come by date, and within one date in the order
// of their table; with both sets the archive's come first. Transfers are
// taken from the issuing side only (sign "-" or blank): the receiving
// side's "MM+" is the same movement seen from the other warehouse. The
// order is made in memory from the tables' own indexes (one entry per
// document or position of the warehouse and period), so the export needs
// no index files of its own.
//
// The tables of the chosen sets (76/77 and 81/82), the products (71) and
// the customers (33) are opened here unless they are open. Called by the
// export (jpk_export.h); acts on the current context; one thread.
#pragma once

#include <string>

#include "platform/xbase/date.h"

namespace gm::jpk {

class JpkFile;

enum class Scope { Current = 1, Archive = 2, Both = 3 };

struct GroupRequest {
  std::string warehouse;  // the code as the documents hold it
  xbase::Date from, to;
  Scope scope = Scope::Current;
  int quantityDecimals = 3;
};

// False when a table could not be opened (nothing is written then).
bool appendGroups(JpkFile& file, const GroupRequest& request);

}  // namespace gm::jpk
