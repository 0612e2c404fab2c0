// `gm --make-demo DIR [--products N] [--positions M] [--warehouses K]`:
// creates a demo installation in DIR (warehouse/demo), writes its users'
// passwords to the file kDemoPasswordFile in DIR, readable by its owner
// only, and prints them; with N products (and M approved document positions
// over K warehouses, default 1) the data set also holds demo data.
//
// Called by main() with the arguments after the program name; needs the
// current context with the program's functions registered.
#pragma once

#include <string>
#include <vector>

namespace gm::app {

inline constexpr const char* kDemoPasswordFile = "hasla-demo.txt";

// The exit status: 0 when made, 1 when it could not be made, 2 for wrong
// arguments.
int makeDemo(const std::vector<std::string>& arguments);

}  // namespace gm::app
