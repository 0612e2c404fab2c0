// The choice of a data set (SETDRVRGET): the user's rights from the users
// table, the remembered last choice ("LAST_" + module number in three
// digits + ".CFG" in the current directory, counted only when written
// today), the department and set lists, and the switch that makes the
// chosen set current.
//
// The switch is the one place where a set becomes current with its
// parameters: it closes the previous set's tables and resets every
// parameter family (parameter_files.h) before it restores the new set's
// files, so nothing of one set is posted into another's. A set without the
// module parameter file is refused with a message; the previous set stays.
//
// Messages go through the dialog port, lists through DataSetState's
// chooser. Acts on the current context; not thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/session/data_set_tables.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

struct ChoiceRequest {
  std::string parameterClass = "00_MAG";  // class of the module parameter file
  bool useRememberedChoice = false;
  bool quiet = false;  // no single-set message
};

// SETDRVRGET: true when a set became current; every failure leaves the
// current set as it was. Refused with a message while register windows
// are open or fewer than 20 file handles are free.
bool chooseDataSet(const ChoiceRequest& request);

// Makes the read set current (see above); false when its module parameter
// file is missing.
bool switchDataSet(const DataSetReading& reading, std::string_view parameterClass);

// Every data set of the installation the session's user may choose, read
// with its classes, in the order of the lists; empty when the users or the
// data-set tables cannot be opened. For look-ups that reach the tables of
// every company the user works in.
std::vector<DataSetRecord> choosableDataSets();

// The file of the last choice of the module ("LAST_005.CFG").
std::string lastChoiceFile(int moduleNumber);

// SETDRVRGET.
void registerDataSetChoiceFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
