#include "platform/xbase/functions.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {

void registerConversionFunctions(FunctionTable&) {}

}  // namespace gm::xbase
