#include "platform/xbase/functions.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {

void registerStringFunctions(FunctionTable&) {}

}  // namespace gm::xbase
