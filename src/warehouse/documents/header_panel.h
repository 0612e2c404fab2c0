// What the header register shows of a header: its line in the list
// (DS_DN), the column header and the labels of the side panel (NAGDN), and
// the side panel of the highlighted header - contractor with its address,
// receiver, invoice, order, work order and pro-forma numbers, remarks and
// the default operation kind. The header form (header_form.cpp) edits the
// same places.
//
// Values are hidden where the user may not see them (MEMBEZCEN without
// level 2). Draws on the current console; one thread.
#pragma once

#include <optional>
#include <string>

#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {

namespace panel {
inline constexpr int kLabelCol = 1, kValueCol = 11;
inline constexpr int kWarehouseRow = 4, kDocumentRow = 5, kDateRow = 6, kContractorRow = 8, kReceiverRow = 13;
inline constexpr int kInvoiceRow = 16, kValueRow = 17, kOrderRow = 18, kWorkOrderRow = 19;
inline constexpr int kRemarksRow = 21, kOperationRow = 22;
inline constexpr int kConsignmentCol = 22, kCounterWarehouseCol = kValueCol + 18;
}  // namespace panel

// The label of the contractor for the kind.
std::string contractorLabel(std::optional<DocumentKind> kind);
// NAGDN.
void drawHeaderLabels(std::optional<DocumentKind> kind, bool allKinds);
// The panel with the header's values.
void paintHeaderPanel(const DocumentHeader& header);
// The name lines and address under the contractor (F_OPIS), the address
// line under the receiver (F_ODB); blank for one that is no customer.
void paintContractorAddress(const std::string& contractor);
void paintReceiverAddress(const std::string& receiver);
// The list line of a header, cut to `width`.
std::string headerRowText(const DocumentHeader& header, bool allKinds, std::size_t width);

}  // namespace gm::documents
