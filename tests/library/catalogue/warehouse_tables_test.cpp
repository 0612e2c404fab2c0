// The warehouse sections: every table created in an empty data set and read
// back by an independent reader (Debian's libdbd-xbase-perl, skipped when
// it is missing), and the upgrades of tables written by older versions.
#include <gtest/gtest.h>

#include <sstream>

#include "library/catalogue/host_path.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/structure_check.h"
#include "library/catalogue/table_pattern.h"
#include "support/perl_xbase.h"
#include "warehouse_fixture.h"

namespace gm::catalogue {
namespace {

using testing::WarehouseTablesTest;
using xbase::Value;

// Prints each field as "F:NAME TYPE WIDTH DECIMALS", then for each index
// file "K:key|for" as stored in its header; XBase::Index opens each index
// without a FOR condition (it knows no conditional headers).
const char* kReader = R"PERL(
use strict;
use XBase;
use XBase::Index;
my $t = XBase->new($ARGV[0]) or die XBase->errstr;
my @names = $t->field_names;
my @types = $t->field_types;
my @lengths = $t->field_lengths;
my @decimals = $t->field_decimals;
print "F:$names[$_] $types[$_] $lengths[$_] $decimals[$_]\n" for 0 .. $#names;
for my $ntx (@ARGV[1 .. $#ARGV]) {
  open(my $in, '<:raw', $ntx) or die "$ntx: $!";
  read($in, my $header, 538) == 538 or die "$ntx: short header";
  my ($key, $for) = unpack('x22 Z256 x4 Z256', $header);
  if ($for eq '') {
    my $index = XBase::Index->new($ntx, type => 'C') or die XBase::Index->errstr;
    $index->prepare_select;
  }
  print "K:$key|$for\n";
}
)PERL";

// The next test covers exactly these numbers, so a new warehouse table must be added here to be
// created and read back.
constexpr int kWarehouseTables[] = {18, 48, 54, 57, 70, 71, 72, 73, 74, 75, 76,  77, 78,
                                    79, 80, 81, 82, 83, 84, 85, 86, 89, 90, 108, 247};

// Compares two descriptions of each table: one built from the descriptor, the other printed by the
// Perl script from the files. Both list the fields first and then the indexes in descriptor order,
// so a difference in name, type, width, order, key or condition shows up in one text comparison.
TEST_F(WarehouseTablesTest, CreatesEveryWarehouseTableInAnEmptyDataSet) {
  if (!gm::testing::perlXBaseAvailable()) GTEST_SKIP() << "perl module XBase is not installed";
  for (int number : kWarehouseTables) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(openTable(number, "AP")) << (dialogs_.shown.empty() ? "" : dialogs_.shown.back());
    // The table is closed before another process reads its files.
    closeTable(number);
    // prepare() settles the directory. A descriptor straight from findTable() may have none, as
    // table 72 does, and *d.directory below would then be invalid.
    const TableDescriptor d = prepare(*findTable(number));
    std::string problem;
    const table::FieldList expectedFields = patternFields(d.fields, problem);
    ASSERT_TRUE(problem.empty()) << problem;

    std::ostringstream expected;
    // The script takes its first argument as the table and the rest as indexes, so the table's
    // path has to stay in front.
    std::vector<std::string> files{hostFile(*d.directory, d.file)};
    for (const table::FieldDef& f : expectedFields)
      expected << "F:" << f.name << ' ' << f.type << ' ' << f.width << ' ' << f.decimals << '\n';
    for (const IndexEntry& index : d.indexes) {
      files.push_back(hostFile(*d.directory, index.file));
      expected << "K:" << index.key << '|' << index.forCondition << '\n';
      // Each field named in a key or condition must also be in the table's own field list. This
      // names the missing field and its index, which the text comparison below could not do.
      for (const std::string* text : {&index.key, &index.forCondition})
        for (const std::string& name : fieldsNamedIn(*text))
          EXPECT_TRUE(std::any_of(expectedFields.begin(), expectedFields.end(),
                                  [&](const table::FieldDef& f) { return f.name == name; }))
              << name << " missing for " << index.file;
    }
    EXPECT_EQ(gm::testing::runPerl(kReader, files), expected.str());
  }
}

// The pattern table needs no rows, since its structure supplies the widths. Table 73 takes SWW,
// MAGAZYN and STANAKT from it. REZPZ of table 72 is not listed there, yet comes out at 15 places
// and 4 decimals, the same as the pattern's STANAKT.
TEST_F(WarehouseTablesTest, CreatedTablesTakeTheirWidthsFromThePatternTable) {
  makeTable("GMWZOR.DBF", {{"SWW", 'C', 9, 0}, {"STANAKT", 'N', 15, 4}, {"MAGAZYN", 'C', 4, 0}}, {});
  ASSERT_TRUE(openTable(73, "AP"));
  EXPECT_EQ(fieldOf(73, "SWW")->width, 9);
  EXPECT_EQ(fieldOf(73, "MAGAZYN")->width, 4);
  EXPECT_EQ(fieldOf(73, "STANAKT")->width, 15);
  EXPECT_EQ(fieldOf(73, "STANAKT")->decimals, 4);
  EXPECT_EQ(fieldOf(73, "NRKOL")->width, 6);  // not in the pattern table: the built-in layout
  ASSERT_TRUE(openTable(72, "AP"));
  EXPECT_EQ(fieldOf(72, "MAGAZYN")->width, 3);  // named by the minimum list: the list wins
  EXPECT_EQ(fieldOf(72, "REZPZ")->width, 15);
  EXPECT_EQ(fieldOf(72, "REZPZ")->decimals, 4);
}

// Opening table 71 first brings the small KC.DBF up to the full structure, and closing it makes
// the lookups below find the width for themselves. The 12 places of its SWW must then appear in
// each side table's descriptor, before any of those tables is opened.
TEST_F(WarehouseTablesTest, SideTablesTakeTheProductsIndexWidth) {
  makeTable("KC.DBF", {{"SWW", 'C', 12, 0}, {"STANAKT", 'N', 13, 3}}, {});
  ASSERT_TRUE(openTable(71, "P"));
  closeTable(71);
  for (int number : {18, 48, 89, 90, 72, 77}) {
    SCOPED_TRACE(number);
    const TableDescriptor d = *findTable(number);
    auto sww = std::find_if(d.fields.begin(), d.fields.end(), [](const FieldPattern& f) { return f.name == "SWW"; });
    ASSERT_NE(sww, d.fields.end());
    // std::get throws if the pattern holds its width in another form, so this also requires a
    // plain number.
    EXPECT_EQ(std::get<int>(sww->width), 12);
  }
  EXPECT_EQ(areas().table(71), nullptr);  // opened for the width and closed again
}

// No KC.DBF exists here, so each descriptor uses its own fallback, and they differ: 5 places for
// table 18, 6 for table 89.
TEST_F(WarehouseTablesTest, ProductNamesFallBackToFiveWithoutProducts) {
  const TableDescriptor names = *findTable(18);
  EXPECT_EQ(std::get<int>(names.fields.front().width), 5);
  const TableDescriptor history = *findTable(89);
  EXPECT_EQ(std::get<int>(history.fields.front().width), 6);
}

// The old file has no REZPZ. The upgrade adds it at the 14 places and 4 decimals that this file's
// STANAKT has, and the values already stored must come through the change unaltered.
TEST_F(WarehouseTablesTest, CardsWithoutReservationFromReceiptsGainItAtTheStockPrecision) {
  makeTable(
      "KM.DBF",
      {{"WYR", 'C', 1, 0}, {"MAGAZYN", 'C', 3, 0}, {"SWW", 'C', 6, 0}, {"STANAKT", 'N', 14, 4}, {"REZFA", 'N', 14, 4}},
      {{Value("M"), Value("001"), Value("A1"), Value(5.5), Value(1.25)}});
  ASSERT_TRUE(openTable(72, "P"));
  const table::FieldDef* added = fieldOf(72, "REZPZ");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->width, 14);
  EXPECT_EQ(added->decimals, 4);
  EXPECT_EQ(column(72, "STANAKT").at(0).num(), 5.5);
  EXPECT_EQ(column(72, "REZFA").at(0).num(), 1.25);
}

