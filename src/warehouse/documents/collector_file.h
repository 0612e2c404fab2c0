// KOLODCZYT, the files of a data collector: the user picks one of the
// files of an extension (".txt", ".csv") in the import directory MEMTXTWE
// (the current directory when it is empty); its lines are records of
// comma-separated fields. Once what was read from a file is saved, the file
// is renamed so that it is not offered again: its extension cut to its
// first three characters (the point included) followed by "1" (".tx1",
// ".cs1").
//
// collectorRecords is pure; the choice needs the console. Used by the
// count entry, the document positions and the barcode import. One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::documents {

// The records of a collector file's text: its lines that are not blank,
// each trimmed and split at every "," into trimmed fields (a line ending
// with a TAB gets one more, empty field).
std::vector<std::vector<std::string>> collectorRecords(std::string_view text);

struct CollectorFile {
  std::string path;
  std::string text;
};

// The collector file of the extension the user picks, read; none when
// there is no such file or the choice is left.
std::optional<CollectorFile> chosenCollectorFile(std::string_view extension);
// The file renamed as read: called once what was read from it is saved.
void markCollectorFileRead(const CollectorFile& file);

}  // namespace gm::documents
