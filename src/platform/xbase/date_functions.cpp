#include "platform/xbase/functions.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {

void registerDateFunctions(FunctionTable&) {}

}  // namespace gm::xbase
