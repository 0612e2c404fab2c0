/*
 * Decides on each call, from a parameter and the user's rights, whether prices are hidden,
 * swapping hidden texts for blanks.
 */
#include "warehouse/cards/price_visibility.h"

#include "library/session/session_user.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {

bool pricesHidden() { return switchOn("MEMBEZCEN") && !session::UserSession::current().right(2); }

std::string unlessHidden(const std::string& text) { return pricesHidden() ? std::string(text.size(), ' ') : text; }

}  // namespace gm::cards
