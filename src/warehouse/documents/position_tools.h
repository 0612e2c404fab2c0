// The functions on the highlighted position or document bound to hot keys
// of the document registers: the location of a receipt's stock card
// (LOKALAKTU, Shift+F6, level 4), the accounting mark of an approved
// position cleared (AKT_KSIEFK, Alt+F11, level 0) and the deliveries of an
// approved PZ still holding stock under lot valuation (F11_PZ, F11).
//
// Each re-checks its set and the user's level itself and changes only the
// one record it locks. Needs the register's tables; one thread.
#pragma once

#include <string>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// LOKALAKTU: true when a location was written.
bool changeCardLocation();
// AKT_KSIEFK: true when a mark was cleared.
bool clearAccountingMark();

// A position of a delivery still holding stock: its number, index and what
// is left of its lot.
struct UndeliveredLine {
  std::string position, index;
  double left = 0;
};
// The positions of the highlighted approved PZ whose lot still holds stock.
std::vector<UndeliveredLine> undeliveredPositions();

// LOKALAKTU, AKT_KSIEFK, F11_PZ.
void registerPositionTools(xbase::FunctionTable& table);

}  // namespace gm::documents
