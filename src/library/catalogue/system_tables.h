// The descriptors of the system tables (help, users, data sets, currencies,
// forms, error log, lock registry ...), which the catalogue answers before
// any section is asked, and SSS(), the six-character number text their
// index keys use.
//
// Pure data built on each call; default expressions read the current area's
// fields when a rebuild evaluates them.
#pragma once

#include <optional>
#include <string>

#include "library/catalogue/table_descriptor.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

inline constexpr const char* kInstallDirectoryVariable = "DIRINST";
inline constexpr const char* kInstallDirectory = "\\QD\\INSTAL\\";

// The installation directory (DIRINST, else the default) as a host path.
std::string installDirectory();

// The descriptor of a system table number, or none.
std::optional<TableDescriptor> systemTable(int number);

// SSS(n): the shortest text of n behind six blanks, cut to its last six.
std::string sss(double number);

// SSS (reachable from index keys).
void registerSystemTableFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
