// The independent reader of the tests: Debian's libdbd-xbase-perl (perl
// modules XBase and XBase::Index), which reads DBF, DBT and NTX files. Tests
// that use it skip themselves when it is not installed.
#pragma once

#include <string>
#include <vector>

namespace gm::testing {

// Whether perl with XBase and XBase::Index can be run.
bool perlXBaseAvailable();

// Runs the perl script text with the arguments; returns what it printed
// (standard output and error together).
std::string runPerl(const std::string& script, const std::vector<std::string>& arguments);

}  // namespace gm::testing
