// CALLPRINT: print blocks run into a temporary print file, which is shown
// in the print-file viewer when they printed something and erased after.
//
// The file is "$ps" + the seconds of the day (5 digits) + ".prn" in the
// current directory, another number while such a file exists. The blocks
// are called in order with the argument and their numeric results added up;
// a block that sets the private UCIECZKA to true stops the rest. The printer
// record in force before comes back however the run ends.
//
// The output path and console of the current context.
#pragma once

#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::output {

// The sum of the blocks' results; -1 (after "Nie można utworzyć
// tymczasowego;zbioru wydrukowego") when the file cannot be made. Without
// `toFile` the blocks print wherever output goes now.
double printThroughTemporaryFile(const xbase::ValueList& blocks, bool toFile, const xbase::Value& argument);

void registerTemporaryPrintFunctions(xbase::FunctionTable& table);

}  // namespace gm::output
