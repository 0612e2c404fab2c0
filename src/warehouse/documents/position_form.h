// GT_DP: the position form of the positions register, below the totals
// (rows 14 to 22), with the validators of position_checks.h: the refusals
// before the form (too many positions, a closed month, a date before the
// last stocktaking), the fields in their order, each skipped when listed in
// MEMSZBLP + kind, the values line, and "Czy poprawnie?". After a refused
// save the form opens on the field to correct (DP_START).
//
// Reads on the current console; one thread.
#pragma once

namespace gm::documents {

void runPositionForm(bool adding);

}  // namespace gm::documents
