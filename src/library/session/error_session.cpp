/*
 * Gives each new ErrorSession a default ending that calls xbase::endProgram with an Error cause,
 * and fetches the current context's one.
 */
#include "library/session/error_session.h"

#include "platform/xbase/program_end.h"

namespace gm::session {

ErrorSession::ErrorSession(xbase::Context&)
    : terminate([](int status) { xbase::endProgram({status, xbase::ProgramEnd::Cause::Error}); }) {}

ErrorSession& errorSession() { return xbase::context().extension<ErrorSession>(); }

}  // namespace gm::session
