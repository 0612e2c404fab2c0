// The rotation report of the delivery lots (the second of S_W_KMP): the
// rows of lot_rotation.h for the lots the form's limits let through, kept
// in the work table "FEROT.DBF" (quantities with the session's quantity
// decimals) that the report then prints, and erased when it ends. A
// second workstation holding the work table is told, and the report is
// not started.
//
// Needs the console for the form; one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/screen/form_field.h"
#include "warehouse/cards/lot_rotation.h"

namespace gm::table {
class Table;
}
namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// What the rotation adds to the lots reports' form.
struct RotationForm {
  xbase::Value deliveredAfter{xbase::Date()}, idleFrom{xbase::Date()}, idleTo{xbase::Date()};
  xbase::Value merge{false};
  RotationLimits limits(bool untouchedOnly) const;
};

// The form's fields for `form`, placed from `row` on.
std::vector<std::unique_ptr<screen::FormField>> rotationFields(RotationForm& form, int row);

// Fills the work table from the lots the filter of `lots` lets through and
// makes it the current work area; false when it cannot be had.
bool startRotationReport(table::Table& lots, const RotationLimits& limits, const std::string& description);

// Closes and erases the work table.
void endRotationReport();

// The layout hooks of the report suffix "KMPR".
void registerLotRotationReportFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
