// The printed result of a VAT-status check (VERYNIP with print flag 1, the
// session value PRNNIP): the user form "wenip" of the installation
// directory, printed through the output path, sees the NIP as CPNIP, today
// as DDATA and the service's message as CWYNIK and CWYNIKCD - trimmed and,
// when longer than 70 characters, cut at the last blank at or before
// column 70 (the rest, after that blank, in CWYNIKCD).
//
// Called by the register checks (register_checks.cpp). One thread; the
// form engine tells a missing form itself.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace gm::customers {

// CWYNIK and CWYNIKCD of a message.
std::pair<std::string, std::string> splitCheckMessage(std::string_view message);

void printNipCheck(std::string_view nip, std::string_view message);

}  // namespace gm::customers
