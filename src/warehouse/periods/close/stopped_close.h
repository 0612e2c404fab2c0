// A close stopped while its journal (close_journal.h) was in phase Rolling
// leaves the card tables half rolled. Until a user with the close right goes
// on with that close, nobody works on them: the catalogue asks
// cardTablesRefusal() before opening a table and refuses the product and
// stock cards with its text. The close that finishes the stopped one admits
// itself for its scope (CloseAdmission, session state of the context).
//
// The finish runs under exclusive opens of the card tables: a roll that
// saved its new month goes on to its last steps; otherwise the copies are
// put back, unless the tables were changed since (a copy older than the
// table is never put back). One thread.
#pragma once

#include <string>

#include "warehouse/periods/close/close_journal.h"

namespace gm::xbase {
class Context;
}

namespace gm::periods {

// The message (PL852) that refuses the catalogue number while a stopped
// close holds the card tables, or empty; a negative number asks about the
// card tables as a whole (the notice after the data-set choice).
std::string cardTablesRefusal(int number);

// Lets this session open the card tables a stopped close holds.
class CloseAdmission {
 public:
  CloseAdmission();
  ~CloseAdmission();
  CloseAdmission(const CloseAdmission&) = delete;
  CloseAdmission& operator=(const CloseAdmission&) = delete;
};

enum class Recovery {
  StartOver,  // the copies were put back and the journal removed
  Finish,     // the roll was whole: the record is in phase Finishing
  Refused,    // nothing was changed (the user was told why)
};

// Finishes or undoes the roll of the stopped close `record` (read from the
// journal) as described above.
Recovery recoverStoppedClose(CloseRecord& record);

}  // namespace gm::periods
