// SPEC_KR: the register of the reservations for other purposes (KMR) under
// a stock card (source "M": that card's reservations), a product card
// ("P": every reservation of the index) or a customer ("L": the customer's
// reservations), on rows 17 to 22 below the frame "  SPECYFIKACJA
// REZERWACJI INNYCH   " with the card's reserved sums; F2 switches among
// three views. A write or a deletion goes through reservations.h, so the
// limit is checked and the cards' REZIN changed under the cards' locks as
// one unit; a refused write leaves the record as it was. SPEC_KR_0 is the
// card register's F7 (outside the opening balance); EWIREZ the register of
// every customer's reservations, in customer order, of the customer
// register group (F7 "Ewidencja rezerwacji"), which leaves deleted
// reservations out and shows each customer in front of the line. A line
// and its titles hold the columns that fit whole. Closed, the register
// gives back the caller's menu row and lower screen, and a calling card
// shows the quantity reserved now.
//
// Needs the console; acts on the current context; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// SPEC_KR, SPEC_KR_0, EWIREZ and the hooks of the register suffix "KMR".
void registerReservationRegisterFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
