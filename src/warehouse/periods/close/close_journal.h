// The journal of a period close under way, which makes a close that was
// stopped at any point (a failure, a killed process) finish or start over
// on the next run, never roll the card sums twice.
//
// A close writes, in this order:
//   1. copies of the card tables it rolls (kc.dbf, km.dbf) beside them;
//   2. the journal, phase Rolling, naming the tables and their copies;
//   3. the rolled cards, then the new warehouse month ("kcmem.mem");
//   4. the journal, phase Finishing; the copies are removed;
//   5. the steps that are safe to repeat (archiving, reservations, blocks);
//   6. the journal is removed.
// A run that finds a journal in phase Rolling (see stopped_close.h: only a
// user going on with the close, under exclusive opens) puts the copies back over
// the tables (the roll changes no index key, so the indexes stay right)
// and closes the month again from the start; one that finds it in phase
// Finishing repeats step 5 for the month the journal names. The journal
// and the copies are replaced whole (platform/native/file_copy.h); the
// temporaries of a copy killed before its rename are removed by the next
// close, and by the finish of a stopped one, before they copy again.
//
// The journal is the file "zamkn.jrn" in the directory of the stock-card
// parameters (class "05_BA1"). It names the tables and copies relative to
// its own directory (workstations mount the data at different paths, an
// installation may be moved); journals of the first form, with absolute
// paths, are still read. One thread; the closes hold the card tables
// exclusively while they write it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gm::periods {

enum class CloseKind { Month, Year };
enum class ClosePhase { Rolling, Finishing };

struct CardCopy {
  std::string table;  // Linux path of the table file
  std::string copy;   // Linux path of its copy
  friend bool operator==(const CardCopy&, const CardCopy&) = default;
};

struct CloseRecord {
  CloseKind kind = CloseKind::Month;
  ClosePhase phase = ClosePhase::Rolling;
  std::string closedMonth, newMonth;  // "YYMM"
  std::vector<CardCopy> copies;
  friend bool operator==(const CloseRecord&, const CloseRecord&) = default;
};

class CloseJournal {
 public:
  // The journal in the Linux directory (ending with "/").
  explicit CloseJournal(std::string directory);

  // The journal's record, or none when there is no journal (or it cannot
  // be read whole).
  std::optional<CloseRecord> read() const;
  bool write(const CloseRecord& record) const;
  bool remove() const;

  // Copies each table to its copy; false at the first failure.
  static bool takeCopies(const std::vector<CardCopy>& copies);
  // Puts each copy back over its table; false at the first failure.
  static bool restoreCopies(const std::vector<CardCopy>& copies);
  static void removeCopies(const std::vector<CardCopy>& copies);
  // Removes the temporaries that killed copies left beside the tables and
  // their copies (native::removeAbandonedCopies).
  static void removeAbandonedTemporaries(const std::vector<CardCopy>& copies);

 private:
  std::string directory_;
  std::string path_;
};

}  // namespace gm::periods
