// The warehouse module's parameters: the public variables of the three
// families MEM* (module parameter file "GMMEM.MEM", class "00_MAG"), MKC*
// ("kcmem.mem", class "05_BA1") and MKL* ("klmem.mem", class "04_BA0")
// with their defaults, and the session's amount pictures.
//
// The session start calls declareModuleParameters() (DKL_MEM) before any
// file is read; registerModuleParameterFamilies() hands the families to the
// data-set switch, which resets and restores them for each chosen set.
// Acts on the current context's memory variables; not thread-safe.
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

inline constexpr const char* kModuleParameterClass = "00_MAG";

struct ParameterDefault {
  std::string name;
  xbase::Value value;
};

// Every parameter of the three families with its default, in declaration
// order.
std::vector<ParameterDefault> moduleParameterDefaults();

// DKL_MEM: every parameter declared public and set to its default.
void declareModuleParameters();

// The families, in restore order, registered with the session's
// ParameterFamilies; the module parameter file's name comes from the
// module short name (first eight characters + "MEM", trimmed, + ".MEM").
void registerModuleParameterFamilies();

// The session's number pictures, set after every data-set choice and every
// reload of the parameters: "@E " (decimal comma, thousands point) in front
// of the ten amount pictures that lack it; in the report-only and JPK-only
// modes (ZAPMEMGR declared) the pictures of prices and values are kept in
// ZAPMEMGR, ZAPMEMGR1, ZAPMEMWAR and ZAPMEMWAR1 and, with the base currency
// "ZLN", switched to their N forms with their widths.
void setSessionPictures();

// DKL_MEM (declareModuleParameters and registerModuleParameterFamilies),
// USTPICW (setSessionPictures).
void registerModuleParameterFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
