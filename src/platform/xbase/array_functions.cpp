#include "platform/xbase/functions.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {

void registerArrayFunctions(FunctionTable&) {}

}  // namespace gm::xbase
