// The document groups of the JPK_MAG file: for each kind PZ, WZ, RW and MM
// (in that order) the documents of one warehouse of unit "M" dated within
// the period, then their positions, then the control count and sum; a kind
// without documents writes nothing.
//
// Documents and positions come by date, and within one date in the order
// of their table; with both sets the archive's come first. Transfers are
// taken from the issuing side only (sign "-" or blank): the receiving
// side's "MM+" is the same movement seen from the other warehouse. The
// order is made in memory from one pass over each table in the order of
// its file (one entry per document or position of the warehouse and
// period, and each document's value), so the export needs no index files
// of its own; products and customers are looked up once each.
//
// The tables of the chosen sets (76/77 and 81/82), the products (71) and
// the customers (33) are opened here unless they are open. The routines
// of one group, document or position serve the callers by name
// (jpk_routines.h). Called by the
// export (jpk_export.h); acts on the current context; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/date.h"

namespace gm::table {
class Table;
}

namespace gm::jpk {

class JpkSink;

enum class Scope { Current = 1, Archive = 2, Both = 3 };

struct GroupRequest {
  std::string warehouse;  // the code as the documents hold it
  xbase::Date from, to;
  Scope scope = Scope::Current;
  int quantityDecimals = 3;
  // Where a PZ or WZ that names no contractor at all, or a position whose
  // product the tables lack, is named (the element the file requires is
  // left out); none: left out only. A contractor that is no customer's
  // code is named by its text.
  std::vector<std::string>* missing = nullptr;
};

// False when a table could not be opened (nothing is written then).
bool appendGroups(JpkSink& file, const GroupRequest& request);
// ZAPJPKMG: the group of one kind ("PZ", "WZ", "RW" or "MM") alone; false
// for another kind too.
bool appendGroup(JpkSink& file, const GroupRequest& request, std::string_view kind);

// ZAPJPKN: the document element of the header record current in `headers`,
// its value summed from its positions in `positions` (sought by the
// document key in their first order, whose cursor moves); the value, or
// none past the end or without the product and customer tables.
std::optional<double> appendCurrentDocument(JpkSink& file, std::string_view kind, table::Table& headers,
                                            table::Table& positions);
// ZAPJPKP: the position element of the position record current in
// `positions`; false past the end or without the product table.
bool appendCurrentPosition(JpkSink& file, std::string_view kind, table::Table& positions, int quantityDecimals);

}  // namespace gm::jpk
