// The printer chosen for a report (its printer record as typed text), kept
// as the default value of the settings-store key "HKCU\Software\RUVIZIZ\" +
// report identity, followed by the data-set number when the parameter
// PRNRAP is per data set, the key name cut to its last 255 characters. Only
// when that write fails does the choice go to "WPRNRAP.INI" of the
// installation directory (section "ZESTAWIENIE-DRUKARKA", key = identity).
//
// Reading and clearing try the key with the data-set number, then the key
// without it (a choice stored before numbers were added), then the INI file.
// The data set and the directory come from the session's parameter store
// (parameter_store.h); messages go through the context's dialog port.
#pragma once

#include <string_view>

#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

// WRITEPRNTORAP: stores the printer record; true when stored somewhere.
bool writeReportPrinter(std::string_view report, const xbase::Value& printer);
// READPRNTORAP: the stored record into `printer`; false (printer unchanged)
// when none is stored or the stored text is damaged.
bool readReportPrinter(std::string_view report, xbase::Value& printer);
// CLEARPRNTORAP: removes the first stored choice found; true when one was.
bool clearReportPrinter(std::string_view report);

// WRITEPRNTORAP, READPRNTORAP (record by reference) and CLEARPRNTORAP.
void registerReportPrinterFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
