// The values a document's form reads besides the header and positions,
// declared as private values of the print: NAZMAG1 and NAZMAG2 (the names
// of the warehouse and the counter-warehouse when warehouse names are in
// use, exchanged on the receiving side of an MM), the partner of a PZ, WD
// or WZ (S_KP, S_MIASTO, S_ULICA, S_NAZWA1 to S_NAZWA3), and for a WZ the
// receiver (S_KPOD, S_MIASTOOD, S_ULICAOD, S_NAZWA1OD to S_NAZWA3OD,
// S_NIPOD, S_UWAGI_SKOD), whose delivery address, when it has one,
// replaces its post code, street and town; for a WZ with an invoice, order
// or pro-forma number FPLA (payment form), FODBI (transport) and FODEB
// (received by) from the invoice data (invoice_details.h). Values without a partner are
// empty texts, so a form's expressions always find them.
//
// Partners are looked up by their code. Needs the data set's tables; the
// current routine's frame receives the values.
#pragma once

#include "warehouse/documents/document_records.h"

namespace gm::documents {

// The receiver's delivery address (not applied by the range print).
enum class DeliveryAddress { Applied, Ignored };

void declareDocumentValues(const DocumentHeader& header, DeliveryAddress delivery = DeliveryAddress::Applied);

}  // namespace gm::documents
