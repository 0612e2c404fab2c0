/*
 * Lets the user pick a data collector's file, reads it whole and splits its text into records of
 * fields. The caller chooses a file, passes its text to collectorRecords, saves the result and
 * only then marks the file as read. Keeping the marking separate means that a file whose saving
 * failed can be chosen again.
 */
#include "warehouse/documents/collector_file.h"

#include <filesystem>

#include "library/catalogue/host_path.h"
#include "library/catalogue/paths.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/native/posix_file.h"
#include "platform/native/print_file.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;

// The import directory MEMTXTWE as the host writes it; none, said to the
// user, when the folder typed does not exist.
std::optional<std::string> importDirectory() {
  const std::string typed = textValue("MEMTXTWE");
  if (!catalogue::directoryExistsOrSay(typed)) return std::nullopt;
  return catalogue::hostPath(trimmed(typed).empty() ? "." : catalogue::pathSlash(typed));
}

}  // namespace

std::vector<std::vector<std::string>> collectorRecords(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    // The last line counts even without a line end.
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(from, end - from));
    from = end + 1;
    // Files with CR LF line ends give the same fields as those with LF alone.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string whole = trimmed(line);
    if (whole.empty()) continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The text after the last comma is a field too, even when empty: "5901, 3,," gives "5901",
    // "3", "" and "". A line without commas gives one field. After a closing comma the start
    // equals the length, which substr still accepts as an empty piece.
    for (std::size_t comma = whole.find(','); ; comma = whole.find(',', start)) {
      fields.push_back(trimmed(whole.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (whole.back() == '\t') fields.emplace_back();
    records.push_back(std::move(fields));
  }
  return records;
}

std::optional<CollectorFile> chosenCollectorFile(std::string_view extension) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  const std::optional<std::string> directory = importDirectory();
  if (!directory) return std::nullopt;
  const std::vector<native::DirectoryFile> files = native::listFiles(*directory, "*" + std::string(extension));
  // With no file to offer the caller gets none and no message from here, just as when the user
  // leaves the list.
  if (files.empty()) return std::nullopt;
  std::vector<screen::DialogItem> items;
  // Items are numbered from 1 in the order of the files, which leaves 0 to mean no choice; the
  // index below takes the 1 off again.
  for (const native::DirectoryFile& f : files) items.push_back({f.name, true, static_cast<int>(items.size()) + 1});
  const int chosen = screen::listDialog(*console, polish("Wybierz zbiór z kolektora"), items, 1, {});
  if (chosen <= 0) return std::nullopt;
  const std::filesystem::path path = std::filesystem::path(*directory) / files[static_cast<std::size_t>(chosen - 1)].name;
  CollectorFile file{path.string(), {}};
  if (native::readWholeFile(path, file.text) != native::kOsOk) return std::nullopt;
  return file;
}

void markCollectorFileRead(const CollectorFile& file) {
  // The extension is counted with its point and keeps its case: "A.TXT" is to become "A.TX1",
  // which no longer ends in the extension the list was made from.
  const std::string extension = std::filesystem::path(file.path).extension().string();
  native::renameEntry(file.path,
                      std::filesystem::path(file.path).replace_extension(extension.substr(0, 3) + "1").string());
}

}  // namespace gm::documents
