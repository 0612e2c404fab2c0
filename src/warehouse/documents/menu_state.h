// The action menus of the document registers (STR_DN, STR_DP): which of the
// ten entries the user is offered, under which labels, by the set (working,
// approved, archive), the kinds shown and the user's rights.
//
// The labels are the register's AM_K (0 hides an entry). The same rules
// are asked again inside the actions (actionAllowed), so an entry reached
// some other way - a hot key, a special function - is refused as the menu
// would refuse it. Reads the session values; one thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace gm::documents {

// Labels by entry (0-based: entry 1 is [0]); none: the entry is off.
using MenuLabels = std::array<std::optional<std::string>, 10>;

MenuLabels headerMenuState(bool start);
MenuLabels positionMenuState(bool start);
// Writes the labels into AM_K (entries without a label hidden).
void applyMenuState(const MenuLabels& labels);

// Whether a register hook's action letter is the add action ("D"): the
// hooks that run on add and on update tell the two apart by it.
inline bool isAddLetter(std::string_view letter) { return letter == "D"; }

enum class DocumentAction { AddHeader, UpdateHeader, DeleteHeader, AddPosition, UpdatePosition, DeletePosition, Approve };
// Whether the user may run the action in the set shown now.
bool actionAllowed(DocumentAction action);
// The same, telling a user who may not that the action is refused.
bool actionAllowedOrRefused(DocumentAction action);

}  // namespace gm::documents
