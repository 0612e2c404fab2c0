// The header edit buffers of the document register (R_WYR ... R_NRPRZEWOZ,
// bound one to one to the header fields; R_NRFAKT to NRFAKTURY and R_WARTF
// to WARTFAKT) and the register values around them: the kind of the
// current header TYP_DOK, the kind chosen in the kind menu WYB_DOK ("**"
// for all), the register's warehouse limit T_WYR/T_MAGAZYN and the number
// proposed by numbering R_NUMER.
//
// Reads and writes the current context's memory variables; one thread.
#pragma once

#include <array>
#include <string>

#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/record_buffers.h"

namespace gm::documents {

inline constexpr std::array<BufferField, 19> kHeaderBuffers{{
    {"WYR", "R_WYR"},       {"MAGAZYN", "R_MAGAZYN"},   {"PRZYROZ", "R_PRZYROZ"},   {"NRDOK", "R_NRDOK"},
    {"WYR1", "R_WYR1"},     {"MAG1", "R_MAG1"},         {"DATAD", "R_DATAD"},       {"OPIS", "R_OPIS"},
    {"ODBIORCA", "R_ODBIORCA"}, {"NRFAKTURY", "R_NRFAKT"}, {"WARTFAKT", "R_WARTF"}, {"NRZAM", "R_NRZAM"},
    {"UWAGI", "R_UWAGI"},   {"NRZLEC", "R_NRZLEC"},     {"NRPROF", "R_NRPROF"},     {"RODZOPN", "R_RODZOPN"},
    {"KONTOPRZEN", "R_KONTOPRZEN"}, {"KONTO4N", "R_KONTO4N"}, {"NRPRZEWOZ", "R_NRPRZEWOZ"},
}};

inline constexpr std::string_view kAllKindsChoice = "**";

// The header in the buffers, its kind TYP_DOK.
DocumentHeader headerFromBuffers();
DocumentKey keyFromBuffers();
// The kind of the current header (TYP_DOK), when it is one of the thirteen.
std::optional<DocumentKind> currentKind();
// The sign of the buffers (R_PRZYROZ), ' ' when empty.
char currentSign();

// The sign of a new header of the kind: "-" for issues, " " for IN (its
// sign is chosen in the form) and PC, the transfer mode RODZDMM for MM,
// "+" for the rest.
std::string signForNewHeader(DocumentKind kind);
// The sign the register holds for the kind shown while no header is
// loaded: a new header's, blank for transfers and for all kinds.
std::string shownKindSign();

// The register's warehouse limit.
struct WarehouseLimit {
  std::string unit;       // T_WYR: "" no limit
  std::string warehouse;  // T_MAGAZYN: "" the unit only
  bool any() const { return !unit.empty(); }
};
WarehouseLimit warehouseLimit();

// WYB_DOK is "**".
bool allKindsShown();

}  // namespace gm::documents
