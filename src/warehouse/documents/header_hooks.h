// The hooks of the header register (suffix "DN"): the column header and
// panel labels NAGDN, the row painter DS_DN, the menu state STR_DN, the
// buffers US_DN, the form GT_DN (header_form.cpp), the save check SP_DN,
// the write RP_DN and the delete check KAS_DN; with the duplicate test
// SPR_DUPL the positions register shares.
//
// A header and its positions never part: a date change is written into
// every position or, when one of them is held by another user, the save is
// refused; a deletion locks every position and its reservations first and
// deletes nothing unless all are held. Needs the register's tables
// (OPEN_ZB) and its privates (REJESTR); one thread.
#pragma once

#include <string>

#include "warehouse/documents/document_records.h"
#include "warehouse/documents/numbering.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// SPR_DUPL for a header (`position` false) or a position of the buffers;
// the refusal when the key is taken.
std::optional<std::string> duplicateRefusal(bool position, bool updating);

// The counter of a header's key.
CounterKey counterOf(const DocumentKey& key);

// NAGDN, DS_DN, STR_DN, US_DN, GT_DN, SP_DN, RP_DN, KAS_DN, SPR_DUPL.
void registerHeaderHooks(xbase::FunctionTable& table);

}  // namespace gm::documents
