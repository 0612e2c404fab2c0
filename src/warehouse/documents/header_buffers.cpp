/*
 * Turns the document register's memory variables into typed values: a header or key, a kind, a
 * sign, the warehouse limit. Nothing is cached, so each call sees the variables as they stand at
 * that moment.
 */
#include "warehouse/documents/header_buffers.h"

#include "warehouse/documents/session_values.h"

namespace gm::documents {

DocumentHeader headerFromBuffers() {
  DocumentHeader header = recordFromBuffers<DocumentHeader>(kHeaderBuffers);
  // kHeaderBuffers has no entry for the kind, so without this line the header and any key built
  // from it would lack TYP_DOK.
  header.key.kind = textValue("TYP_DOK");
  return header;
}

DocumentKey keyFromBuffers() { return headerFromBuffers().key; }

std::optional<DocumentKind> currentKind() { return kindFromCode(textValue("TYP_DOK")); }

char currentSign() {
  const std::string sign = textValue("R_PRZYROZ");
  return sign.empty() ? ' ' : sign[0];
}

std::string signForNewHeader(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::WZ: case DocumentKind::RW: case DocumentKind::WD: case DocumentKind::RS: return "-";
    case DocumentKind::IN: case DocumentKind::PC: return " ";
    // Just the first character of RODZDMM counts; the empty case is tested apart so that the sign
    // is one blank, not an empty text.
    case DocumentKind::MM: return textValue("RODZDMM").empty() ? " " : textValue("RODZDMM").substr(0, 1);
    default: return "+";
  }
}

std::string shownKindSign() {
  const std::optional<DocumentKind> kind = kindFromCode(textValue("WYB_DOK"));
  return kind && kind != DocumentKind::MM ? signForNewHeader(*kind) : " ";
}

WarehouseLimit warehouseLimit() { return {trimmedValue("T_WYR"), textValue("T_MAGAZYN")}; }

bool allKindsShown() { return textValue("WYB_DOK") == kAllKindsChoice; }

}  // namespace gm::documents
