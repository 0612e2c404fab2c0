// JPKMAG, the export of the JPK_MAG file started from the menus: the
// dialogs (jpk_dialogs.h), then the file (jpk_export.h), then "Wygenerowano
// JPK: " and the file's path, or the write error (the file removed). The
// session date format is "yyyy-mm-dd" for the whole export and given back
// on every way out. Also JESTMG.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::jpk {

// JPKMAG: true when a file was written.
bool exportJpkMag();

void registerJpkFunctions(xbase::FunctionTable& table);

}  // namespace gm::jpk
