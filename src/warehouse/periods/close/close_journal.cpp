#include "warehouse/periods/close/close_journal.h"

#include <sstream>

#include "platform/native/file.h"
#include "platform/native/file_copy.h"
#include "platform/native/file_names.h"

namespace gm::periods {
namespace {

constexpr const char* kJournalName = "zamkn.jrn";
constexpr const char* kSignature = "GM-CLOSE 1";

std::string text(const CloseRecord& r) {
  std::ostringstream out;
  out << kSignature << '\n'
      << (r.kind == CloseKind::Month ? "MONTH" : "YEAR") << '\n'
      << (r.phase == ClosePhase::Rolling ? "ROLLING" : "FINISHING") << '\n'
      << r.closedMonth << '\n'
      << r.newMonth << '\n'
      << r.copies.size() << '\n';
  for (const CardCopy& c : r.copies) out << c.table << '\n' << c.copy << '\n';
  out << "END\n";
  return out.str();
}

std::optional<CloseRecord> parse(const std::string& contents) {
  std::istringstream in(contents);
  std::string signature, kind, phase, count;
  CloseRecord r;
  if (!std::getline(in, signature) || signature != kSignature) return std::nullopt;
  if (!std::getline(in, kind) || !std::getline(in, phase) || !std::getline(in, r.closedMonth) ||
      !std::getline(in, r.newMonth) || !std::getline(in, count)) {
    return std::nullopt;
  }
  r.kind = kind == "YEAR" ? CloseKind::Year : CloseKind::Month;
  r.phase = phase == "FINISHING" ? ClosePhase::Finishing : ClosePhase::Rolling;
  const int copies = count.empty() ? -1 : std::stoi(count);
  for (int i = 0; i < copies; ++i) {
    CardCopy c;
    if (!std::getline(in, c.table) || !std::getline(in, c.copy)) return std::nullopt;
    r.copies.push_back(std::move(c));
  }
  std::string end;
  if (copies < 0 || !std::getline(in, end) || end != "END") return std::nullopt;
  return r;
}

}  // namespace

CloseJournal::CloseJournal(std::string directory) : path_(std::move(directory) + kJournalName) {}

std::optional<CloseRecord> CloseJournal::read() const {
  native::File file;
  if (!native::File::open(path_, native::File::Access::ReadOnly, native::File::Share::Unlocked, file).ok()) {
    return std::nullopt;
  }
  std::uint64_t size = 0;
  if (!file.size(size).ok() || size > 1 << 16) return std::nullopt;
  std::string contents(size, '\0');
  if (!file.readExactAt(0, contents.data(), contents.size()).ok()) return std::nullopt;
  return parse(contents);
}

bool CloseJournal::write(const CloseRecord& record) const {
  return native::replaceFileDurably(path_, text(record)).ok();
}

bool CloseJournal::remove() const {
  const bool removed = native::removeEntry(path_).ok();
  native::syncDirectoryOf(path_);
  return removed;
}

bool CloseJournal::takeCopies(const std::vector<CardCopy>& copies) {
  for (const CardCopy& c : copies) {
    if (!native::copyFileDurably(c.table, c.copy).ok()) return false;
  }
  return true;
}

bool CloseJournal::restoreCopies(const std::vector<CardCopy>& copies) {
  for (const CardCopy& c : copies) {
    if (!native::copyFileDurably(c.copy, c.table).ok()) return false;
  }
  return true;
}

void CloseJournal::removeCopies(const std::vector<CardCopy>& copies) {
  for (const CardCopy& c : copies) native::removeEntry(c.copy);
}

}  // namespace gm::periods
