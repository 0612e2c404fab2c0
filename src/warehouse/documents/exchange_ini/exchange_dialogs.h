// The screens of the document exchange: ZBINIWE (a file of the import
// directory read into working documents, with the placement and price
// options) and ZBINIWY (chosen approved documents written to a new file).
// A file name the user types is a plain name inside the chosen directory.
// Console sessions only; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// ZBINIWE, ZBINIWY.
void registerExchangeDialogs(xbase::FunctionTable& table);

}  // namespace gm::documents
