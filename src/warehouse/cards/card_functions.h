// The stock-card rules offered by name: USTALNRKOL (card key, receipt
// date) - the number of a new lot of the card (unit + warehouse + index)
// for the date, or the empty text after a message when the day's 999
// numbers are used or the lots table cannot be opened.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

void registerCardFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
