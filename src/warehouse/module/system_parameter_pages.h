// The pages of the system-parameter form, in their order, and the
// parameters they show with the conversion of each (the form derives its
// screen values from them and stores them back when it saves).
#pragma once

#include <vector>

#include "warehouse/module/parameter_page.h"

namespace gm::warehouse {

// A page routine: draws its texts and builds its fields; `copies` are the
// stored values the page shows beside its fields.
using PageRoutine = void (*)(ParameterPage& page, const ParameterMap& copies);

const std::vector<PageRoutine>& systemParameterPages();

std::vector<ShownParameter> systemParameterFields();

// The rules between fields, on the stored values: one unit of measure
// makes the first the default; ordering by location drops the location
// column.
void applyPageRules(ParameterMap& copies);

}  // namespace gm::warehouse
