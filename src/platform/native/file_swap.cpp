/*
 * Replaces or removes a group of files as one change, using a journal that lists the steps.
 * commitSwap puts the journal on disk, links backups of the old files, carries out the steps and
 * clears up; when a step fails it undoes the earlier ones from the backups. After an interruption
 * recoverSwap goes forward instead, finishing the steps the journal lists. The journal stores bare
 * names, so replacements and targets must lie in its own directory. Its open file is the lock that
 * keeps recovery away from a running swap.
 */
#include "platform/native/file_swap.h"

#include "platform/native/file_names.h"
#include "platform/native/os_error.h"

namespace gm::native {
namespace {

constexpr const char* kJournalHeader = "GM file swap 1\n";
// The closing line shows that the text was written to its end; parseJournal refuses a text without
// it.
constexpr const char* kJournalEnd = "end\n";

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Step 0 of the journal "ROB1.$$J" has the backup "ROB1.$$J.0", so the names can be rebuilt from
// the step count alone.
std::string backupOf(const std::string& journal, std::size_t step) { return journal + "." + std::to_string(step); }

std::string journalText(const std::vector<SwapStep>& steps) {
  std::string text = kJournalHeader;
  // A removal has an empty replacement, so its line starts with the tab.
  for (const SwapStep& step : steps) text += nameOf(step.replacement) + "\t" + nameOf(step.target) + "\n";
  return text + kJournalEnd;
}

// The steps of a journal's text, their names joined to its directory;
// false when the text is not a whole journal.
bool parseJournal(const std::string& journal, const std::string& text, std::vector<SwapStep>& steps) {
  const std::string header = kJournalHeader, end = kJournalEnd;
  // The size test must come before the last compare, where a shorter text would make the unsigned
  // subtraction wrap.
  if (text.compare(0, header.size(), header) != 0 || text.size() < header.size() + end.size() ||
      text.compare(text.size() - end.size(), end.size(), end) != 0)
    return false;
  const std::string directory = directoryOf(journal);
  for (std::size_t at = header.size(); at < text.size() - end.size();) {
    const std::size_t tab = text.find('\t', at), newline = text.find('\n', at);
    // A tab beyond the newline belongs to a later line, so this line has none.
    if (tab == std::string::npos || newline == std::string::npos || tab > newline) return false;
    const std::string replacement = text.substr(at, tab - at), target = text.substr(tab + 1, newline - tab - 1);
    // An empty target would name the directory itself.
    if (target.empty()) return false;
    steps.push_back({replacement.empty() ? std::string() : directory + replacement, directory + target});
    at = newline + 1;
  }
  return true;
}

// Writes the journal under a temporary name and renames it into place,
// keeping it open (and so locked) in `out`.
IoStatus writeJournal(const std::string& journal, const std::vector<SwapStep>& steps, File& out) {
  IoStatus status = File::createTemporary(journal, ".TMP", out);
  if (!status.ok()) return status;
  const std::string text = journalText(steps);
  const std::string temporary = out.path();
  // The order is what makes the journal trustworthy after a crash: its bytes are on disk before it
  // gets the name that recovery looks for, so that name does not show a half-written text.
  if (!(status = out.writeAt(0, text.data(), text.size())).ok() || !(status = out.sync()).ok() ||
      !(status = renameEntry(temporary, journal)).ok()) {
    out.close();
    removeEntry(temporary);
    return status;
  }
  // The File still carries the temporary path; this tells it the new one.
  out.renamed(journal);
  syncDirectoryOf(journal);
  return {};
}

// Completes the steps from `first` on: renames each new file still under
// its temporary name over its target, removes each target of a removal.
IoStatus completeSteps(const std::vector<SwapStep>& steps, std::size_t first) {
  for (std::size_t i = first; i < steps.size(); ++i) {
    const SwapStep& step = steps[i];
    if (step.replacement.empty()) {
      if (IoStatus s = removeEntry(step.target); !s.ok()) return s;
    } else if (exactFileExists(step.replacement)) {
      if (IoStatus s = renameEntry(step.replacement, step.target); !s.ok()) return s;
    }
  }
  return {};
}

void removeLeftovers(const std::string& journal, std::size_t count) {
  // The swapped entries go to disk before the journal is removed, else a crash could lose a step
  // with no journal left to finish it. The backups go before the journal too, since its step count
  // is what leads to their names.
  syncDirectoryOf(journal);
  for (std::size_t i = 0; i < count; ++i) removeEntry(backupOf(journal, i));
  removeEntry(journal);
  syncDirectoryOf(journal);
}

// Undoes steps [0, done) newest first; true when all were undone. Each
// undone step first gives the new file its temporary name back, so that
// the journal describes the state at every moment.
bool undoSteps(const std::string& journal, const std::vector<SwapStep>& steps, const std::vector<bool>& backedUp,
               const std::vector<bool>& existed, std::size_t done) {
  for (std::size_t i = done; i-- > 0;) {
    const SwapStep& step = steps[i];
    // The old file has no second name to come back from, so undoing stops here and the journal
    // stays.
    if (existed[i] && !backedUp[i]) return false;
    // Linking before the restore keeps the new file reachable: the next call takes the target name
    // away from it.
    if (!step.replacement.empty() && !linkEntry(step.target, step.replacement).ok()) return false;
    const IoStatus restored =
        existed[i] ? renameEntry(backupOf(journal, i), step.target) : removeEntry(step.target);
    if (!restored.ok()) return false;
  }
  return true;
}

}  // namespace

std::string swapJournalOf(const std::string& tableFile) { return withExtension(tableFile, ".$$J"); }

IoStatus commitSwap(const std::string& journal, const std::vector<SwapStep>& steps) {
  const auto removeReplacements = [&steps] {
    for (const SwapStep& s : steps)
      if (!s.replacement.empty()) removeEntry(s.replacement);
  };
  File lock;
  // The lock is held until this function returns, through the steps and any undoing.
  if (IoStatus s = writeJournal(journal, steps, lock); !s.ok()) {
    removeReplacements();
    return s;
  }
  std::vector<bool> existed(steps.size()), backedUp(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    existed[i] = exactFileExists(steps[i].target);
    if (!existed[i]) continue;
    // A backup left by an earlier swap would make the link fail.
    removeEntry(backupOf(journal, i));
    // A failed backup does not stop the swap; it takes away the means to undo this step.
    backedUp[i] = linkEntry(steps[i].target, backupOf(journal, i)).ok();
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const SwapStep& step = steps[i];
    const IoStatus moved = step.replacement.empty() ? removeEntry(step.target) : renameEntry(step.replacement, step.target);
    if (moved.ok()) continue;
    // Step i itself changed nothing, so steps 0 to i - 1 are undone. If that fails, the journal
    // and the remaining new files are kept, so that recoverSwap can complete the swap later.
    if (undoSteps(journal, steps, backedUp, existed, i)) {
      removeLeftovers(journal, steps.size());
      removeReplacements();
    }
    return moved;
  }
  removeLeftovers(journal, steps.size());
  return {};
}

IoStatus recoverSwap(const std::string& journal) {
  File file;
  IoStatus status = File::open(journal, File::Access::ReadWrite, File::Share::Exclusive, file);
  // No journal, or a swap at work right now (its files are held by it).
  if (status.osCode == kOsFileNotFound || status.osCode == kOsSharingViolation) return {};
  if (!status.ok()) return status;
  bool linked = false;
  // The swap may have finished and removed its journal between the opening of the file and the
  // lock; a file without a name then needs no recovery, and the ok status is returned.
  if (!(status = file.linked(linked)).ok() || !linked) return status;
  std::uint64_t size = 0;
  if (!(status = file.size(size)).ok()) return status;
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!(status = file.readExactAt(0, text.data(), text.size())).ok()) return status;
  std::vector<SwapStep> steps;
  if (!parseJournal(journal, text, steps)) return {kOsInvalidData, "damaged journal " + journal};
  // On failure the journal stays in place, so a later call can try again.
  if (!(status = completeSteps(steps, 0)).ok()) return status;
  removeLeftovers(journal, steps.size());
  return {};
}

}  // namespace gm::native
