// The texts the error handler builds from an error description: the
// operating-system error texts (ERRDOSDESC), the one-line description
// (ERRDESC), the operating-system part (ERRDOS), the kind and origin
// (ERRTYPE) and the short codes of the error log record.
//
// Pure functions returning PL852 text; safe from any thread.
#pragma once

#include <string>

#include "platform/xbase/error.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

// ERRDOSDESC: the text of an operating-system (DOS) error code; empty for 0,
// "; Zarezerwowane." for reserved codes, "Nierozpoznany błąd." for unknown.
std::string dosErrorText(int code);

// ERRDESC: description, then " " + file name and " " + operation when present.
std::string errorDescription(const xbase::Error& error);

// ERRDOS: ";" + the operating-system text + " (DOS " + code + ")".
std::string errorDosPart(const xbase::Error& error);

// ERRTYPE: the severity word, " ", subsystem + "/" + subcode; "???" stands
// for a missing subsystem or a subcode of 0 (no subcode).
std::string errorKind(const xbase::Error& error);

// The ERROR field of the log: subsystem/subcode (generic code), then the
// operating-system code with its text when it is not 0.
std::string errorLogCode(const xbase::Error& error);

// The LOCATION field of the log: routine padded to 11 + "(" + line + ")".
std::string errorLocation(const xbase::Error& error);

// The severity as the report names it ("Warning" ... "Condition").
std::string severityName(xbase::Severity severity);

// ERRDESC, ERRDOS, ERRTYPE (each given an error object) and ERRDOSDESC.
void registerErrorTextFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
