// The document lookups of the search and report forms over the headers of
// the set being browsed: TAB_DOK (by unit, warehouse, kind and sign, as far
// as they are given) and TAB_DOK1 (the numbers of one unit, warehouse, kind
// and sign). With no warehouse given only the warehouses of the user's
// access list are listed. Under the name-search system both are the
// register's header search (SZUKDN), which offers the switch of the lookup
// systems after Esc itself.
//
// Needs the console and the register's tables; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "warehouse/documents/document_records.h"

namespace gm::documents {

struct DocumentListCall {
  std::string unit = "M";
  std::string warehouse;  // "" for every admitted warehouse
  std::string kind;       // internal code, "" for all
  std::string sign;
};

// The key prefix the list is limited to: unit, then warehouse, then kind
// and sign when the warehouse and kind are given and the sign is given or
// the kind is MM.
std::string documentListPrefix(const DocumentListCall& call);

// TAB_DOK: the chosen header's key; none after Esc.
std::optional<DocumentKey> chooseDocument(const DocumentListCall& call);
// TAB_DOK1: the chosen number; none after Esc.
std::optional<std::string> chooseDocumentNumber(const DocumentListCall& call);

// The work-order lookup of the header search (RW, PW, WZ and MM): the
// headers of the kind by work order and warehouse; the chosen header.
std::optional<DocumentHeader> chooseByWorkOrder(std::string_view kind);

}  // namespace gm::documents
