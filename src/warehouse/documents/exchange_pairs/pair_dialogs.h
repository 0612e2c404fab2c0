// The screens of external document pairs: the menu "Dokumenty zewnętrzne"
// of the approved register (MENU_SF5, Shift+F5), the export of the current
// document (DOK_ZEWN), the import into the working register's kind
// (CZYT_DOK_Z) and the list of a directory's pairs with their preview
// (LISTA_ZEWN, letter "i" import or "e" export directory; the preview is
// PRZE_DZ, pair_preview.h). A pair's name is checked so that it never
// leads out of the directory typed.
//
// Needs the console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// MENU_SF5, DOK_ZEWN, CZYT_DOK_Z, LISTA_ZEWN, PRZE_DZ.
void registerExternalPairFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
