// The system-parameter form "PARAMETRY SYSTEMU": the module's parameters
// read afresh from their files, shown page after page in the main window,
// changed only by users with access level 0 and saved, each family into
// its own file, when "Zapis parametrów" is chosen. Afterwards the session
// takes its parameters from the files again, saved or not.
//
// Needs the current console and the module's parameter families.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

// UST_PSYSGL: the form; true when the parameters were saved.
bool runSystemParameterForm();

// UST_PSYS: the form, then the session's parameters from the files.
void editSystemParameters();

// UST_PSYS, UST_PSYSGL, F_ZAOK, GMSTART_A, ODPM, CNADOK, WYBSZBLN, WYBSZBLP.
void registerSystemParameterFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
