// The barcode and expiry fields of the position form: FKODPAS takes the
// index of a known barcode (the barcodes table, catalogue 90) and checks it
// as the index field would; an unknown barcode may be tied to an index typed
// in a dialog (JESTWKC: the product must exist) and is then recorded.
// With MEMPGDN on, the first barcode accepted in a form saves it at once.
// WAZNY1 warns of an expiry date already past and accepts it.
//
// Codes and indexes are sought as values. Need the register's tables and
// the console for the dialog; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The index the barcodes table gives the code, if it knows it.
std::optional<std::string> indexOfBarcode(std::string_view code);

bool checkBarcode();  // FKODPAS (R_KPAS, setting R_SWW)
bool checkExpiry();   // WAZNY1 (R_WAZNYDO)

// FKODPAS, WAZNY1, JESTWKC(variable).
void registerBarcodeEntry(xbase::FunctionTable& table);

}  // namespace gm::documents
