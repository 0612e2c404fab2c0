// WPISNRS: a receipt position of n whole units split into n positions of
// one unit each, under the same position number, each with its own serial
// number. The serials are typed one under another in a box, then reviewed
// in a list (Enter edits one in place, End confirms, Esc abandons).
//
// The copies and the reduced original are written as one unit of work with
// the position locked, so a failure (or a crash) never leaves the document
// with more units than it had. The serials are kept in memory; no work
// file is made.
//
// Acts on the working set's tables; the dialogs need the console. One
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// How many units the position splits into (its whole quantity above 1 on a
// receipt sign "+"), none when it cannot be split.
std::optional<int> splittableUnits(const DocumentPosition& position);

// The copy of the position for one further unit with its serial: the key,
// date, position number, index, prices, entry unit and factor, material
// account, operation kind and accounts, quantity 1.
DocumentPosition unitCopy(const DocumentPosition& position, const std::string& serial);

struct SplitOutcome {
  bool split = false;
  std::string message;  // PL852; empty when split
};

// Splits the working position of the record number by the serials (one per
// unit, the first kept by the position itself).
SplitOutcome splitBySerials(const DocumentKey& document, std::uint32_t recno, const std::vector<std::string>& serials);

// WPISNRS on the positions register's current position.
void registerSerialSplit(xbase::FunctionTable& table);

}  // namespace gm::documents
