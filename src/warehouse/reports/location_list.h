// The positions of a document by location (DRUK_LOK, Alt+F9 and a menu
// item of the document register): one line per position of the
// highlighted document - location, index, the first 40 characters of the
// product's name and the quantity (picture MEMIL) separated by blanks -
// sorted as text, so by location and then index, printed through a report
// object named "Wydruk " under the title lines "Dokument " + kind + " " +
// number + "   Magazyn:" + warehouse and "Pozycje wg lokalizacji" and the
// column line. The user picks the device (printer, print file, export).
//
// Needs the register's tables and the current console; one thread.
#pragma once

#include <string>
#include <vector>

#include "library/output/column_layout.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/reports/report_computation.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::reports {

struct LocationListing {
  std::string columnLine;
  std::vector<output::FormattedLine> lines;  // sorted as text
};

// The listing of the positions; `quantityPicture` is MEMIL.
LocationListing locationListing(const std::vector<documents::DocumentPosition>& positions,
                                const ProductLookup& products, const std::string& quantityPicture);

// The title line of the document.
std::string locationListingTitle(const documents::DocumentKey& key);

// The listing through a report object on the device the caller prepared;
// false when the user stopped it.
bool printLocationListing(const LocationListing& listing, const std::string& title);

// DRUK_LOK.
void registerLocationList(xbase::FunctionTable& table);

}  // namespace gm::reports
