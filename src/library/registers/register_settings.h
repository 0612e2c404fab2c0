// The register services' addresses and secrets as the session sets them:
// WSURLWL, WSURLPP (the flat file's server), WSURLVAT, WSURLVIES, WSURLBIR,
// WSURLBIRT, WSURLCEIDG (the defaults of register_clients.h when a
// variable is missing or empty), PROG7Z the flat file's unpacking program,
// GUSLOG the REGON user key (the installation's key when missing; empty
// selects the test environment) and CEIDGTOKEN the CEIDG access token.
// Reads the current context's variables; one thread.
#pragma once

#include "library/registers/register_clients.h"

namespace gm::registers {

RegisterEndpoints sessionEndpoints();

}  // namespace gm::registers
