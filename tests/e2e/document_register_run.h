// Runs of the program in a document register, for the end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include "entry_session.h"

namespace gm::e2e {

// A run of the user (ADMIN unless named) in a document register: from the main menu "3 Obsługa
// Dokumentów", the set's line ("1" working, "3" approved), the kind's line
// and the warehouse; then the hot key, a snapshot and the keys; four Esc
// and Enter leave the register and the menus and end the work. The
// snapshots taken.
std::vector<std::string> inDocumentRegister(const Installation& installation, const char* set, const char* kindLine,
                                            const char* warehouse, int hotKey, const std::vector<int>& keys,
                                            const std::string& user = "ADMIN");

}  // namespace gm::e2e
