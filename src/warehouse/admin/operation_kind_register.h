// The register of operation kinds (OPERACJE_GO; table OP, catalogue 108,
// "RODZOP.DBF"): each pairs a document kind and stock direction with an
// operation code and the accounts a posting to the accounting module
// uses, one line a record in the order kind + direction + code, on the
// code-table register engine with suffix "OPA". The form refuses a kind,
// direction and code another record has (DPOP) and a second default of a
// kind and direction (F_WSKA); accounts are chosen from the accounting
// chart on Tab (KONTOZFK). Reading the table for documents is
// documents/operation_kinds.h.
//
// The rules of the direction are pure; the rest needs the console and a
// data set. One thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// Whether the direction of the kind is typed: "IN", "NK" and "MM" only.
bool directionTyped(std::string_view kind);
// Whether the typed direction suits the kind: "+" or "-" for "IN" and
// "NK", also a blank for the others.
bool directionAllowed(std::string_view kind, std::string_view direction);
// The direction written for the kind: "+" for receipts (PZ, ZW, PW, MW),
// "-" for issues (WZ, RW, WD, RS), the entered one otherwise.
std::string storedDirection(std::string_view kind, std::string_view entered);

// OPERACJE_GO: the register (the code-table menu).
void runOperationKindRegister();

// OPERACJE_GO, DPOP, F_WSKA, KONTOZFK and the hooks of suffix OPA.
void registerOperationKindFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
