// The two places an error's report is kept: the error log table
// ("ERRORLOG.DBF", catalogue number 13, in the installation directory) and
// the text file "ERRORS.TXT" in the current directory.
//
// Called by the error handler (error_handler.h) with a report already
// masked. Uses the current context's work areas and catalogue; not
// thread-safe.
#pragma once

#include <string>

#include "library/session/report_sections.h"
#include "platform/xbase/error.h"

namespace gm::session {

inline constexpr int kErrorLogTable = 13;
inline constexpr const char* kErrorTextFile = "ERRORS.TXT";

// Appends the error's record to the log (creating the table when missing,
// whole or not at all; a damaged one is set aside first and made anew) and
// closes it again; false when the table could not be opened or written.
bool writeErrorLog(const xbase::Error& error, const std::string& report, const Moment& moment,
                   const SecretMask& mask);

// Appends the report and the "sent to" line to ERRORS.TXT (created when
// missing); false when it cannot be written.
bool appendErrorText(const std::string& report);

}  // namespace gm::session
