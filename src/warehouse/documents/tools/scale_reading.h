// The scale reading of a receipt position (WEKAS, Tab on the quantity of a
// PZ): the weight file the scale writes - its first 128 bytes, units "g"
// dropped and line ends read as blanks so that readings written one per
// line are not run together - adds up to the gross weight; a tare may be
// taken from a packaging receipt of the supplier; the quantity becomes
// gross - tare (never below 0: a reading lighter than its packaging is
// refused) with the remark "Brutto:... Opak:... <mag>PZ+<nr>"; the file is
// then renamed to a backup name that no earlier reading holds, so a
// reading is used once and no backup is overwritten.
//
// The weight file's directory is WAGAKAT when the session sets it, else
// the scale drive's "o:\home\waga\" through the drive map.
//
// Needs the console for the tare's choice; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// CZYSC: "g" dropped, carriage returns and line feeds made blanks, trimmed.
std::string cleanedReading(std::string_view raw);
// WAGSUM: the sum of the blank-separated numbers.
double readingSum(std::string_view cleaned);

// The remark of a reading; `receipt` empty without a tare document.
std::string readingRemark(double gross, double tare, std::string_view packagingWarehouse, std::string_view receipt);

// The quantity of a reading: gross - tare, none when that is below 0.
std::optional<double> netQuantity(double gross, double tare);

// WEKAS (remark variable, quantity variable: by name) and the helpers
// CZYSC, WAGSUM.
void registerScaleFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
