// The texts gm prints on the terminal itself, before it takes the screen or
// instead of it: the usage of `gm --help` and the message of a start
// outside an installation. UTF-8, for the terminal.
#pragma once

#include <string>

namespace gm::app {

// Whether the arguments ask for the usage (--help or -h first).
bool asksForUsage(int argc, char** argv);

std::string usageText();

// The installation was looked for in `installDirectory` and not found.
std::string noInstallationText(const std::string& installDirectory);

}  // namespace gm::app
