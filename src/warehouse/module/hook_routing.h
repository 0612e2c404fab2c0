// The module's global hooks of fixed names, which the register engine, the
// pick list, the report driver and the session start call, routed by the
// session mode WYBOR (its first letter, upper-cased, so that "Wraporty"
// counts as "W") to one of three families of the module:
//   "B", "K", "P"  cards and period processing      ending "_K"
//   "R", "O"       documents and document reports   ending "_O"
//   "A"            administration                   ending "_A"
// "W" (reports only) routes report hooks by the register suffix NT; "J"
// (JPK only) and unknown modes route nothing. The report start STARTWYDR
// routes by NT alone. What each family member does belongs to the part of
// the module that defines it; a member that does not exist when routed to
// is the "undefined function" error.
//
// Hooks that get values by reference (STARTEWID's register context,
// TABKLAW's three values) pass them on by reference. Reads the callers'
// variables WYBOR, NT, NZ, A_DO, A_ZB, T; TWYB := "R" cancels a report.
// Needs the current context; the menus of STARTWYDR need the console.
#pragma once

#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

enum class HookFamily { None, Cards, Documents, Administration };

// The family of a session mode text.
HookFamily familyOfMode(const std::string& mode);

// STARTEWID, STARTFUN, ENDFUN, FUNSPEC, PGDN_UP, SZUK_EW, LOCALSET,
// LOCALUNSET, TABKLAW, GMSTART, WYDSZUK, KONWYDR, ENDWYDR, STARTGR and
// STARTWYDR.
void registerHookRoutingFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
