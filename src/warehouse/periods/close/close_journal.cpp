/*
 * Keeps the record of a close on disk as short lines of text, together with the file copies that
 * allow the card tables to be put back. Writing makes paths relative to the journal's directory
 * and reading resolves them again, so callers deal in full paths only. A record is accepted whole
 * or not at all: a missing line, a bad count or an absent end mark gives none. The copy operations
 * do not touch the journal, so the caller must keep the two in step.
 */
#include "warehouse/periods/close/close_journal.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "platform/native/file.h"
#include "platform/native/file_copy.h"
#include "platform/native/file_names.h"

namespace gm::periods {
namespace {

constexpr const char* kJournalName = "zamkn.jrn";
// The journal names its files relative to its own directory, so that it is
// read the same wherever the data directory is mounted; journals of the
// first form named them by absolute paths and are still read.
constexpr const char* kSignature = "GM-CLOSE 2";
constexpr const char* kAbsoluteSignature = "GM-CLOSE 1";

// Works on the text of the paths without consulting the disk: from "/data/mag/" the table
// "/data/kc.dbf" becomes "../kc.dbf". When no relative form exists the path is kept as given.
std::string relativeTo(const std::string& directory, const std::string& path) {
  const std::string relative = std::filesystem::path(path).lexically_relative(directory).generic_string();
  return relative.empty() ? path : relative;
}

// Absolute names pass through unchanged, which is how journals of the first form are read;
// otherwise "/data/mag/" and "../kc.dbf" give "/data/kc.dbf".
std::string resolvedIn(const std::string& directory, const std::string& name) {
  if (name.starts_with('/')) return name;
  return std::filesystem::path(directory + name).lexically_normal().generic_string();
}

std::string text(const CloseRecord& r, const std::string& directory) {
  std::ostringstream out;
  out << kSignature << '\n'
      << (r.kind == CloseKind::Month ? "MONTH" : "YEAR") << '\n'
      << (r.phase == ClosePhase::Rolling ? "ROLLING" : "FINISHING") << '\n'
      << r.closedMonth << '\n'
      << r.newMonth << '\n'
      << r.copies.size() << '\n';
  // Two lines for each copy, table first; parse() relies on this order and on the count written
  // above.
  for (const CardCopy& c : r.copies) {
    out << relativeTo(directory, c.table) << '\n' << relativeTo(directory, c.copy) << '\n';
  }
  out << "END\n";
  return out.str();
}

std::optional<CloseRecord> parse(const std::string& contents, const std::string& directory) {
  std::istringstream in(contents);
  std::string signature, kind, phase, count;
  CloseRecord r;
  if (!std::getline(in, signature) || (signature != kSignature && signature != kAbsoluteSignature)) {
    return std::nullopt;
  }
  if (!std::getline(in, kind) || !std::getline(in, phase) || !std::getline(in, r.closedMonth) ||
      !std::getline(in, r.newMonth) || !std::getline(in, count)) {
    return std::nullopt;
  }
  r.kind = kind == "YEAR" ? CloseKind::Year : CloseKind::Month;
  r.phase = phase == "FINISHING" ? ClosePhase::Finishing : ClosePhase::Rolling;
  int copies = -1;
  const char* const countEnd = count.data() + count.size();
  const auto [countStop, error] = std::from_chars(count.data(), countEnd, copies);
  // The whole line must be a number, so "2x" is rejected instead of being read as 2.
  if (error != std::errc() || countStop != countEnd) return std::nullopt;
  for (int i = 0; i < copies; ++i) {
    CardCopy c;
    if (!std::getline(in, c.table) || !std::getline(in, c.copy)) return std::nullopt;
    c.table = resolvedIn(directory, c.table);
    c.copy = resolvedIn(directory, c.copy);
    r.copies.push_back(std::move(c));
  }
  std::string end;
  // A negative count skips the loop and is rejected here; the end mark shows that the text was not
  // cut short after the last copy.
  if (copies < 0 || !std::getline(in, end) || end != "END") return std::nullopt;
  return r;
}

}  // namespace

CloseJournal::CloseJournal(std::string directory) : directory_(std::move(directory)), path_(directory_ + kJournalName) {}

std::optional<CloseRecord> CloseJournal::read() const {
  native::File file;
  if (!native::File::open(path_, native::File::Access::ReadOnly, native::File::Share::Unlocked, file).ok()) {
    return std::nullopt;
  }
  std::uint64_t size = 0;
  // A journal is a handful of lines, so anything above 65536 bytes is refused before memory is set
  // aside for it.
  if (!file.size(size).ok() || size > 1 << 16) return std::nullopt;
  std::string contents(size, '\0');
  if (!file.readExactAt(0, contents.data(), contents.size()).ok()) return std::nullopt;
  return parse(contents, directory_);
}

bool CloseJournal::write(const CloseRecord& record) const {
  return native::replaceFileDurably(path_, text(record, directory_)).ok();
}

bool CloseJournal::remove() const {
  const bool removed = native::removeEntry(path_).ok();
  // The directory is synced so that the removal itself reaches the disk; the result reports only
  // the removal.
  native::syncDirectoryOf(path_);
  return removed;
}

bool CloseJournal::takeCopies(const std::vector<CardCopy>& copies) {
  for (const CardCopy& c : copies) {
    // Copies made before a failure stay on disk, and the caller clears them with removeCopies().
    if (!native::copyFileDurably(c.table, c.copy).ok()) return false;
  }
  return true;
}

bool CloseJournal::restoreCopies(const std::vector<CardCopy>& copies) {
  for (const CardCopy& c : copies) {
    // Stopping here can leave some tables restored and others not; the copies are only read, so
    // the whole step can be repeated.
    if (!native::copyFileDurably(c.copy, c.table).ok()) return false;
  }
  return true;
}

void CloseJournal::removeCopies(const std::vector<CardCopy>& copies) {
  for (const CardCopy& c : copies) native::removeEntry(c.copy);
}

void CloseJournal::removeAbandonedTemporaries(const std::vector<CardCopy>& copies) {
  std::vector<std::string> directories;
  for (const CardCopy& c : copies)
    for (const std::string* path : {&c.table, &c.copy}) {
      const std::string directory = std::filesystem::path(*path).parent_path().string();
      // Tables and copies usually share a directory, so each one is listed once and swept once.
      if (std::find(directories.begin(), directories.end(), directory) == directories.end())
        directories.push_back(directory);
    }
  for (const std::string& directory : directories) native::removeAbandonedCopies(directory);
}

}  // namespace gm::periods
