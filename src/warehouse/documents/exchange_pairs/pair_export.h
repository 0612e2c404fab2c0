// DOK_ZEWN's work: an approved document written out as an external pair.
// What each field carries (externalDocument) is apart from where it comes
// from (the approved set, the product and customer files, the rate codes
// and the data set), so the mapping is read on its own.
//
// Acts on the current context's work areas (given back); one thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/exchange_pairs/pair_files.h"

namespace gm::documents {

// The two choices of the export dialog, kept for the session.
struct ExportChoices {
  bool branchAddress = true;  // the data set's group and address instead of the contractor's
  bool wzSalePrice = false;   // for WZ the sale price written as the purchase price
};

// The data set's group name and company address (elements 5, 7 to 15).
struct BranchAddress {
  std::string group;
  std::string name1, name2, name3, postalCode, town, street, phone, fax, nip;
};

// Where the export's values come from.
struct ExportSources {
  std::function<std::optional<cards::ProductCard>(const std::string& index)> product;
  std::function<double(const std::string& taxCode)> taxRate;
  std::function<std::optional<Customer>(const std::string& code)> customer;
  BranchAddress branch;
  std::string user;
  int valueDecimals = 2;
};

PairContents externalDocument(const DocumentHeader& header, const std::vector<DocumentPosition>& positions,
                              const ExportChoices& choices, const ExportSources& sources);

struct ExportOutcome {
  bool written = false;
  std::string message;  // PL852, for the user
};

// The approved document of the key written as the pair; "Utworzono
// dokument zewnętrzny" when done.
ExportOutcome exportDocument(const DocumentKey& key, const PairPath& pair, const ExportChoices& choices);

}  // namespace gm::documents
