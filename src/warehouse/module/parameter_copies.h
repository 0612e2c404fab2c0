// Copies of the module's stored parameters for the system-parameter form:
// every parameter of the three families (MEM*, MKC*, MKL*) from its file
// in the current data set, or its default when the file lacks it; and the
// save that writes each family's copies into its own file, leaving the
// session's variables as they were.
//
// Needs the module's parameter families registered; the current context.
#pragma once

#include <string>
#include <vector>

#include "warehouse/module/parameter_screen_values.h"

namespace gm::warehouse {

// The copies read afresh from the three files (each only when it exists).
ParameterMap readParameterCopies();

// The copies written by family, with the settings the form keeps to itself
// (MEMSTUJ "N", MEMPICMAG from the warehouse code width, MKCZMCEN as
// MEMZMCEN, MEMFPZC never "Z"); false when a write was given up.
bool saveParameterCopies(ParameterMap copies);

// The directories of the three families' files (for the parameter store's
// lock, held over a re-read and its save).
std::vector<std::string> parameterCopyDirectories();

// The three families read again into the session's parameters (each only
// when its file exists) and the amount pictures prefixed again.
void reloadSessionParameters();

}  // namespace gm::warehouse