// Simple widening would add the blank at the end and turn "123" into "123 ". The numbers are kept
// right-aligned instead, so that they still sort as text in numeric order: "  12" comes before "
// 123". The rows give two values for three fields, which leaves KONTOPRZEC blank.
TEST_F(WarehouseTablesTest, ThreeCharacterItemNumbersMoveRight) {
  makeTable("DOKP.DBF", {{"WYR", 'C', 1, 0}, {"POZYCJA", 'C', 3, 0}, {"KONTOPRZEC", 'C', 5, 0}},
            {{Value("M"), Value("123")}, {Value("M"), Value(" 12")}, {Value("M"), Value("  1")}});
  ASSERT_TRUE(openTable(79, "P"));
  EXPECT_EQ(fieldOf(79, "POZYCJA")->width, 4);
  std::vector<std::string> items;
  for (const Value& v : column(79, "POZYCJA")) items.push_back(v.str());
  EXPECT_EQ(items, (std::vector<std::string>{" 123", "  12", "   1"}));
}

// The warehouse table's key in its older forms (the code left-aligned or
// right-aligned in a three-place KOD) becomes the one form documents name a
// warehouse in, once: the unit letter and the code in three places.
TEST_F(WarehouseTablesTest, WarehouseKeysOfAThreePlaceTableBecomeTheOneForm) {
  // "M1 " and "M 2" hold the code in different places, yet both end with it right-aligned after
  // the letter, as "M  1" and "M  2". The wholly blank key must stay blank.
  makeTable("JORG.DBF", {{"KOD", 'C', 3, 0}, {"NAZWA", 'C', 40, 0}},
            {{Value("M1 "), Value("LEWY")}, {Value("M 2"), Value("PRAWY")}, {Value("M12"), Value("DWUCYFROWY")},
             {Value("S3 "), Value("SKLEP")}, {Value("   "), Value("PUSTY")}});
  ASSERT_TRUE(openTable(83, "P"));
  EXPECT_EQ(fieldOf(83, "KOD")->width, 4);
  std::vector<std::string> keys;
  for (const Value& v : column(83, "KOD")) keys.push_back(v.str());
  EXPECT_EQ(keys, (std::vector<std::string>{"M  1", "M  2", "M 12", "S  3", "    "}));
  closeTable(83);
  // The second open meets keys already in the final form and must return them unchanged: a
  // conversion that shifted "M 12" again would show here.
  ASSERT_TRUE(openTable(83, "P"));  // nothing left to rewrite
  keys.clear();
  for (const Value& v : column(83, "KOD")) keys.push_back(v.str());
  EXPECT_EQ(keys, (std::vector<std::string>{"M  1", "M  2", "M 12", "S  3", "    "}));
}

