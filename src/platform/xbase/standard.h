// Registration of the runtime's standard functions (strings, numbers, dates,
// conversions, arrays and types), each group in its own source file.
#pragma once

namespace gm::xbase {

class FunctionTable;

void registerStandardFunctions(FunctionTable& table);

void registerStringFunctions(FunctionTable& table);
void registerNumberFunctions(FunctionTable& table);
void registerDateFunctions(FunctionTable& table);
void registerConversionFunctions(FunctionTable& table);
void registerArrayFunctions(FunctionTable& table);
void registerTypeFunctions(FunctionTable& table);

}  // namespace gm::xbase
