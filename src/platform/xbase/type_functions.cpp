#include "platform/xbase/functions.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {

void registerTypeFunctions(FunctionTable&) {}

}  // namespace gm::xbase
