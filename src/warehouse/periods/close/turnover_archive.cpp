/*
 * Thins the approved turnover by posting month, in up to three passes under exclusive locks. The
 * first walks the positions in key order and copies old ones, with their document's header, to the
 * archive. The second deletes the old positions, and the third deletes the headers for which no
 * position is left. The order matters: a failed copy ends the run before anything is deleted, and
 * the header pass relies on the positions already being packed. One ArchiveCounts is filled along
 * the way and returned on each exit, so an early exit gives whatever had been counted by then.
 */
#include "warehouse/periods/close/turnover_archive.h"

#include <cstdio>
#include <optional>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/directories.h"
#include "platform/native/file_names.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/error.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/periods/close/close_screen.h"
#include "warehouse/periods/close/close_support.h"
#include "warehouse/periods/close/period_months.h"

namespace gm::periods {
namespace {

using catalogue::polish;
using documents::DocumentSet;
using documents::tablesOf;

// Index order used for the walk and for the look-ups. Its keys have to begin with the document
// key, and in the positions table continue with the position number, because holdsKey searches by
// such prefixes.
constexpr int kKeyOrder = 1;
constexpr const char* kCannotArchive = ";Pozycje z obrotów nie mogą być archiwowane";

// The archive directory passes its checks.
bool archiveDirectoryUsable() {
  // The file names below are appended directly, so the directory text has to end with its
  // separator.
  const std::string archive = classDirectory("09_MAG");
  if (native::sameEntry(archive, classDirectory("05_DO1"))) {
    return tell(std::string("Katalog archiwum równy katalogowi obrotów") + kCannotArchive);
  }
  // A blank directory is refused along with the current one, since bare file names would then
  // resolve to the current directory. Each refusal returns the result of tell, which has to be
  // false for the caller to stop.
  if (catalogue::trimmed(archive).empty() || native::sameEntry(archive, native::currentDirectory())) {
    return tell(std::string("Katalog archiwum równy katalogowi bieżącemu") + kCannotArchive);
  }
  if (!native::fileExists(archive + "archiwum.mem")) {
    return tell(std::string("Katalog archiwum nie zawiera zbioru kontrolnego") + kCannotArchive);
  }
  if (!native::fileExists(archive + "obrn.dbf") || !native::fileExists(archive + "obrp.dbf")) {
    return tell(std::string("Katalog archiwum nie zawiera zbioru obrn.dbf lub obrp.dbf") + kCannotArchive);
  }
  return true;
}

// A set's header and position tables, opened exclusively and file-locked.
struct SetUse {
  // Call open() before locked(): locked() dereferences both tables without testing them. The
  // headers are locked first, and the positions are not tried when that fails.
  explicit SetUse(DocumentSet set) : headers(tablesOf(set).headers, "X"), positions(tablesOf(set).positions, "X") {}
  bool open() const { return headers && positions; }
  bool locked() const { return lockWholeTable(*headers) && lockWholeTable(*positions); }
  catalogue::TableUse headers, positions;
};

// Appends a copy of the source's current record (fields matched by name),
// written whole: a run killed meanwhile leaves the archive without the
// copy or with all of it, so the next run's look-up decides rightly. A
// refused append goes to the session's error handler, which may retry it;
// false when it was not made.
bool appendCopy(table::Table& from, table::Table& to) {
  table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), to.area());
  const table::RecordLayout& source = from.layout();
  table::Table::FieldValues values;
  for (int i = 0; i < source.fieldCount(); ++i) {
    // Source fields that the archive table does not have are dropped, and archive fields without a
    // source are left out of the values. The two layouts may therefore differ in field order and
    // number.
    const int target = to.layout().find(source.field(i).name);
    if (target >= 0) values.emplace_back(target, from.field(i));
  }
  // The values are gathered once before the loop, so a retry appends the same record. The write
  // error is prepared before each attempt because appendRecord can also refuse by returning false,
  // without an exception to report; a thrown error replaces it.
  for (;;) {
    xbase::Error failure = xbase::makeError(xbase::GenCode::Write,
                                            catalogue::polish("Nie dopisano rekordu do zbioru archiwum"), to.path());
    try {
      if (to.appendRecord(values)) break;
    } catch (const xbase::RuntimeError& error) {
      failure = error.error();
    }
    try {
      if (xbase::raise(std::move(failure)).action != xbase::ErrorAnswer::Action::Retry) return false;
    } catch (const xbase::RuntimeError&) {
      return false;  // the handler showed the error and gave up the step
    }
  }
  // Committed record by record, so the copy is written out before the later passes delete its
  // source.
  to.commit();
  return true;
}

// A seek with a prefix is enough: a document key alone finds one of that document's positions, and
// the starts_with test rejects a hit on another key. The call changes the table's order and leaves
// it on the record found, which copyToArchive uses to pick the header to copy.
bool holdsKey(table::Table& table, const std::string& key) {
  table.setOrder(kKeyOrder);
  return table.seek(xbase::Value(key), false, false) && table.keyValue().strOr("").starts_with(key);
}

struct OldPosition {
  documents::DocumentKey key;
  std::string position, postedMonth;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    // The visitor is passed on as an lvalue, so it can still be called for the two columns below.
    documents::DocumentKey::fields(r.key, f);
    f("POZYCJA", r.position);
    f("DATAKS", r.postedMonth);
  }
};

