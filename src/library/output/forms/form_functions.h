// The form engine's functions by name: W_FORM (folder and name, key,
// keep-printer flag, report name), whose caller supplies LSPEC (form line,
// field number, counter -> text) and W_FORM1 (may set the print mode S_PCH
// to "1", "2" or "3") by name; READFORM (folder, mask); NAMEFOR (name).
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::output::forms {

void registerFormFunctions(xbase::FunctionTable& table);

}  // namespace gm::output::forms
