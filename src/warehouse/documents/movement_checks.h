// The save checks of the two kinds whose positions move stock on two sides
// or by a sign of their own: SP_DMM for a transfer (MM: the issuing card of
// the warehouse and the receiving card of the counter-warehouse) and SP_DIN
// for an inventory difference (IN: in with "+", out with "-").
//
// Each reads the position and header buffers and the stock cards, shows its
// refusal or question through the dialog port and sends the form back to
// the price or the quantity; true lets the save go on. One thread.
#pragma once

namespace gm::documents {

// SP_DMM for an MM, SP_DIN for an IN; true for the other kinds.
bool checkMovementSides();

}  // namespace gm::documents
