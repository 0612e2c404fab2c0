/*
 * Prints the positions of the document highlighted in the register, ordered by location. The
 * positions are first copied out of the table, then formatted into finished lines and sorted, and
 * only then is the user asked for a device. The print block handed to the chooser feeds those
 * lines to a report object, so printing reads no tables. Cells and column titles are laid out from
 * the same widths and have to be changed together.
 */
#include "warehouse/reports/location_list.h"

#include <algorithm>

#include "library/output/output_chooser.h"
#include "library/output/report_object.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "platform/xbase/picture.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/reports/product_facts.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {
namespace {

constexpr int kLocationWidth = 6;
constexpr int kNameWidth = 40;

// Fills up with blanks on the right and never cuts: Indeks at width 15 gets nine blanks, a text
// already longer stays as it is.
std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// DRUK_LOK on the highlighted document of the register.
void printByLocation() {
  table::Table* headers = documents::headerTable(documents::SetSide::Browsed);
  table::Table* positions = documents::positionTable(documents::SetSide::Browsed);
  // Without tables, on an empty or passed end of the register, or without the right to print, the
  // command ends silently. The null test has to come before eof.
  if (headers == nullptr || positions == nullptr || headers->eof() || !session::UserSession::current().mayPrint())
    return;
  const documents::DocumentKey key = documents::currentRecord<documents::DocumentHeader>(*headers).key;
  std::vector<documents::DocumentPosition> found;
  {
    // The block ends the hold on the table's place as soon as the positions are copied, before the
    // device dialog opens.
    const documents::TablePlace place(*positions);
    for (documents::StoredPosition& stored : documents::documentPositions(*positions, key))
      found.push_back(std::move(stored.position));
  }
  ProductFactsCache products;
  const LocationListing listing = locationListing(found, products.lookup(), sessionText("MEMIL", "9999999999.999"));
  const std::string title = locationListingTitle(key);
  // Not a document report: the register's report hooks stay out of it.
  xbase::Routine routine("DRUK_LOK");
  // Declared after the routine is entered, so it hides a variable of that name in the callers only
  // until this function ends.
  xbase::context().memvars.declarePrivate("NT", xbase::Value(""));
  output::ChooserRequest request;
  request.report.name = "Wydruk ";
  request.hideScreen = true;
  request.report.switches.noEndLine = true;
  // The block refers to the local listing and title, so it may run only while chooseOutput is
  // active. Whether the user stopped the printing is not passed on.
  request.report.switches.ownPrint = xbase::Value(xbase::nativeBlock([&](std::span<xbase::Value>) {
    printLocationListing(listing, title);
    return xbase::Value();
  }));
  output::chooseOutput(request);
}

}  // namespace

bool printLocationListing(const LocationListing& listing, const std::string& title) {
  output::ReportObject object([&](output::ReportObject& self, std::optional<std::size_t> item) {
    // The object also calls without an item; only calls with one add a line. The items run over
    // the listing's lines, as execute gets their count.
    if (item) self.addLine(listing.lines[*item]);
  });
  object.name = "Wydruk ";
  object.setTitle(1, title);
  object.setTitle(2, "Pozycje wg lokalizacji");
  object.addPageHeader(listing.columnLine);
  return object.execute(listing.lines.size());
}

LocationListing locationListing(const std::vector<documents::DocumentPosition>& positions,
                                const ProductLookup& products, const std::string& quantityPicture) {
  // At least the six characters of the title, and as wide as the longest index met: with a setting
  // of 15 and an index of 18 the column is 18. The lower bound also keeps a negative setting out
  // of the unsigned width.
  auto indexWidth = static_cast<std::size_t>(std::max(sessionNumber("DL_S", 15), 6));
  for (const documents::DocumentPosition& p : positions) indexWidth = std::max(indexWidth, p.index.size());
  // The width is measured by formatting a zero: ten digits, a point and three decimals give 14.
  const int quantityWidth = static_cast<int>(xbase::transform(xbase::Value(0.0), quantityPicture).value_or("").size());
  const output::ColumnLayout layout({{kLocationWidth, false},
                                     {static_cast<int>(indexWidth), false},
                                     {kNameWidth, false},
                                     {quantityWidth, true}});
  LocationListing listing;
  for (const documents::DocumentPosition& p : positions) {
    // A product that is not found leaves the name blank; the position is still listed.
    const ProductFacts* product = products(p.index);
    listing.lines.push_back(layout.format({xbase::Value(p.location), xbase::Value(p.index),
                                           xbase::Value(product != nullptr ? product->name : std::string()),
                                           xbase::Value(xbase::transform(xbase::Value(p.quantity), quantityPicture)
                                                            .value_or(""))}));
  }
  // Fixed column widths make the comparison of whole lines go by location, then index. Quantities
  // are right-aligned, so for the same product 5.000 comes before 12.000, as a blank sorts below a
  // digit.
  std::stable_sort(listing.lines.begin(), listing.lines.end(),
                   [](const output::FormattedLine& a, const output::FormattedLine& b) { return a.joined() < b.joined(); });
  const std::string quantityTitle = codepage::pl852("Ilość");
  // The blank in front of Nazwa is the separator, hence the width of one more than the name
  // column. The quantity title is five characters in this code page and is pushed right: a width
  // of 14 puts nine blanks before it, a width under 5 none.
  listing.columnLine = padded("Lokal.", kLocationWidth) + " " + padded("Indeks", indexWidth) +
                       padded(" Nazwa", kNameWidth + 1) + " " +
                       std::string(static_cast<std::size_t>(std::max(0, quantityWidth - 5)), ' ') + quantityTitle;
  return listing;
}

std::string locationListingTitle(const documents::DocumentKey& key) {
  return "Dokument " + key.kind + " " + key.number + "   Magazyn:" + key.warehouse;
}

void registerLocationList(xbase::FunctionTable& table) {
  // Arguments are ignored, since the document is taken from the register's current record.
  table.add("DRUK_LOK", [](xbase::Args&) {
    printByLocation();
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::reports
