// S_W_KMP: the reports of the delivery lots, the print action of the lots
// register (suffix "KMP"). After the choice of report a form asks for the
// warehouse, index, delivery-date, validity and supplier ranges, the
// document kind and a text the order information contains; Esc cancels.
// The filled limits filter the lots - typed values are held in session
// variables the filter names, never written into its text; delivery dates
// are compared as dates decoded from the lot numbers - and are described
// for the printout's header.
//
// The delivery list lists the lots by warehouse and index, each
// with its value, with the sums of every index ("Razem "), of every
// warehouse ("Razem magazyn ") and of all ("Ogółem:"); prices and values
// are left out for a user they are hidden from. The rotation is
// lot_rotation_report.h, the stock by payment terms lot_payment_report.h.
// The filter is lifted and their work tables erased when the report ends
// (KONWKMP).
//
// Needs the console for the choice and the form; one thread.
#pragma once

#include <span>

#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// The delivery list over the open lots table: its filter of the
// limits (in the order of lotReportLimits()) and its sums cleared, ready
// for the report driver with the suffix "KMP".
void startLotList(std::span<const xbase::Value> limits);

// S_W_KMP, KONWKMP, KMPDATA (a lot number's delivery date, for the filter)
// and the layout hooks of the report suffix "KMP".
void registerLotsReportFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
