// The approval runs started from the approval menu of the document menu
// ("1 wg Magazynu", "2 wg Listy"): the whole-warehouse run
// KSIEG_ZB (interactive, or with the warehouse given as run mode M does)
// with its warehouse check F_MAGX, and the list run KSIE_LI
// (list_approval.h). Both refuse while the opening balance is not closed.
//
// Interactive runs need the console; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// "Nie zakończono Bilansu Otwarcia" when the warehouse month is still the
// opening balance's ("00"); none otherwise.
std::optional<std::string> openingBalanceRefusal();

// F_MAGX: the typed warehouse right-aligned to the code width; none (after
// "Nie ma takiego magazynu") when the user's warehouses hold no such one.
std::optional<std::string> checkedApprovalWarehouse(std::string_view typed);

// KSIEG_ZB: true when the run started and no position failed.
bool approveWarehouse(bool interactive, std::string_view warehouse);

// KSIEG_ZB, F_MAGX, KSIE_LI.
void registerApprovalMenuFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
