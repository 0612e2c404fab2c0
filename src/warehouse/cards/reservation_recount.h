// NAL_REZ, the check ("K") and repair ("N") of the stock cards'
// reservations against the documents that reserve them
// (document_reservations.h): the dialog of the sources and the warehouse,
// the findings shown as a list or written into the report file
// "KontrRez.prn" of the current directory (REZBLAW: appended or made anew
// on the user's word, never overwritten unasked).
//
// Needs the console for the dialog and the list; one thread.
#pragma once

#include <span>
#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

struct ReservationSources;

// The report's lines (CR LF each) as REZBLAW writes them: the heading, the
// count of cards found and the lines of the list.
std::string reservationReport(std::span<const std::string> lines, int found, const ReservationSources& sources,
                              bool repair);

// NAL_REZ(mode).
void registerReservationRecountFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
