// The names of the period closes in the function table: the processing
// menu PRZEMENI (item "4 Przetwarzanie" of the main menu), ZAMMC, ZAMROK
// and the pieces called by name (SPRDO, KAS_POZ_BN, SORTUJDO, NUMDM).
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::periods {

void registerPeriodCloseFunctions(xbase::FunctionTable& table);

}  // namespace gm::periods
