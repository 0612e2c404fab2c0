// The operation kinds of document entry (table OP, order 2: kind + sign +
// code), only when MEMOP is "T": the list of the document's kind and sign
// (TAB_RODZOP) filling the position's (or the header's) operation kind and
// accounts, and the field checks F_RODZOP (position: an unknown code may be
// added by a user of level 1, with the default mark checked by F_WSK),
// F_RODZOPN (header) and F_WSK (no second default entry of one kind and
// sign). Typed codes are sought as values.
//
// Needs the console for the list and the add dialog; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// TAB_RODZOP: the header's fields when `header`.
void operationKindList(bool header);

// TAB_R_OP_W: the entries of the report's kind and sign (F_RODZD, F_PRZ;
// all without a kind); the chosen code.
std::optional<std::string> reportOperationList();

// F_WSK: false when another entry of the kind and sign is the default.
bool defaultMarkFree(std::string_view kindAndSign, bool tell);

// TAB_RODZOP, F_RODZOP ([show accounts]), F_RODZOPN, F_WSK (kind + sign, show).
void registerOperationKindFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
