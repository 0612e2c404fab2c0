// External document pairs on disk: "<name>.NAG" and "<name>.POZ" in a
// directory, written whole or not at all, read with their structure
// checked, marked as imported and removed.
//
// Writing builds both files under temporary names and links them to their
// names at the end, the header last, so a pair is never overwritten and a
// listing (which goes by the header files) never shows a half-written one.
// The files are opened in work areas 502 and 503 (aliases NAG and POZ),
// which are closed again and the caller's area selected after.
//
// Acts on the current context's work areas; one thread.
#pragma once

#include <string>
#include <vector>

#include "warehouse/documents/exchange_pairs/pair_records.h"

namespace gm::documents {

struct PairPath {
  std::string directory;  // ends with "/" or is empty (the current directory)
  std::string name;       // as pairName() gives it
  std::string headerFile() const;
  std::string positionsFile() const;
};

// A directory as typed (Windows form or Linux), as a Linux path ending with
// "/"; empty for the current directory.
std::string pairDirectory(std::string_view typed);

// Whether either file of the pair exists (any case).
bool pairExists(const PairPath& pair);

// The names of the pairs of the directory: its "*.nag" files (any case),
// without extension, sorted.
std::vector<std::string> pairNames(const std::string& directory);

// Writes the pair; empty when done, else the message for the user (PL852):
// "Jest już zbiór o takiej nazwie" or "Nie utworzono zbioru <dir><name>".
std::string writePair(const PairPath& pair, const ExternalHeader& header,
                      const std::vector<ExternalPosition>& positions, const PairWidths& widths);

struct PairContents {
  ExternalHeader header;
  std::vector<ExternalPosition> positions;  // in record order: the n-th is record n
};

// The positions of a pair an earlier import did not take: every position
// unless the header is marked imported and some position is not.
std::vector<std::size_t> positionsToTake(const PairContents& pair);

struct PairReading {
  bool ok = false;
  PairContents contents;
};

// Reads a pair: both files must open, carry the fields of the exchange
// with their types (SIGP of the positions is optional) and the header file
// one record; otherwise not ok, and the caller ends quietly.
PairReading readPair(const PairPath& pair);

// Marks the header and the positions taken (their places in
// PairContents::positions) "1" (ZNACZNIK); the message of what could not
// be marked, or empty.
std::string markPairImported(const PairPath& pair, const std::vector<std::size_t>& taken);

// Removes both files.
void removePair(const PairPath& pair);

}  // namespace gm::documents
