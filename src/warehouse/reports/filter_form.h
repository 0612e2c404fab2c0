// The filter form of the document reports (WYDR_FL1): a framed form from
// row 4, columns 8 to 65, with the fields the chosen report shows, bound
// to the report's filter values (F_* and the others of the data model).
// Leaving an "od" field with an empty "do" copies it there; a "do" below
// its "od" is refused; reversed dates give "Zły zakres dat: data końcowa
// mniejsza od początkowej"; a start date more than MEMOMC x 30 days back
// warns that the turnover is in the archive (MEMARCH "T") or was deleted,
// and is accepted.
//
// Every field of the form, each for the reports that show it: among them
// the masks on the index and the order number (values compared with "?"
// standing for any character, never expression text), the boxes of B1 and
// B2 in place of the kind, the with-discount box and the ordering of the
// sales reports, the drop-downs of the unit of measure (22, 23), the report
// currency (while the currency table opens; with the new-page box of 12)
// and the price kind (13, 51, 52). The session-wide choices (discount,
// ordering, price kind, new page) are kept in ReportChoices. The box grows
// with the fields shown. Tab and Alt+F1 open the field's lookup, Ctrl+F1 on
// a warehouse carries the last confirmed one (filter_lookups.h); the
// lookups work in the warehouse R_MAGAZYN that leaving
// the warehouse "do" sets (the "od" one, else the "do" one); R_MAGAZYN is
// as it was when the form ends. Needs the current console. One thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::console {
class Console;
}

namespace gm::reports {

// False on Esc; on true the values are in the session.
bool readFilterForm(console::Console& console, const std::string& report, bool approvedSet);

// The sign a kind gives the form: "+" for PZ, ZW, PW, "-" for WZ, RW, WD,
// else a blank.
std::string signOfKind(std::string_view code);

// FDATKOL's archive warning for a start date, or empty.
std::string archiveWarning(int daysBack, int keptMonths, bool archived);

}  // namespace gm::reports
