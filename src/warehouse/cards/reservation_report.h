// STAWKMR: the report of the reservations for other purposes, the print
// action of their register (suffix "KMR"). A form asks for the warehouse
// and index ranges, the reservation date, the latest term and the
// customer (defaults from the register's source); Esc cancels the report.
// The filled limits filter the reservations - the typed values are held in
// session variables the filter names, never written into its text - and
// are described for the printout's header. On the screen the total
// quantity is summed first; on paper the end prints "Razem" and the total.
// The filter is lifted when the report ends.
//
// Needs the console for the form; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// STAWKMR and the layout hooks of the report suffix "KMR".
void registerReservationReportFunctions(xbase::FunctionTable& table);

// The ends of the report: the total line after a complete printout, and
// the filter lifted after any output.
void printReservationTotal();
void liftReservationFilter();

}  // namespace gm::cards
