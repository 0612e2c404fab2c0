// The special-function lists of the document registers: GRUPDN in the
// header register and GRUPDP in the positions register. Each line names
// its hot key and is offered only where the set, the kind, the archive,
// the valuation and the user's rights allow it; the chosen line runs its
// function by name.
//
// Needs the register's tables and privates (REJESTR) and the console; one
// thread.
#pragma once

#include <string>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// A line of a list: its text and the function it runs ("" none yet).
struct GroupLine {
  std::string text;
  std::string function;
};

// The lines offered now, in the order shown.
std::vector<GroupLine> headerGroupLines();
std::vector<GroupLine> positionGroupLines();

// The print Ctrl+F9 gives for the document the register shows (the
// highlighted header, or the document of the positions) when the module
// prints short WZs and production sheets (MEMVIRODIZAD) and the user may
// print onto forms: "DRUK_WZ" for a WZ, "DRUK_PW" for a PW; else nullptr.
const char* shortPrintOfShownDocument();
// Whether the module prints them for this user at all.
bool shortPrintsOffered();

// GRUPDN, GRUPDP.
void registerGroupActions(xbase::FunctionTable& table);

}  // namespace gm::documents
