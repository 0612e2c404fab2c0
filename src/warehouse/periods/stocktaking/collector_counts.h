// Counted quantities from a data collector (POBIERZIW, the count
// register's special function "Pobranie stanu faktycznego"): the user picks
// a collector file ("*.txt" of the import directory MEMTXTWE), whose lines
// are "barcode,quantity"; each barcode's index (the barcode table) names
// the count row of the current row's stocktaking and warehouse, whose
// counted stock the quantity replaces or - when the user asks - adds to.
// The file is renamed to ".tx1" once what was read from it is saved, so
// that it is not offered again; the barcodes not found, those whose
// count row is missing or held by another user, and the lines that are not
// a barcode and a count the count form would take (which change nothing)
// are listed at the end.
//
// collectorRecords is pure; the rest acts on the count register's open
// tables and needs the console for the choice. One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::stocktaking {

// The records of a collector file's text: its lines that are not blank,
// each trimmed and split at every "," into trimmed fields (a line ending
// with a TAB gets one more, empty field).
std::vector<std::vector<std::string>> collectorRecords(std::string_view text);

struct CollectorFile {
  std::string path;
  std::string text;
};

// KOLODCZYT: the collector file ("*.txt" of the import directory) the user
// picks, read; none when there is no file or the choice is left.
std::optional<CollectorFile> chosenCollectorFile();
// The file renamed to ".tx1": called once what was read from it is saved.
void markCollectorFileRead(const CollectorFile& file);

// The index of a barcode (the barcode table's second order), if the table
// has the barcode.
std::optional<std::string> indexOfBarcode(const std::string& barcode);

struct CollectorCounts {
  int read = 0;                      // the lines read
  std::vector<std::string> missing;  // barcodes not in the barcode table
  std::vector<std::string> skipped;  // barcodes whose count row is missing or held
  std::vector<std::string> refused;  // lines refused: the line, " - ", the reason
};

// The quantities of the records put into the count rows whose key begins
// with `rowsKey` (number + unit + warehouse); `add` sums them to the counts.
CollectorCounts loadCollectorCounts(const std::vector<std::vector<std::string>>& records, const std::string& rowsKey,
                                    bool add);

// POBIERZIW.
void registerCollectorCounts(xbase::FunctionTable& table);

}  // namespace gm::stocktaking
