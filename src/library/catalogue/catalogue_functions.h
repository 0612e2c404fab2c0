// Registration of every function of the catalogue directory in the
// function table: the catalogue and its open API, the open engine, the
// temporary indexes, the free-area mode, paths, text files and file
// resources. Called once at start-up.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

void registerCatalogueLibraryFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
