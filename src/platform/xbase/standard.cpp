/*
 * Passes one function table to each group's registrar in turn; the utility registrar is not
 * declared in standard.h, hence the second include.
 */
#include "platform/xbase/standard.h"
#include "platform/xbase/utility.h"

namespace gm::xbase {

void registerStandardFunctions(FunctionTable& table) {
  registerStringFunctions(table);
  registerNumberFunctions(table);
  registerDateFunctions(table);
  registerConversionFunctions(table);
  registerArrayFunctions(table);
  registerTypeFunctions(table);
  registerUtilityFunctions(table);
}

}  // namespace gm::xbase
