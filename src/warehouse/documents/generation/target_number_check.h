// F_NNRD: whether the number typed for a generated document is free. The
// key must hold a number, must not be in the working set (for a two-sided
// or issuing transfer, when MEMDMM is blank, under the other issue sign
// too) nor in the approved set (under "-" for a two-sided transfer and a
// repricing of sign " ", else under its own sign).
//
//
// KONTR_NRDOK: whether a document key is free in both sets - no header of
// either begins with the key up to its number, whatever its other side.
//
// Opens the header tables unless open (the caller's areas are given back).
// One thread.
#pragma once

#include <optional>
#include <string>

#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The refusal text (PL852), or none when the number may be used.
std::optional<std::string> targetNumberRefusal(const DocumentKey& key, bool otherIssueSign);

// KONTR_NRDOK: false, after "Jest już taki nr dokumentu", when the key up to
// its number is taken in either set.
bool documentKeyFree(const DocumentKey& key);

// KONTR_NRDOK(key text) by name.
void registerDocumentKeyCheck(xbase::FunctionTable& table);

}  // namespace gm::documents
