// The part both closes share: the roll of the card tables under the close
// journal (close_journal.h) - the tables opened exclusively and
// file-locked, copied, the journal written, the cards rolled, the new
// month saved. A journal left by a stopped close is dealt with by
// stopped_close.h.
// Used by month_close.cpp and year_close.cpp; one thread.
#pragma once

#include <optional>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "warehouse/periods/close/card_roll_run.h"
#include "warehouse/periods/close/close_journal.h"
#include "warehouse/periods/close/stopped_close.h"

namespace gm::periods {

// The journal of the current data set's closes.
CloseJournal closeJournal();

// The roll of a close under its journal: the card tables opened
// exclusively and file-locked, copied and the journal written in phase
// Rolling; then the caller's own steps under the journal (the year close's
// deletion of empty cards and new counters) and the roll itself. While it
// lives this session may use the card tables the journal holds.
class JournaledRoll {
 public:
  // Rolls the product cards (and the stock cards when `withStockCards`)
  // from `closed` into `next`; shows `lockFailureUtf8` when the tables
  // could not be had or copied (nothing was changed, begun() is false).
  JournaledRoll(CloseKind kind, std::string closed, std::string next, bool withStockCards,
                const char* lockFailureUtf8);
  JournaledRoll(const JournaledRoll&) = delete;
  JournaledRoll& operator=(const JournaledRoll&) = delete;

  bool begun() const { return begun_; }
  // Gives up a roll begun with nothing changed yet: the journal and the
  // copies are removed.
  void abandon();
  // Rolls the cards and saves `next` as the warehouse month; on success the
  // journal is in phase Finishing. False when the month was not saved.
  bool roll();

 private:
  CloseAdmission admitted_;
  CloseRecord record_;
  catalogue::TableUse products_;
  std::optional<catalogue::TableUse> stockCards_;
  catalogue::TableUse positions_;
  bool begun_ = false;
};

}  // namespace gm::periods
