// The fields of each document report's work table ("ROB" + code): the
// fields the report's row type names (report_rows.h, detail_rows.h), with
// widths from the session (DL_S, DL_MG, DL_O, DL_FAK, DL_JM) and decimals
// from A_ROU (values) and A_ROU1 (quantities).
//
// Used by the report run when it opens the work table. Reads the current
// context's session values; one thread.
#pragma once

#include <string_view>
#include <vector>

#include "library/catalogue/table_descriptor.h"

namespace gm::reports {

std::vector<catalogue::FieldPattern> workFieldsOf(std::string_view report);

}  // namespace gm::reports
