// HELPPCIW (F10 in the count register "IW" and the new prices' register
// "PC"): the list of the cards chosen for the stocktaking or repricing in
// hand (NRREM) under " WYKAZ KARTOTEK WYBRANYCH DO INWENTARYZACJI ", a
// card a row - warehouse, index and, for a stocktaking, its price, book
// and counted stock, for a repricing its old and new price, then the
// number; prices blank where they are hidden from the user. The register
// then stays on the card chosen (on Esc where it was).
//
// The same list serves F10 of the choice and the cancellation of cards,
// which hold no table between their rounds: the table of the operation's
// cards is opened for the time of the list.
//
// Acts on the register's current work area; needs the console; one thread.
#pragma once

#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::stocktaking {

void showChosenCards();
// The cards of table `tableNumber` (the count rows, or the repricing lines)
// chosen for the operation `number`, the table opened meanwhile.
void showChosenCardsOf(int tableNumber, bool repricing, const std::string& number);

// HELPPCIW.
void registerChosenCardsList(xbase::FunctionTable& table);

}  // namespace gm::stocktaking
