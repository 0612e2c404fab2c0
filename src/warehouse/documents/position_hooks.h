// The hooks of the positions register (suffix "DP"): the heading and column
// header NAGDP, the row painter DS_DP, the menu state STR_DP, the buffers
// US_DP, the form GT_DP (position_form.cpp), the save check SP_DP, the
// write RP_DP and the delete check KAS_DP.
//
// A position and the reservation it holds never part: the stock cards a
// save changes are locked in the check and written with the position (a
// refused or abandoned save, or a failed append, lets them go unchanged);
// a deletion releases the reservation first and is refused when a card
// cannot be locked. A refused save keeps the buffers (R_WELL false) and
// reopens the form on the field to correct (DP_START). Needs the positions
// register's privates (DAJ_POZ); one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// What a position hook does when an action of the positions register ends
// (called by ENDFUN_O): pending reservations let go, fresh buffers next.
void endPositionAction();

// NAGDP, DS_DP, STR_DP, US_DP, GT_DP, SP_DP, RP_DP, KAS_DP.
void registerPositionHooks(xbase::FunctionTable& table);

}  // namespace gm::documents
