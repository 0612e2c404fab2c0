// AKT_ROPIW: the operation kind and its two accounts of the highlighted
// position of a working stocktaking (IW) document rewritten from a small
// form (Shift+F7 in the positions register, level 1). The position is
// locked (through the lock loop's question) before it is written; a
// position held by another workstation is left as it was. Needs the register's tables and a console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// AKT_ROPIW.
void registerOperationKindUpdate(xbase::FunctionTable& table);

}  // namespace gm::documents
