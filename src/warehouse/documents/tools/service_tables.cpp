/*
 * Opens the service module's orders or parts list in a fixed work area for the life of an object,
 * and converts texts between the two code pages in use. The constructor first looks for a table
 * already open in its area and borrows it; otherwise it builds a descriptor and opens the file
 * itself. Only in the second case does the destructor close the area.
 */
#include "warehouse/documents/tools/service_tables.h"

#include "library/catalogue/catalogue.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/paths.h"
#include "library/catalogue/table_pattern_text.h"
#include "library/catalogue/text_utilities.h"
#include "platform/codepage/cpxchange.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::charField;
using catalogue::numField;

// Shared, no messages, the structure left unchecked.
constexpr const char* kOpenMode = "HES";
constexpr const char* kCreateMode = "APE";

// The directory is read from the session at each call, so a changed MEMPSERWIS applies from the
// next open. Both tables are indexed on ROK+KODZL, a key of 12 characters with the year first,
// although SPECYF stores KODZL before ROK.
catalogue::TableDescriptor descriptor(ServiceTable::Which which) {
  const bool orders = which == ServiceTable::Which::Orders;
  std::vector<catalogue::FieldPattern> fields =
      orders ? std::vector<catalogue::FieldPattern>{charField("ROK", 2), charField("KODZL", 10), charField("ISAM", 10),
                                                    charField("KLIENT", 15), charField("FAKTURA", 10), charField("BLOK", 1)}
             : std::vector<catalogue::FieldPattern>{
                   charField("KODZL", 10), charField("ROK", 2), charField("TYPS", 1), charField("TYPP", 1),
                   charField("KODUS", 15), charField("NAZUS", 40), numField("CZAS", 10, 2), numField("CENA", 12, 2),
                   numField("CENB", 12, 2), numField("CENBN", 12, 2), charField("VAT", 2), charField("DOSTAWA", 13),
                   charField("SWW", 14), charField("MIARA", 6), charField("KMAG", 2), numField("CENN", 12, 2),
                   numField("RABAT", 10)};
  catalogue::PrepareOptions options;
  options.path = catalogue::pathSlash(textValue("MEMPSERWIS"));
  return catalogue::prepare(
      catalogue::adHocTable(orders ? kServiceOrdersArea : kServicePartsArea, orders ? "SV" : "SVP",
                            std::nullopt, orders ? "SERWIS.dbf" : "SPECYF.dbf", std::nullopt, std::nullopt,
                            {catalogue::ntx(orders ? "SERWIS1.ntx" : "SPECYF1.ntx", "ROK+KODZL")}, std::move(fields)),
      options);
}

}  // namespace

// A second object for the same table shares the first one's open table, so the object that opened
// it must outlive the others.
ServiceTable::ServiceTable(Which which, bool create)
    : area_(which == Which::Orders ? kServiceOrdersArea : kServicePartsArea) {
  table_ = catalogue::openedTable(area_);
  if (table_ != nullptr) return;
  table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
  openedHere_ = catalogue::dbfOpen(descriptor(which), create ? kCreateMode : kOpenMode);
  // A failed open leaves a null pointer. Test the object as a bool before using operator*, which
  // dereferences without a check.
  table_ = openedHere_ ? catalogue::openedTable(area_) : nullptr;
}

ServiceTable::~ServiceTable() {
  // Pointers handed out by get() must not be used after this close.
  if (openedHere_) catalogue::closeTable(area_);
}

// The letters have different bytes in the two pages: "Ł" is A3 in Windows-1250 and 9D in PL852.
// Unconverted texts with Polish letters would therefore neither compare equal nor display
// properly.
std::string fromServiceText(std::string_view text) {
  return codepage::exchangeLetters(text, codepage::LetterRow::Windows1250, codepage::LetterRow::Pl852).text;
}

std::string toServiceText(std::string_view text) {
  return codepage::exchangeLetters(text, codepage::LetterRow::Pl852, codepage::LetterRow::Windows1250).text;
}

}  // namespace gm::documents
