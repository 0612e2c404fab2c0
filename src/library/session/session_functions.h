// Registration of every function of library/session in the function table,
// called once by the program's start-up.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

void registerSessionFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