TEST_F(WarehouseTablesTest, PositionsCarryTheFieldsOfTheirSet) {
  // The opens are asserted because fieldOf() returns null for a closed area too, and the checks
  // for absent fields below would then pass without looking at a table.
  for (int number : {77, 79, 82}) ASSERT_TRUE(openTable(number, "AP")) << number;
  for (int approved : {77, 82}) {
    for (const char* name : {"DATAKS", "DATA_AKT", "NR_UZYTK", "FK"}) EXPECT_TRUE(fieldOf(approved, name)) << name;
    EXPECT_FALSE(fieldOf(approved, "BLEDY"));
  }
  EXPECT_TRUE(fieldOf(79, "BLEDY"));
  EXPECT_FALSE(fieldOf(79, "DATAKS"));
  EXPECT_EQ(fieldOf(77, "DATAKS")->width, 4);
}

// Both files get the same rows, so any difference comes from the table's own rule for the added
// ODBIORCA. Table 76 fills it from OPIS for both documents. Table 78 does so for WZ only and
// leaves PZ at 15 blanks. DOSTAWCA is padded to the same 15 places.
TEST_F(WarehouseTablesTest, ReceiverDefaultsFollowTheDocumentSet) {
  const table::FieldList old{{"WYR", 'C', 1, 0}, {"RODZDOK", 'C', 2, 0}, {"OPIS", 'C', 40, 0}};
  const std::vector<std::vector<Value>> rows{{Value("M"), Value("WZ"), Value("KLIENT SP Z O O")},
                                             {Value("M"), Value("PZ"), Value("DOSTAWCA")}};
  makeTable("OBRN.DBF", old, rows);
  makeTable("DOKN.DBF", old, rows);
  ASSERT_TRUE(openTable(76, "P"));
  ASSERT_TRUE(openTable(78, "P"));
  auto texts = [&](int area) {
    std::vector<std::string> out;
    for (const Value& v : column(area, "ODBIORCA")) out.push_back(v.str());
    return out;
  };
  EXPECT_EQ(texts(76), (std::vector<std::string>{"KLIENT SP Z O O", "DOSTAWCA       "}));
  EXPECT_EQ(texts(78), (std::vector<std::string>{"KLIENT SP Z O O", std::string(15, ' ')}));
}

