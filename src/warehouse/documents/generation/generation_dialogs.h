// GEN_DOK: the dialogs of a document generated from another, reached from
// the working set's register - the target's kind, sign and warehouse, the
// number drawn for it, its number and date with the two switches kept
// while the module runs ("z przeniesieniem ceny", "i nr dostawy"), the
// source's kind, warehouse and set, and the pick list of its documents -
// then the generation itself (generation_run.h) and its message. Every
// way out before the document is written gives the drawn number back.
//
// Needs the console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

void runGenerationDialogs();

// GEN_DOK, F_NNRD (number, kind, sign, warehouse) and the menu MENU_F5.
void registerGenerationFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
