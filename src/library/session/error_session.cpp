#include "library/session/error_session.h"

#include <cstdlib>

namespace gm::session {

ErrorSession::ErrorSession(xbase::Context&) : terminate([](int status) { std::exit(status); }) {}

ErrorSession& errorSession() { return xbase::context().extension<ErrorSession>(); }

}  // namespace gm::session
