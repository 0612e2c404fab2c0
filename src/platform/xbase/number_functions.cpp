#include "platform/xbase/functions.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {

void registerNumberFunctions(FunctionTable&) {}

}  // namespace gm::xbase
