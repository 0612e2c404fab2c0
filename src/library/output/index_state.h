// The index state a report may change and the chooser puts back after each
// output (KTOREIND): the current work area, its order and its open index
// files, and a temporary index the report built.
//
// A report that needs a temporary index takes its name from
// reportTemporaryIndex(): a fresh name in the current folder, made with an
// exclusive create, so two users in one folder never build or erase each
// other's index. The restore closes and erases it.
//
// A context extension; the session's thread.
#pragma once

#include <string>

namespace gm::output {

// KTOREIND(): remembers the current area, order and index list.
void saveIndexState();
// KTOREIND(x): puts the remembered state back (when one was saved), forgets
// it and erases the temporary index.
void restoreIndexState();
// The file name (with ".NTX") of this report's temporary index.
std::string reportTemporaryIndex();

}  // namespace gm::output
