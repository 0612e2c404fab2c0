// Reading back what a filled form saved (form_fill.h): of the records the
// run added or changed (table_images.h), the one holding most of the
// values typed is the form's record (of two holding as many, the one whose
// fields they were typed into), and each value typed must be there, as a
// field of its kind holds it (a text as typed, a warehouse by its number,
// a date, a number of equal value). Where the run changed nothing, a
// record holding every value typed already is the form's. The form of a
// code added from it is read back the same way, from its own record.
#pragma once

#include <string>
#include <vector>

#include "table_images.h"

namespace gm::e2e {

// The faults, each on a line starting "FAULT": a form that ended with
// nothing saved, or values typed that its record does not hold. Empty when
// the run's report shows no form that ended after typing.
std::string savedFormFaults(const std::string& report, const TableImages& before, const TableImages& after);

}  // namespace gm::e2e
