// The positions of a document by location: lines sorted by location and
// then index (a position without a location first), the product's name
// cut to 40 characters, the quantity through MEMIL; and the listing printed
// through a report object with its title lines and column line.
#include "report_tables_fixture.h"
#include "library/output/output_path.h"
#include "warehouse/reports/location_list.h"

namespace gm::reports {
namespace {

// Builds the listing from a handful of positions and checks it twice, first as formatted lines and
// then as a printed page. positions() supplies the rows out of order and products() the names, and
// locationListing() joins and sorts them under the quantity picture. The printing test passes the
// same listing on to a file and reads it back, so it depends on the output being ended first.
class LocationList : public test::ReportTables {
 protected:
  LocationList() { set.parameter("DL_S", xbase::Value(15)); }

  // The rows are given unsorted, with two in A-01 whose indexes are in reverse, so both sort keys
  // have work to do.
  static std::vector<documents::DocumentPosition> positions() {
    const documents::DocumentKey wz = test::key("  1", "WZ", "-", "24/0000002");
    const struct {
      const char* location;
      const char* index;
      double quantity;
    } rows[] = {{"B-02", "AB01", 4}, {"A-01", "CD01", 1.5}, {"A-01", "AB02", 2}, {"", "ZZ99", 7}};
    std::vector<documents::DocumentPosition> all;
    for (const auto& r : rows) {
      documents::DocumentPosition p = test::position(wz, r.index, r.quantity, 5.00);
      p.location = r.location;
      all.push_back(p);
    }
    return all;
  }

  static ProductLookup products() {
    return [](std::string_view index) -> const ProductFacts* {
      // Static, so the pointers handed out stay valid after the lookup returns. The transparent
      // comparison lets find() take the string_view directly. ZZ99 is absent on purpose of the
      // blank name it must produce.
      static const std::map<std::string, ProductFacts, std::less<>> known{
          {"AB01", {.name = codepage::pl852("Śruba ocynkowana")}},
          {"AB02", {.name = codepage::pl852("Nakrętka")}},
          {"CD01", {.name = codepage::pl852("Łożysko kulkowe dwurzędowe, stal nierdzewna, typ 2204")}}};
      const auto found = known.find(index);
      return found == known.end() ? nullptr : &found->second;
    };
  }

  static std::string utf8(const output::FormattedLine& line) { return codepage::utf8FromPl852(line.joined()); }
};

TEST_F(LocationList, PositionsSortedByLocationThenIndex) {
  const LocationListing listing = locationListing(positions(), products(), "9999999.999");
  ASSERT_EQ(listing.lines.size(), 4u);
  // The columns add up as 7 for the location, 16 for the index (15 from DL_S and a space), 40 for
  // the name and 12 for the quantity. ZZ99 has no known product, so the rest of its index column
  // and the whole name, 12 + 40, stay blank.
  EXPECT_EQ(utf8(listing.lines[0]), "       ZZ99" + std::string(12 + 40, ' ') + "       7.000");
  EXPECT_EQ(utf8(listing.lines[1]), "A-01   AB02" + std::string(12, ' ') + "Nakrętka" + std::string(32, ' ') + "       2.000");
  EXPECT_EQ(utf8(listing.lines[2]), "A-01   CD01" + std::string(12, ' ') + "Łożysko kulkowe dwurzędowe, stal nierdze       1.500");
  EXPECT_EQ(utf8(listing.lines[3]), "B-02   AB01" + std::string(12, ' ') + "Śruba ocynkowana" + std::string(24, ' ') + "       4.000");
  EXPECT_EQ(codepage::utf8FromPl852(listing.columnLine), "Lokal. Indeks" + std::string(10, ' ') + "Nazwa" + std::string(35, ' ') + "       Ilość");
}

TEST_F(LocationList, PrintedThroughAReportObjectUnderItsTitles) {
  // Set before printing starts, as the page is filled up to this length.
  output::OutputPath::current().printer().pageLength = 20;
  const LocationListing listing = locationListing(positions(), products(), "9999999.999");
  ASSERT_TRUE(output::directOutputToFile("LOKAL.PRN", false));
  EXPECT_TRUE(printLocationListing(listing, locationListingTitle(test::key("  1", "WZ", "-", "24/0000002"))));
  // The output is ended before the file is read, so that everything printed is in it.
  ASSERT_TRUE(output::endOutputToFile());
  const std::vector<std::string> lines = testing::printFileLines(set.root() + "/LOKAL.PRN");
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_TRUE(lines[2].starts_with("|Dokument WZ 24/0000002   Magazyn:  1 |")) << lines[2];
  EXPECT_TRUE(lines[3].starts_with("|       Pozycje wg lokalizacji        |")) << lines[3];
  EXPECT_TRUE(lines[6].starts_with("Lokal. Indeks")) << lines[6];
  EXPECT_TRUE(lines[7].starts_with("       ZZ99")) << lines[7];
  EXPECT_TRUE(lines[10].starts_with("B-02   AB01")) << lines[10];
  EXPECT_TRUE(lines[19].starts_with("KONIEC WYDRUKU")) << lines[19];
}

}  // namespace
}  // namespace gm::reports
