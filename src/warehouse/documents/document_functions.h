// The document functions offered by name: the kind symbols (KONWER_DK,
// WROC_DK, NAZWA_DOK, LIST_DK - which also sets LISTDOK), the register's
// tables (OPEN_ZB, OPENWZOR) and numbering (UST_KLNR, NOWY_NR, NAST_NUM,
// SPR_NUM, ZWR_NR, ZMIEN_NR, F_NRDOK1).
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

void registerDocumentFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
