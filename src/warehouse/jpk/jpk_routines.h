// The export's routines that the module's code calls by name, writing to
// a file handle of the low-level file functions (FCREATE): the period
// dialog JPKDAT, one line ZAPLJPK, one kind's group ZAPJPKMG (the
// warehouse and period from the variables CMAG, DATOD and DATDO), one
// document ZAPJPKN and one position ZAPJPKP of the records current under
// the aliases given, and the text conversion PLXMLUTF8 and CNV2UTF8.
//
// Each routine gives false when a write to the handle fell short, a table
// was missing or an argument was wrong. Registered with the program's
// functions (jpk_functions.h); acts on the current context; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::jpk {

void registerJpkRoutines(xbase::FunctionTable& table);

}  // namespace gm::jpk
