// Small functions on the highlighted header of the register: the number of
// a delivery or invoice changed on an approved PZ or WZ (NRDOSTFA), the
// copies printed (ILDOKDRU), the JPK procedures (PROCJPK) and the export
// mark cleared (BEZAPSION).
//
// Each changes only the locked header and gives its lock back. Needs the
// register's tables (OPEN_ZB) and the console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// NRDOSTFA: true when a new number was written.
bool changeInvoiceNumber();
// BEZAPSION: true when the mark was cleared.
bool clearExportMark();

// NRDOSTFA, ILDOKDRU, PROCJPK, BEZAPSION.
void registerHeaderTools(xbase::FunctionTable& table);

}  // namespace gm::documents
