// The class-4 account of a position's product (F_KCKONTO4, the field
// "Konto rodz." of the position form under MEMMAWENT): an empty field takes
// the product's account, or one asked for when the product has none; an
// account that differs from the product's is kept. Either way the user may
// have it written on the product card too ("dopisać także do KP ").
//
// Reads R_SWW and R_KCKONTO4; writes the product only under its lock. Needs
// the console for the questions; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// F_KCKONTO4: always accepts.
bool checkClassFourAccount();

// F_KCKONTO4.
void registerClassFourAccount(xbase::FunctionTable& table);

}  // namespace gm::documents
