// Ctrl+F1 in the document registers' forms (CTR_F1): the value of the
// previous entry put back into the field being edited. A saved header
// leaves its date, number and, on a transfer, its contractor; a saved
// position its number, prices and counter account; a generation its date,
// number, and its source's kind and warehouse; the index lookup the names
// of the product it chose (CTRLNAZWA, CTRLNAZWA1), for the name lines of a
// new product's quick card. The memories are the register's privates
// (document_register.cpp); outside a register nothing is remembered and
// Ctrl+F1 does nothing.
//
// Called by the header and position hooks when they write, and by the
// module's lookup-key hook TABKLAW for Ctrl+F1. One thread.
#pragma once

#include <string>

#include "library/screen/form_field.h"
#include "platform/xbase/date.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The header buffers just written, for the next header.
void rememberHeaderEntry();
// The position buffers just written, for the next position.
void rememberPositionEntry();
// What a generation wrote, for the next one: its date and number
// (CTR_DATA, CTR_NUMR) and its source's kind symbol and warehouse
// (CTR_RDOK, CTR_MAG).
void rememberGeneration(xbase::Date date, const std::string& number, const std::string& sourceSymbol,
                        const std::string& sourceWarehouse);
// Ctrl+F1 in a dialog's field gives it the memory's value (a field of the
// generation, which reads its own values rather than the buffers).
void carryOnCtrlF1(screen::FormField& field, std::string memory);

// CTR_F1(procedure, line, variable).
void registerCarryOver(xbase::FunctionTable& table);

}  // namespace gm::documents
