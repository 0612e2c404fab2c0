// Table maintenance of the administration menu: the list of table groups
// (OPR_ZBR) whose tables are re-indexed (mode 'I') or rebuilt by copying,
// which drops the deleted records (mode 'U'), each table opened
// exclusively through the catalogue and closed again (INDE). A table in use
// elsewhere is reported by the open engine and passed over.
//
// The list has eighteen entries whose places never change; an entry the
// module's switches leave out is hidden, and the selection characters of
// the optional entries are taken in turn from "456789ABCDEFGH".
//
// Needs the console; one thread.
#pragma once

#include <string>
#include <vector>

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

struct TableGroup {
  std::string text;  // PL852; empty for a hidden entry
  std::vector<int> tables;  // catalogue numbers
};

// The eighteen entries as the session's switches (MEMKM, MKCKMCENA, MEMKS,
// MEMJO, MEMARCH, MEMKL, MEMOP) give them.
std::vector<TableGroup> tableGroups();

// The file names of the tables a maintenance pass rebuilt and of those it
// passed over (not opened exclusively).
struct MaintenanceOutcome {
  std::vector<std::string> done;
  std::vector<std::string> skipped;
};

// INDE: the tables of the entry (1-based) re-indexed or rebuilt.
MaintenanceOutcome maintainTableGroup(char mode, int entry);

// OPR_ZBR: the list under " INDEKSOWANIE ZBIORÓW " or " UPORZĄDKOWANIE
// ZBIORÓW " until Esc or "0 Powrót"; each chosen entry names its files and
// asks before it runs, and tells after it how many were rebuilt and which
// were passed over; the screen comes back at the end.
void chooseTableGroups(console::Console& console, char mode);

// OPR_ZBR, INDE.
void registerTableMaintenanceFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
