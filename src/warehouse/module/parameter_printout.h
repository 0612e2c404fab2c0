// The printout of the system parameters: the lines built from the values
// being edited in the form (stored forms, not yet saved) and their report
// on the current printer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "warehouse/module/parameter_screen_values.h"

namespace gm::warehouse {

// ODPM: the name of a price level's kind letter ("" for another letter).
std::string priceKindName(const std::string& letter);

// PARADOTABL: the printout's lines (PL852); `currencyName` gives a
// currency's name or "" when it is not known.
std::vector<std::string> parameterPrintoutLines(const ParameterMap& values,
                                                const std::function<std::string(const std::string&)>& currencyName);

// PARSYSDRUK: the lines printed as the report "Wydruk parametrów systemu";
// true.
bool printParameters(const ParameterMap& values);

}  // namespace gm::warehouse
