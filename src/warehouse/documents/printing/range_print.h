// EMIODDO (Ctrl+F9 in the approved set): a range of documents printed onto
// a form in full. "Podaj zakres dokumentów " + kind + " do wydruku" asks
// "   Magazyn:", "Od numeru: " and "Do numeru: " (10 characters, upper
// case); then the form of the kind and the printer (Esc ends). Every
// document of unit "M", that warehouse, the current document's kind and
// direction, numbered from the first to the last, is printed once
// (document_job.h), without the receiver's delivery address, and marked
// printed. The register's record is current again afterwards.
//
// Needs the console and the register's tables; one thread.
#pragma once

#include <string>
#include <vector>

#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The range asked: the warehouse as typed, the first and last number.
struct DocumentRange {
  std::string warehouse, first, last;
};

// Whether the header falls in the range of the kind and direction of
// `like` (numbers compared as the field holds them, padded).
bool inRange(const DocumentHeader& header, const DocumentKey& like, const DocumentRange& range);

void registerRangePrint(xbase::FunctionTable& table);

}  // namespace gm::documents
