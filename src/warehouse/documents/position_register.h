// The positions register of one document (DAJ_POZ, F2 in the header
// register, and DAJPOZ after a header was added): the positions of the
// header highlighted in the header register, over DOP, run by the register
// engine with the suffix "DP" in the positions frame, under the document's
// heading and above its totals. Also the next free position number
// (NAST_POZ), the totals (RAZEM_PO, WYS_RAZM) and the column sets (RESZ_POZ).
//
// The header register's page, scope, menu and selected work area are given
// back when the positions register ends. Needs the document register's
// tables and privates (REJESTR); one thread.
#pragma once

#include <cstdint>
#include <string>

#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// DAJ_POZ: false, with "Brak dokumentu " + kind, when no header is
// highlighted. `startAdding` starts with "Dopisz" chosen (a new header).
bool runPositionRegister(bool startAdding);

// Whether the positions register is the innermost one running.
bool inPositionRegister();

// PGDN_UP_O: the next (`forward`) or previous header in the register's
// scope becomes the document whose positions are shown; at either end
// "Koniec zbioru." or "Początek zbioru." and the document stays.
void stepDocument(bool forward);
// The header of the key becomes the document shown; false when the
// headers hold no such key.
bool showDocumentOf(const DocumentKey& key);
// After a change of the scope (kind, warehouse): the first header of the
// scope becomes the document shown, or none when the scope is empty.
void showFirstDocumentOfScope();

// ODTW_POZ, after a position of the document shown was approved: with its
// header gone the next header of the scope (or else the previous) is
// shown, and with none left the positions register ends (Esc queued);
// otherwise the approved position's gap closes on the record `nextPosition`
// and the totals are counted again.
void showAfterPositionApproval(std::uint32_t nextPosition);

// NAST_POZ: 1 + the highest position number of the header in the buffers
// in either set.
int nextPositionNumber();

// The totals of the document: IL_POZ positions, NSUMIL quantity, R_WART
// value, R_WART1 sale value.
struct DocumentTotals {
  int count = 0;
  double quantity = 0, value = 0, saleValue = 0;
};
// What one position adds to them.
DocumentTotals positionTotals(const DocumentPosition& position, bool workingRepricing);
// RAZEM_PO: the totals counted again from the table into the privates.
void recountTotals();
// The privates changed by a position leaving (`sign` -1) or joining (+1).
void adjustTotals(const DocumentPosition& position, int sign);
// WYS_RAZM: the totals on their row.
void showTotals();

// DAJ_POZ, DAJPOZ, NAST_POZ, RAZEM_PO, WYS_RAZM, RESZ_POZ.
void registerPositionRegister(xbase::FunctionTable& table);

}  // namespace gm::documents
