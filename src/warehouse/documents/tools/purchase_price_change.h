// PROCCENY: the purchase prices of every position of a working receipt
// raised (or lowered) by a percentage, each stored with the field's two
// decimals. The positions are locked before any is changed and written as
// one unit of work; a position held by another workstation is skipped
// silently and keeps its price.
//
// The dialog asks "Podaj procent zmiany:" and the confirmation ("Rezygnacja"
// preselected). Acts on the current context's tables; one thread.
#pragma once

#include <string>

#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

struct PriceChangeOutcome {
  bool changed = false;
  int positions = 0;
  std::string message;  // PL852; empty when the change was made
};

PriceChangeOutcome changePurchasePrices(const DocumentKey& document, double percent);

// The register tools by name: PROCCENY on the working set's current
// header, the scale reading (scale_reading.h), the price-change report
// (price_change_report.h), the serial split (serial_split.h) and the
// operation kinds on positions (position_operation_kinds.h), the
// packaging document (packaging_document.h), the service orders
// (service_orders.h), the service transfer (service_transfer.h) and the
// price calculation (price_calculation.h) and the labels
// (document_labels.h).
void registerPriceToolFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
