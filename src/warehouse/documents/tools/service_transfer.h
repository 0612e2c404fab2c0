// MMDLASERW: a transfer out of the service warehouse of parts of an open
// service order - the issuing and receiving warehouses, a number drawn for
// the issuing warehouse's MM counter and the date, the order, the parts
// chosen from its parts list, then a working MM written with its
// positions as one unit of work.
//
// The number typed must be free (KONTR_NRDOK) under the receiving side's
// key and under the key the header is written under (the issuing
// warehouse's MM, also as approved with sign "-"), in both sets; the parts' indexes are turned from the service module's
// Windows-1250 into this system's letters. Every way out before the write
// gives the drawn number back.
//
// The dialogs need the console; one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "warehouse/documents/document_records.h"
#include "warehouse/documents/tools/service_tables.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The positions of the transfer of the chosen parts, numbered from 1: index
// KODUS, price CENBN, sale price CENA net of its VAT ("ZW": none), quantity
// CZAS, unit MIARA with factor 1.
std::vector<DocumentPosition> serviceTransferPositions(const DocumentHeader& header,
                                                       const std::vector<PartLine>& parts);

// Whether the number may be used for a transfer between the warehouses;
// a number taken says "Jest już taki nr dokumentu", an empty one "Nr
// dokumentu musi być wypełniony".
bool serviceTransferNumberFree(const std::string& issuing, const std::string& receiving, std::string_view number);

// MMDLASERW.
void registerServiceTransfer(xbase::FunctionTable& table);

}  // namespace gm::documents
