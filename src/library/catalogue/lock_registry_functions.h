// Registration of the locking functions in the function table: the
// waiting-loop locks (LOCKREC, LOCKFILE, ADDREC), record reuse (CZYSCREK,
// REMOVEREC, ADDRECALL) and the lock registry (OPENLOCKS, CLOSELOCKS,
// SETONLOCK, GETLOCKMESSAGE, CLEARLOCKMESSAGE, INITLOCKSDBF, BSETLOCKS,
// BUNSETLOCKS). Called once at start-up.
#pragma once

#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

// FLAGLOCKS: whether the LOGLOCKS parameter asks for the registry - a text
// containing "T", "t" or ";".
bool registryWanted(std::string_view logLocks);

// INITLOCKSDBF: the public FLAGLOCKS set from the LOGLOCKS parameter given;
// returns it.
bool setLockFlag(std::string_view logLocks);

void registerLockingFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