// The directories are compared after prepare(), which works them out from the data classes. The
// fixture sends 09_MAG to a directory of its own, since files of the same name would otherwise
// overwrite each other.
TEST_F(WarehouseTablesTest, WorkingAndArchivedHeadersShareTheFileNameNotTheDirectory) {
  const TableDescriptor working = prepare(*findTable(76));
  const TableDescriptor archived = prepare(*findTable(81));
  EXPECT_EQ(working.file, archived.file);
  EXPECT_EQ(working.dataClass, "05_DO1");
  EXPECT_EQ(archived.dataClass, "09_MAG");
  EXPECT_NE(working.directory, archived.directory);
  EXPECT_EQ(indexFiles(working), indexFiles(archived));
  EXPECT_EQ(archived.alias, "AR");
}

// Looks at descriptors as findTable() gives them, without prepare(). Table 72 has no directory at
// this stage, while table 73 carries the bare text DIRKM beside a default path.
TEST_F(WarehouseTablesTest, DescriptorsKeepTheirTextsAndDirectorySources) {
  const TableDescriptor cards = *findTable(72);
  // Asserted because the fourth entry is read next. Its condition keeps cards whose STANAKT, less
  // four of the reservation fields and plus REZPZ and REZFD, is above zero.
  ASSERT_EQ(cards.indexes.size(), 4u);
  EXPECT_EQ(cards.indexes[3].file, "KM4.NTX");
  EXPECT_EQ(cards.indexes[3].forCondition,
            "(FIELD->STANAKT-FIELD->REZFA-FIELD->REZUM-FIELD->REZWZ-FIELD->REZIN+FIELD->REZPZ+FIELD->REZFD)>0");
  EXPECT_FALSE(cards.directory.has_value());
  const TableDescriptor lots = *findTable(73);
  EXPECT_EQ(lots.directory, "DIRKM");
  EXPECT_EQ(lots.defaultDirectory, "\\QD\\GM\\");
  EXPECT_EQ(lots.fields.front().name, "CENAZA");  // the minimum list comes first, as given
  const TableDescriptor items = *findTable(82);
  EXPECT_EQ(items.indexes[2].key,
            "FIELD->SWW+FIELD->WYR+FIELD->MAGAZYN+DTOS(FIELD->DATAD)+FIELD->PRZYROZ+FIELD->RODZDOK+FIELD->NRDOK");
}

}  // namespace
}  // namespace gm::catalogue
