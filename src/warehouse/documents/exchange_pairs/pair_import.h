// CZYT_DOK_Z's work: an external pair turned into a working document of
// the register's kind. The contractor and each product are matched against
// the local files; what does not match is put to the user through a port
// (which a test answers by rule) before any number is drawn, so no number
// is held across a question. The header and every taken position are then
// written as one unit of work through the change journal: a failure or a
// killed process never leaves a header without its positions. Only after
// the document is in are the cards given the pair's group where they have
// none and the barcodes the barcodes table lacks, and the pair's markers
// set and the pair removed.
// Values read from the pair are stored as data, never run as expressions.
//
// Acts on the current context's work areas (given back); one thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "warehouse/cards/card_records.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/exchange_pairs/pair_files.h"

namespace gm::documents {

class ImportQuestions {
 public:
  virtual ~ImportQuestions() = default;
  // The customer code for the pair's contractor, which the customer file
  // lacks (`local` none) or holds with other data; none ends the import.
  virtual std::optional<std::string> contractorFor(const ExternalHeader& pair, const std::optional<Customer>& local) = 0;
  // The index for a position whose product is missing (`local` none) or
  // differs in name or unit; none skips the position.
  virtual std::optional<std::string> productFor(const ExternalPosition& pair,
                                                const std::optional<cards::ProductCard>& local) = 0;
};

struct ImportRequest {
  PairPath pair;
  std::string kind;             // the register's kind
  std::string warehouse;
  char sign = '+';              // asked for IN ("+", "-") and MM ("+", "-", " "); others by kind
  std::string counterWarehouse;  // MM
  bool pairDate = false;        // the pair's date instead of today's
  bool swapPrices = false;      // the sale price of the pair as the purchase price
  bool checkContractor = false;  // MEMKL (issues) or MEMKH (receipts) on
  xbase::Date today;
  // Runs before each record the unit writes: a seam for tests.
  std::function<void()> writeProbe;
  // Runs once every question is answered, before the number is drawn.
  std::function<void()> writing;
};

enum class ImportResult { Written, Refused, Pending };

struct ImportOutcome {
  ImportResult result = ImportResult::Refused;
  DocumentKey key;
  int positions = 0;
  int skipped = 0;
  std::string message;  // PL852; empty when the import ended quietly
};

// The header and numbering signs of the kind: (header sign, counter sign).
std::pair<char, char> importSigns(std::string_view kind, char answer);

// Whether a pair's contractor matches the customer (town and name lines
// equal), and a pair's product the card (both names, the unit's first
// `unitWidth` characters).
bool contractorMatches(const ExternalHeader& pair, const Customer& local);
bool productMatches(const ExternalPosition& pair, const cards::ProductCard& local, std::size_t unitWidth);

ImportOutcome importPair(const ImportRequest& request, ImportQuestions& questions);

}  // namespace gm::documents
