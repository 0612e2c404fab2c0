#include "platform/xbase/standard.h"

namespace gm::xbase {

void registerStandardFunctions(FunctionTable& table) {
  registerStringFunctions(table);
  registerNumberFunctions(table);
  registerDateFunctions(table);
  registerConversionFunctions(table);
  registerArrayFunctions(table);
  registerTypeFunctions(table);
}

}  // namespace gm::xbase
