// The printed listings of the product dictionaries' registers: barcodes
// (report start STAWKKRES asking a range of indexes, with the product's
// stock, unit and names), PKWiU codes with their VAT rates, CN codes with
// the description wrapped under its first line, and the range dialog of
// the substitutes' listing (SWSUBI). A range is kept as public variables
// that the table's filter, a constant text, reads.
//
// Called by the report driver while a report of the current work area
// prints; one thread.
#pragma once

#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// The preview of a dictionary's listing: its heading (PL852) in the frame
// of rows 3 to 23, its "Grupa" entry switched off; a row of it inside the
// frame.
void writePreviewHeading(const std::string& text);
void writePreviewRow(int row, const std::string& text);

// STAWKKRES, SWSUBI; WGLO, WNAG, WLIN (and for barcodes ENAG, ELIN) of the
// suffixes KKRES, SWWKU, KODYUE; WGLOSUBI.
void registerDictionaryListingFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
