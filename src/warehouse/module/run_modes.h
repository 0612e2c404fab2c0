// The program's entry (MAIN and GM1): the run mode by the first letter of
// the first argument - none: the full module (session start, data-set
// choice, main menu); W: report-only; J: JPK-only; B and K: the opening
// balance and card menus; A: the administration menu; M: unattended
// approval of a warehouse (logs in with the rights test, approves every
// working document of the warehouse of the second argument, and ends with a
// failure status when anything stayed unapproved); any other letter ends at
// once. A "KEYB=" argument (first or second) is replayed as keystrokes after
// the login.
//
// The entry attaches the screen's dialog port, data-set lists and login
// prompts to the session for its run and returns the exit status. Needs
// the current context with the program's functions registered and a
// console; one thread.
#pragma once

#include <string>
#include <vector>

#include "platform/console/console.h"

namespace gm::warehouse {

enum class RunMode { Full, OpeningBalance, Cards, Reports, Jpk, Administration, Approval, Unknown };

struct EntryArguments {
  RunMode mode = RunMode::Full;
  std::string first;               // the mode argument as given (WYBOR of modes W and J)
  std::string second;              // the warehouse of mode M
  std::string keystrokeArgument;   // "KEYB=..."
};

// MAIN's reading of up to three arguments.
EntryArguments readEntryArguments(const std::vector<std::string>& arguments);

// Runs the mode; the exit status (0 after a normal end of work).
int runEntry(console::Console& console, const EntryArguments& arguments, const std::string& programFile);

}  // namespace gm::warehouse
