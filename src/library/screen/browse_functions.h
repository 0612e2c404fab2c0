// The list windows in the function table: ARVOBROWSE, ARVOABROWSE,
// MYLISTCHOOSE (over the current work area in its order, which is put back
// afterwards), UST_WSP and BROW_DLUGOSC; and the general search dialog
// SZUKAJ_OG (search_dialog.h) and the change register's viewer POKAZZMIA
// (change_viewer.h).
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

void registerBrowseFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
