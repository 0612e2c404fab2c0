// The report of an error that ends the program: the text written to the
// error log's memo and to "ERRORS.TXT" - the session information, the error
// and system lines, its arguments, the users, the call stack, the open
// tables, the environment, the screen and the program's settings - with
// every line ended by CR LF and secrets masked (secret_masking.h).
//
// Reads the current context; call it before anything changes the work areas
// (the tables listed are those open at the moment of the error). Not
// thread-safe.
#pragma once

#include <string>

#include "library/session/report_sections.h"

namespace gm::session {

std::string errorReport(const xbase::Error& error, const Moment& moment, const SecretMask& mask);

}  // namespace gm::session
