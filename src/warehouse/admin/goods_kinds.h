// The kinds of goods (RTOW, catalogue 247): their register (RODZTOW),
// the kinds of every product card added to it (KODYT, rights level 0),
// the check of a kind field with the offer to add a missing kind
// (SPRRODZT) and the list of kinds (PODPRODZT). Needs the console; one
// thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// KODYT's work without the questions: the kinds added.
int addKindsOfProducts();

// RODZTOW: the register (the code-table menu).
void runGoodsKinds();

// RODZTOW, KODYT, SPRRODZT, PODPRODZT and the hooks of suffix RTOW.
void registerGoodsKindFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
