// MENU_F5: the menu "Dokumenty zewnętrzne" of the working set's header
// register (F5): the generation of a document from another (GEN_DOK), the
// import of an external document, the list of the import directory and,
// with the service module on and MM documents shown, the transfer out of
// the service warehouse. Items the user's level does not allow are hidden
// (the administrator sees all); the register's page is shown again after.
//
// Needs the console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

void externalDocumentsMenu();

// MENU_F5.
void registerExternalDocumentsMenu(xbase::FunctionTable& table);

}  // namespace gm::documents
