// POKAZZMIA, the viewer of the change register: the rows of "REJZMIA.dbf"
// in one of five orders ("wg kartoteki", "wg użytkownika", "wg daty", "wg
// pola", "wg symbolu") in a browse of all columns, frozen, with the
// incremental search on the ordering column (the date order shows the
// date as YYYYMMDD under the date format "yyyy.mm.dd", the field order the
// field in upper case).
//
// The order is a temporary index in the installation directory under a
// name taken for this session alone, erased when the viewer ends; the
// table is closed and the caller's work area and the register's
// navigation keys are back. Without the table nothing happens. Needs the
// console and the current context.
#pragma once

#include "platform/console/console.h"

namespace gm::screen {

void showChangeRegister(console::Console& console);

}  // namespace gm::screen
