// The document register (REJESTR): the headers of one set and kind - or of
// every kind ("**") - under the register's warehouse limit, in the frame of
// the header register with its side panel, run by the register engine with
// the suffix "DN". Also the warehouse choice that sets the limit (WYB_JEDN,
// DAJ_MAG) and the scope the limit gives.
//
// The register's tables are opened for it and closed when it ends (those
// open before stay open). Called by the kind menu of the module; needs the
// console and a logged-in session with the module's parameters; one thread.
#pragma once

#include <string>
#include <string_view>

#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// REJESTR: the set "D" (working) or "O" (approved) and the kind code or "**".
void runDocumentRegister(std::string_view set, std::string_view kind);

// WYB_JEDN: the warehouse box (one row lower when a register's hot key
// opened it); false on Esc (the old limit kept). The limit goes into
// T_WYR/T_MAGAZYN: "M" and the warehouse, or both empty (all).
bool chooseRegisterWarehouse(bool fromHotKey = false);

// WYB_RMM: the transfer mode of a new MM - " " two-sided, "-" or "+"
// one-sided - "*" for other kinds and on Esc.
std::string chooseTransferMode();

// The register's scope for the limit and kind shown now, into S_F and E_F
// of the running register (nothing outside one).
void applyRegisterScope();
// After the kind, the limit or the set changed: the header register shows
// its new scope from the top - or, with `keepPlace`, from the current
// header when that lies in the new scope -, the positions register the
// scope's first document.
void showChangedScope(bool keepPlace = false);
// The same scope's condition: expression text naming session values only.
std::string registerScopeCondition();
// Whether a header lies in that scope.
bool headerInScope(const DocumentKey& key);

// The frame title and status text of the set shown now; the title names
// the kind given, or the kind shown when none is.
std::string registerTitle(std::string_view kind = {});
std::string registerStatus();
// The header register's frame for the kind shown, with its title and status.
void drawRegisterFrame();

// REJESTR, WYB_JEDN, WYB_RMM, DAJ_MAG.
void registerDocumentRegisterFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
