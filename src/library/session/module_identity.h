// The identity of the running module: short and long name, frame title,
// status text, version and build stamp, set by every start routine and read
// by titles, the error report and the module information box; and the fixed
// version and build stamp of the shared library.
//
// Kept per session as a context extension; the GCFG* functions registered
// here read it and, given a value of the same type, set it first.
#pragma once

#include <string>

#include "platform/xbase/context.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

inline constexpr const char* kLibraryVersion = "850.016";
inline constexpr const char* kLibraryBuildStamp = "24.12.10 08:07";

struct ModuleIdentity {
  explicit ModuleIdentity(xbase::Context&) {}
  std::string shortName;    // GCFGNS
  std::string longName;     // GCFGNSS
  std::string frameTitle;   // GCFGNSSS
  std::string statusText;   // GCFGNSSSS
  std::string version;      // GCFGINTERNAL
  std::string buildStamp;   // GCFGDATETIME
};

// The current session's identity.
ModuleIdentity& moduleIdentity();

// The text of the module information box: three lines, each padded to 50
// characters and ended by ";".
std::string moduleInformation(const ModuleIdentity& identity);

inline constexpr int kAccountingModule = 4;

// Whether another module of the suite is installed with this data set: its
// parameter file lies in its data directory. Only the accounting module is
// known here; any other number is not installed.
bool moduleInstalled(int module);

// GCFGNS ... GCFGDATETIME, GCFGLIBINTERNAL, GCFGLIBDATETIME, GCFGINFO
// (which shows moduleInformation through the dialog port) and
// GCFGINSTALLED (moduleInstalled).
void registerModuleIdentityFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
