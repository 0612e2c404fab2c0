// The customer's checks against the public registers, by name for the
// customer register's keys and the card's NIP check: SPRVATNIP (VAT
// status), SPRVIESAPI (VIES), VERRACHBL (account on the white list by the
// service), VERRACHPP (by the day's flat file) with their check logs
// (SNIP, SBL) and change-register rows, and the register clients' own
// names GETFROMBL, VERYPP, GETPP (flat_file_download.h), VERYNIP,
// VERYVIESAPI, GETFROMBIR, GETFROMCEIDG and U_FROMJSON.
//
// Messages go through the context's dialog port; a failed transfer is
// shown with the client library's text. The services' addresses come from
// the session (library/registers/register_settings.h). One thread.
#pragma once

#include "platform/xbase/functions.h"

namespace gm::customers {

void registerRegisterCheckFunctions(xbase::FunctionTable& table);

}  // namespace gm::customers
