// The stock by delivery with payment terms (the third of S_W_KMP): the
// rows of lot_payments.h for the lots the form's limits let through, kept
// in the work table "FEZAL.DBF" that the report then prints - each invoice
// with its document, term and delay, then its lots, their values blank
// where prices are hidden from the user - and erased when it ends. A
// second workstation holding the work table is told, and the report is not
// started.
//
// Needs the console for the form; one thread.
#pragma once

#include <memory>
#include <string>

#include "library/screen/form_field.h"

namespace gm::table {
class Table;
}
namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// The form's field of the days overdue (90 to start with), at `row`.
std::unique_ptr<screen::FormField> overdueDaysField(xbase::Value& days, int row);

// Fills the work table from the lots the filter of `lots` lets through and
// makes it the current work area; false when it cannot be had.
bool startPaymentReport(table::Table& lots, int days, const std::string& description);

// Closes and erases the work table.
void endPaymentReport();

// The layout hooks of the report suffix "KMPZ".
void registerLotPaymentReportFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
