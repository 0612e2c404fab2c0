// Record, table and append locks tried in the waiting loop: each failed try
// shows a countdown on the bottom row ("... (4.5 s., ESC-rezygnacja)"),
// pauses for the tone (about 0.28 s) and takes half a second off the
// budget; when the budget is spent the loop may ask whether to try again.
// Esc waiting in the keyboard makes the try just made the last. Records and
// appends wait PRNTR seconds, tables PRNTF (5 when the variable is not a
// number).
//
// Act on the current area's table of the current context; messages and
// questions go through the dialog port, the countdown to the current
// console (none: nothing is shown and no key is read). Not thread-safe.
#pragma once

#include <functional>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

struct WaitTexts {
  std::string_view waiting;  // shown with the countdown
  std::string_view final;    // the question's text when the registry names no holder
};

// The waiting loop: tries `attempt` until it succeeds or the budget (in
// seconds) is spent, with the countdown; with `ask`, "Ponowić dostęp" in the
// final question starts the budget again. The result is that of the last try.
bool retryWithCountdown(double budget, const WaitTexts& texts, bool ask, const std::function<bool()>& attempt);

// Tries `attempt` a few times over about 100 ms with short pauses and
// nothing shown: for locks held a moment by other workstations (a number
// being drawn, a position being posted), before the waiting loop.
bool quickTries(const std::function<bool()>& attempt);

// LOCKREC: locks the current record. A deleted record is refused when
// `refuseDeleted` (with a message when `ask`); other locks of the table are
// released first unless `keepOthers`.
bool lockCurrentRecord(bool ask, bool refuseDeleted, bool keepOthers);
// LOCKFILE: locks the whole table.
bool lockCurrentTable(bool ask);
// ADDREC: appends a blank record, locked; on failure the record pointer goes
// back where it was. With `stored` (a whole record as the table stores it)
// the record appended holds those bytes, written whole with its index
// entries (Table::appendStoredRecord).
bool appendLockedRecord(bool ask, bool keepOthers, std::string_view stored = {});

// LOCKREC, LOCKFILE, ADDREC.
void registerLockLoopFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
