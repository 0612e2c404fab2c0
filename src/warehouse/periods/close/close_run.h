// The part both closes share: the roll of the card tables under the close
// journal (close_journal.h) - the tables opened exclusively and
// file-locked, copied, the journal written, the cards rolled, the new
// month saved - and the recovery of a journal left by a stopped close.
// Used by month_close.cpp and year_close.cpp; one thread.
#pragma once

#include <optional>
#include <string>

#include "warehouse/periods/close/card_roll_run.h"
#include "warehouse/periods/close/close_journal.h"

namespace gm::periods {

// The journal of the current data set's closes.
CloseJournal closeJournal();

// A journal left by a stopped close of this kind: in phase Rolling the
// card tables are put back from their copies and the journal removed (the
// close starts over; none is returned); in phase Finishing its record is
// returned for the caller to finish. A journal of the other kind is left
// alone and returned.
std::optional<CloseRecord> recoverStoppedClose();

// Rolls the product cards (and the stock cards when `withStockCards`)
// from `closed` into `next` and saves `next` as the
// warehouse month; false (with the message `lockFailure` when the locks
// were not had) when nothing was changed. On success the journal is in
// phase Finishing.
bool rollUnderJournal(CloseKind kind, const std::string& closed, const std::string& next, bool withStockCards,
                      const char* lockFailureUtf8);

}  // namespace gm::periods
