// Ctrl+F1 in the document registers' forms (CTR_F1): the value of the
// previous entry put back into the field being edited. A saved header
// leaves its date, number and, on a transfer, its contractor; a saved
// position its number, prices and counter account. The memories are the
// register's privates CTR_* (document_register.cpp); outside a register
// nothing is remembered and Ctrl+F1 does nothing.
//
// Called by the header and position hooks when they write, and by the
// module's lookup-key hook TABKLAW for Ctrl+F1. One thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The header buffers just written, for the next header.
void rememberHeaderEntry();
// The position buffers just written, for the next position.
void rememberPositionEntry();

// CTR_F1(procedure, line, variable).
void registerCarryOver(xbase::FunctionTable& table);

}  // namespace gm::documents
