// HELPPCIW (F10 in the count register "IW" and the new prices' register
// "PC"): the list of the cards chosen for the stocktaking or repricing in
// hand (NRREM) under " WYKAZ KARTOTEK WYBRANYCH DO INWENTARYZACJI ", a
// card a row - warehouse, index and, for a stocktaking, its price, book
// and counted stock, for a repricing its old and new price, then the
// number. The register then stays on the card chosen (on Esc where it
// was).
//
// Acts on the register's current work area; needs the console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::stocktaking {

void showChosenCards();

// HELPPCIW.
void registerChosenCardsList(xbase::FunctionTable& table);

}  // namespace gm::stocktaking