// Months are compared as ordinals, and the cut-off month itself counts as old: with a cut-off
// ordinal of 100, a position at 100 goes and one at 101 stays. A cut-off without an ordinal is
// taken as 0.
class OldTurnover {
 public:
  explicit OldTurnover(const std::string& cutOff) : cutOff_(postingOrdinal(cutOff).value_or(0)) {}
  bool old(const OldPosition& p) const {
    // A position without a posting month is kept, and so is one whose month gives no ordinal. Its
    // header then stays as well, because the document still has a position.
    if (catalogue::trimmed(p.postedMonth).empty()) return false;
    const auto ordinal = postingOrdinal(p.postedMonth);
    return ordinal && *ordinal <= cutOff_;
  }

 private:
  int cutOff_;
};

// Copies the old positions and their headers to the archive; false when a
// copy could not be made (nothing may then be deleted).
bool copyToArchive(SetUse& current, SetUse& archive, const OldTurnover& rule, ArchiveCounts& counts) {
  table::Table& positions = *current.positions;
  catalogue::RecordMap<OldPosition> map(positions.layout());
  // Key order keeps a document's positions together, so remembering the last key limits the header
  // look-up to once per document. With three old positions there are three position look-ups but
  // one for the header.
  std::string lastKey;
  positions.setOrder(kKeyOrder);
  for (positions.first(); positions.valid(); positions.next()) {
    const OldPosition p = map.read(positions);
    if (!rule.old(p)) continue;
    const std::string key = p.key.text();
    if (!holdsKey(*archive.positions, key + p.position)) {
      if (!appendCopy(positions, *archive.positions)) return false;
      ++counts.archivedPositions;
    }
    // The look-up in the current headers comes before the one in the archive because it also moves
    // that table to the record appendCopy reads. The header is copied even when only some of the
    // document's positions are old.
    if (key != lastKey && holdsKey(*current.headers, key) && !holdsKey(*archive.headers, key)) {
      if (!appendCopy(*current.headers, *archive.headers)) return false;
      ++counts.archivedDocuments;
    }
    lastKey = key;
  }
  return true;
}

// Marks every record `doomed` says so, packs the table and gives the
// number of records it lost.
template <class Doomed>
long deleteAndPack(table::Table& table, Doomed doomed) {
  // Records are visited by number, so look-ups or order changes made by `doomed` cannot disturb
  // the walk. The result also includes records marked before this run: of 100 records with 3
  // already marked and 10 doomed, 87 remain and 13 are returned.
  const std::uint32_t before = table.recordCount();
  for (std::uint32_t recno = 1; recno <= before; ++recno) {
    table.goTo(recno);
    if (!table.deleted() && doomed(table)) table.deleteRecord();
  }
  table.commit();
  table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), table.area());
  table.pack();
  return static_cast<long>(before) - static_cast<long>(table.recordCount());
}

// Pads to two characters, so 3 gives " 3" and 12 gives "12".
std::string monthsText(int months) {
  char text[8];
  std::snprintf(text, sizeof text, "%2d", months);
  return text;
}

}  // namespace

ArchiveCounts archiveOldTurnover(const std::string& closedMonth, int keptMonths, bool toArchive) {
  ArchiveCounts counts;
  if (keptMonths == 0) return counts;
  // Stays empty when positions are only deleted, which is also what skips the copy pass below. It
  // is filled only after the directory checks have passed.
  std::optional<SetUse> archive;
  if (toArchive) {
    if (!archiveDirectoryUsable()) return counts;
    archive.emplace(DocumentSet::Archive);
    if (!archive->open()) return tell("Zbiór archiwum nie otwarty"), counts;
    if (!archive->locked()) return tell("Brak wyłączności do zbioru archiwum"), counts;
  }
  SetUse current(DocumentSet::Approved);
  if (!current.open()) return tell("UWAGA - pozycje z obrotów nie mogły być skasowane"), counts;
  if (!current.locked()) return tell("Brak wyłączności do zbioru obrotów"), counts;
  showCloseLine(13, (toArchive ? "Proszę czekać - trwa przenoszenie pozycji z obrotów sprzed "
                               : "Proszę czekać - trwa kasowanie pozycji z obrotów sprzed ") +
                        monthsText(keptMonths) + " m-cy");
  const OldTurnover rule(archiveCutOff(closedMonth, keptMonths));
  // Copies made before a failure stay in the archive and in the counts. The next run finds them by
  // key and does not append them twice.
  if (archive && !copyToArchive(current, *archive, rule, counts)) {
    return tell("Pozycje z obrotów nie zostały przeniesione do archiwum ani skasowane"), counts;
  }
  showCloseLine(21, "Proszę czekać - trwa kasowanie pozycji z obrotów sprzed " + monthsText(keptMonths) + " m-cy   ");
  catalogue::RecordMap<OldPosition> map(current.positions->layout());
  counts.deletedPositions =
      deleteAndPack(*current.positions, [&](table::Table& t) { return rule.old(map.read(t)); });
  showCloseLine(22, "Proszę czekać - trwa kasowanie dokumentów z obrotów sprzed " + monthsText(keptMonths) + " m-cy");
  catalogue::RecordMap<documents::DocumentKey> keys(current.headers->layout());
  // A header goes when no position carries its key any more, so a document with one newer position
  // keeps its header. Headers that had no positions before this run are deleted too.
  counts.deletedDocuments = deleteAndPack(
      *current.headers, [&](table::Table& t) { return !holdsKey(*current.positions, keys.read(t).text()); });
  return counts;
}

}  // namespace gm::periods
