// The session's run-time error handler, installed by ERRORSYS before the
// entry routine runs (or by installErrorHandler() from C++).
//
// Answers, by the error's generic code: division by zero yields 0; an open
// refused for a table held elsewhere (operating-system code 32) and an
// append-lock failure fail quietly with the network error flag set, when the
// error may be defaulted; a printer fault that may be retried asks to
// retry, to print into a file or to leave the module (with no dialog port to
// ask, it is handled as the errors below: retrying unasked would never end).
//
// Every other error signs the user out, is written to the error log with
// its full report (secrets masked), is shown (an error of the table layer
// in the program's words and with the file's name, table_error_words.h)
// with the option of writing "ERRORS.TXT", releases the process's lock-registry rows and ends the
// program through ErrorSession::terminate with kErrorExitStatus (leaving the
// module after a printer fault ends it the same way, without a report).
// When terminate returns (tests) the error is thrown on as RuntimeError.
//
// Errors raised while the handler works on one, or while the program is
// ending (xbase/program_end.h), are thrown, never handled again. Acts on
// the current context; not thread-safe.
#pragma once

#include "platform/xbase/context.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

xbase::ErrorAnswer handleError(xbase::Error& error);

// Makes handleError the current context's error handler.
void installErrorHandler();

// "Wyjście z modułu" after a printer fault: every table committed and
// closed, then the program ends through ErrorSession::terminate with
// kErrorExitStatus.
void leaveModuleAfterPrinterFault();

// ERRORSYS.
void registerErrorHandlerFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
