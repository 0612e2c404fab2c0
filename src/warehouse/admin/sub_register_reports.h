// The printed lists of the per-customer registers (customer_sub_register.h):
// the shown customer's records under the standard page header titled with
// the register's report title and the symbol, one line per record in the
// register's report columns (each as wide as the larger of its heading and
// its values; under it a second line when the register has one), and the
// screen preview of the first lines.
//
// "Wydrukuj" of a register offers the devices of the output chooser; the
// print runs over the customer's records only (the account log after its
// " Zakres dat " dialog, filtered by that range, with the range as the
// subtitle and the note on the result letters), the preview shows the same
// records; a caller's print or preview block takes the place of either.
// The print goes out under the register's default print name.
//
// Layout hooks by name, suffix the register's: WGLO, WNAG, WLIN, ENAG,
// ELIN. The session's thread, while the register runs.
#pragma once

#include <string>

#include "platform/xbase/functions.h"

namespace gm::admin {

struct SubRegister;
struct SubRegisterStart;

// CZYM_DRUK and CZYM_PRZEG of the register's run.
void declareSubRegisterPrint(const SubRegister& r, const SubRegisterStart& start);

// The layout hooks of the register's suffix.
void registerSubRegisterReport(xbase::FunctionTable& table, const SubRegister& r);

// The report's line of the current record, and of the headings.
std::string reportLine(const SubRegister& r);
std::string reportHeadings(const SubRegister& r);

}  // namespace gm::admin
