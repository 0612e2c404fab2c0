// External document pairs: an approved document written out as a pair and
// read back as a working document, the fields the export fills, pair names
// that could leave their directory, the printed preview's columns, pairs
// that are not what the exchange writes, products that do not match, the
// cards given the pair's group and barcodes, and an import that fails or
// is killed midway leaving the whole document or none of it.
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <unistd.h>

#include "approval_fixture.h"
#include "platform/table/table_error.h"
#include "platform/table/work_areas.h"
#include "support/child_process.h"
#include "warehouse/documents/barcode_entry.h"
#include "warehouse/documents/exchange_pairs/pair_export.h"
#include "warehouse/documents/exchange_pairs/pair_files.h"
#include "warehouse/documents/exchange_pairs/pair_import.h"
#include "warehouse/documents/exchange_pairs/pair_preview.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;

// Answers every question with what it was set up to give.
class RuleQuestions final : public ImportQuestions {
 public:
  // Left unset, both answers come back as nullopt, and an import then leaves out a product it has
  // to ask about.
  std::optional<std::string> contractor, product;
  // Counts over the life of the fixture and is not reset between imports, so a test with two
  // imports expects the sum of both.
  int productQuestions = 0;
  std::optional<std::string> contractorFor(const ExternalHeader&, const std::optional<Customer>&) override {
    return contractor;
  }
  std::optional<std::string> productFor(const ExternalPosition&, const std::optional<cards::ProductCard>&) override {
    ++productQuestions;
    return product;
  }
};

// Each test starts with one approved PZ+ document of two positions in the set's approved tables,
// and with an empty directory for its pairs. Tests export that document, alter the pair's files
// where they need to, import it into the working set and compare the two sets.
class ExternalPairsTest : public ApprovalTest {
 protected:
  ExternalPairsTest() {
    directory = set.root() + "/pary/";
    ::mkdir(directory.c_str(), 0755);
    // The units matter: an import compares the unit in the pair with the one on the local card, so
    // a test can turn B2 into an unmatched product by changing nothing but the unit.
    namedProduct("A1", "Śruba", "M8", "szt");
    namedProduct("B2", "Nakrętka", "", "kg");
    DocumentPosition first = line("A1", 3, 5);
    first.salePrice = 7;
    first.position = positionNumber(1);
    first.operationKind = "Z01";
    first.remark = "pierwsza";
    // No card is given this barcode here, so finding A1 by it after an import shows that the
    // import recorded it.
    first.barcode = "5900000000017";
    DocumentPosition second = line("B2", 2.5, 4);
    // Numbered 4 rather than 2, so a test can tell a position number that was carried over from
    // one counted afresh.
    second.position = positionNumber(4);
    DocumentHeader h;
    // The source key is a member with its own initialiser, which runs before this constructor
    // body, so it is ready to use here.
    h.key = source;
    h.date = kMarch5;
    h.contractor = "DOST1";
    h.remarks = "z transportem";
    h.workOrder = "ZL/7";
    set.document(DocumentSet::Approved, h, {first, second});
  }

  void namedProduct(const char* index, const char* name, const char* second, const char* unit) {
    cards::ProductCard p;
    p.index = index;
    p.name = polish(name);
    p.secondName = second;
    p.unitOfMeasure = unit;
    p.levelFlags = "0000000000";
    set.product(p);
  }

  // A field of the pair's position record written as another system would.
  static void setPositionField(const PairPath& pair, std::uint32_t recno, const char* field, xbase::Value value) {
    // Edits the pair's table directly, past the export, to stand for a pair from another system.
    // The pair must already exist. An ASSERT in this helper ends only the helper, so a failed open
    // is reported but the calling test goes on.
    table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
    // Selecting 0 makes a free work area current, and its number is read afterwards so that
    // exactly this area is used and closed again without disturbing the others.
    areas.select(0);
    const int area = areas.current();
    ASSERT_TRUE(areas.use({pair.positionsFile(), "", true, false}));
    table::Table& rows = *areas.table(area);
    rows.goTo(recno);
    rows.setField(rows.layout().find(field), value);
    // Closed before returning, so that the import which follows opens the file itself and reads
    // the changed value.
    areas.close(area);
  }
  static void otherUnitInSecondPosition(const PairPath& pair) { setPositionField(pair, 2, "JEDNMIARY", xbase::Value("op")); }

  // The markers of the pair: the header's, then each position's.
  std::vector<std::string> markers(const PairPath& p) const {
    const PairReading reading = readPair(p);
    // The header's marker takes index 0, so the marker of position i stands at i + 1.
    std::vector<std::string> all{trimmed(reading.contents.header.marker)};
    for (const ExternalPosition& position : reading.contents.positions) all.push_back(trimmed(position.marker));
    return all;
  }

  PairPath pair(const char* name = "R1") const { return {directory, name}; }

  ImportRequest request(const char* name = "R1") const {
    ImportRequest r;
    r.pair = pair(name);
    r.kind = "PZ";
    r.warehouse = "  2";
    // Deliberately not the source document's 5 March, so the date of the imported header shows
    // whether it came from the pair or from today.
    r.today = xbase::Date::fromYmd(2024, 3, 20);
    return r;
  }

  std::string directory;
  const DocumentKey source = key("PZ", "+", "24/0000001");
  RuleQuestions questions;
};

TEST_F(ExternalPairsTest, ExportThenImportReproducesTheDocument) {
  // The first choice puts the branch in place of the contractor, the second writes the sale price
  // as the purchase price. With both off the pair carries the document's own contractor and
  // prices, which the comparison below depends on.
  ASSERT_EQ(exportDocument(source, pair(), {false, false}).message, polish("Utworzono dokument zewnętrzny"));
  EXPECT_EQ(pairNames(directory), std::vector<std::string>{"R1"});

  ImportRequest r = request();
  // Takes the date from the pair: the header is expected to be dated 5 March, not the request's 20
  // March.
  r.pairDate = true;
  const ImportOutcome outcome = importPair(r, questions);
  ASSERT_EQ(outcome.result, ImportResult::Written) << outcome.message;
  EXPECT_EQ(outcome.message, polish("Utworzono dokument magazynowy;PZ+") + trimmed(outcome.key.number) +
                                 polish(" w magazynie:  2"));
  // Both positions match a local card by index and unit, so the import has nothing to ask.
  EXPECT_EQ(questions.productQuestions, 0);
  const auto made = headers(DocumentSet::Working);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].key.warehouse, "  2");
  EXPECT_EQ(made[0].key.sign, "+");
  EXPECT_EQ(made[0].date, kMarch5);
  // The source's remarks, "z transportem", do not come across; the new header names the document
  // it was imported from instead, while the work order is kept.
  EXPECT_EQ(trimmed(made[0].remarks), "PZ+24/0000001 Import");
  EXPECT_EQ(trimmed(made[0].workOrder), "ZL/7");
  const auto lines = positions(DocumentSet::Working);
  const auto original = positions(DocumentSet::Approved);
  // An ASSERT, because the loop indexes both vectors with the same i and would run past the
  // shorter one.
  ASSERT_EQ(lines.size(), original.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].key, made[0].key);
    // The numbers 1 and 4 must survive as they are; renumbering the positions would give 1 and 2.
    EXPECT_EQ(lines[i].position, original[i].position);
    EXPECT_EQ(trimmed(lines[i].index), trimmed(original[i].index));
    EXPECT_EQ(lines[i].quantity, original[i].quantity);
    EXPECT_EQ(lines[i].price, original[i].price);
    EXPECT_EQ(lines[i].salePrice, original[i].salePrice);
    EXPECT_EQ(trimmed(lines[i].operationKind), trimmed(original[i].operationKind));
    EXPECT_EQ(trimmed(lines[i].remark), trimmed(original[i].remark));
    EXPECT_EQ(trimmed(lines[i].barcode), trimmed(original[i].barcode));
    EXPECT_EQ(lines[i].unitFactor, 1);
  }
  EXPECT_EQ(trimmed(lines[1].entryUnit), "kg");
  EXPECT_FALSE(pairExists(pair())) << "an imported pair is removed";
}

TEST_F(ExternalPairsTest, AnImportGivesTheCardsTheirGroupWhereTheyHaveNoneAndRecordsNewBarcodes) {
  ASSERT_EQ(exportDocument(source, pair(), {false, false}).message, polish("Utworzono dokument zewnętrzny"));
  // Both positions offer the same group, so the different results for A1 and B2 can come only from
  // what their cards held before the import.
  setPositionField(pair(), 1, "SIGP", "NOWA");
  setPositionField(pair(), 2, "SIGP", "NOWA");
  {
    catalogue::TableUse products(cards::kProductsTable, "");
    ASSERT_TRUE(products);
    // A seek searches the controlling order, so the order has to be set before it; this one finds
    // a card by its product index.
    products->setOrder(1);
    ASSERT_TRUE(products->seek(xbase::Value("A1"), true, false));
    // The record is locked before the field is changed, and the change is flushed before the lock
    // is released, so nobody can lock the card and still read the old group.
    ASSERT_TRUE(products->lockRecord(products->recno()));
    products->setField(products->layout().find("SIGP"), xbase::Value("STARA"));
    products->flush();
    products->unlockRecord(products->recno());
  }
  ASSERT_EQ(importPair(request(), questions).result, ImportResult::Written);
  std::map<std::string, std::string> groups;
  {
    catalogue::TableUse products(cards::kProductsTable, "");
    for (std::uint32_t r = 1; r <= products->recordCount(); ++r) {
      products->goTo(r);
      // SWW holds the product index. Both fields are trimmed because table fields are padded to
      // their width, and the lookups below use bare names.
      groups[trimmed(products->field(products->layout().find("SWW")).strOr(""))] =
          trimmed(products->field(products->layout().find("SIGP")).strOr(""));
    }
  }
  EXPECT_EQ(groups["A1"], "STARA") << "a card's own group stays";
  EXPECT_EQ(groups["B2"], "NOWA");
  // The barcode travelled from the document's first position through the pair to the card of A1.
  EXPECT_EQ(trimmed(indexOfBarcode("5900000000017").value_or("")), "A1");
}

TEST_F(ExternalPairsTest, ExistingPairIsNeverOverwritten) {
  ASSERT_TRUE(exportDocument(source, pair(), {}).written);
  // The same name a second time: the export must stop before touching the files, which is why the
  // pair is read again at the end.
  const ExportOutcome again = exportDocument(source, pair(), {});
  EXPECT_FALSE(again.written);
  EXPECT_EQ(again.message, polish("Jest już zbiór o takiej nazwie"));
  EXPECT_TRUE(readPair(pair()).ok);
}

// A typed name is trimmed and put in upper case, then accepted or turned into an empty string as a
// whole; nothing is cut out of it to make it fit. Eight characters pass and nine do not. A dot, a
// slash, a backslash or an inner space refuses the name, which rules out "..", absolute paths and
// names with an extension.
TEST(ExternalPairRecords, NamesNeverLeaveTheirDirectory) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "ABC"}, {" r-1_ ", "R-1_"}, {"12345678", "12345678"}, {"123456789", ""}, {"..", ""},
      {"../x", ""},   {"/etc/x", ""},     {"a/b", ""},               {"a.b", ""},       {"", ""},
      {"a\\b", ""},   {"a b", ""}};
  for (const auto& [typed, name] : cases) EXPECT_EQ(pairName(typed), name) << typed;
  // The default is the part of the document number after the slash. Where that part is no valid
  // name, as in "A/../../x", or there is no slash at all, the fixed name TRANSFER is used.
  EXPECT_EQ(defaultPairName("24/0000123"), "0000123");
  EXPECT_EQ(defaultPairName("A/../../x"), "TRANSFER");
  EXPECT_EQ(defaultPairName("BEZ"), "TRANSFER");
}

TEST(ExternalPairPreview, PrintedLinesKeepTheirColumns) {
  // Filled by hand, since the preview works on the contents in memory and needs no pair files or
  // tables.
  PairContents pair;
  pair.header.contractor = "DOST1";
  pair.header.kind = "PZ";
  pair.header.sign = "+";
  pair.header.number = "24/0000001";
  pair.header.date = xbase::Date::fromYmd(2024, 3, 5);
  pair.header.value = 1234.5;
  ExternalPosition p;
  p.position = "   1";
  p.index = "A1";
  p.quantity = 3;
  p.purchasePrice = 5;
  p.value = 15;
  p.vat = 3.45;
  p.salePrice = 7;
  p.name = "Sruba";
  p.unit = "szt";
  p.taxCode = "23";
  p.taxRate = 23;
  p.operation = "Z01";
  // The same position twice, to see that every position gets its own group of three printed lines.
  pair.positions = {p, p};
  const PairPreviewLines lines = pairPreviewLines(pair);
  ASSERT_GE(lines.head.size(), 4u);
  EXPECT_EQ(lines.head[0], "Dostawca: DOST1");
  EXPECT_EQ(lines.head[1], "Dokument: PZ+ 24/0000001 z dn. 05.03.2024");
  EXPECT_NE(lines.head[5].find("1234.50"), std::string::npos) << lines.head[5];
  EXPECT_NE(std::find_if(lines.head.begin(), lines.head.end(),
                         [](const std::string& l) { return l.find(" P O Z Y C J E ") != std::string::npos; }),
            lines.head.end());
  ASSERT_EQ(lines.positions.size(), 2u);
  const std::vector<std::string>& first = lines.positions[0];
  ASSERT_EQ(first.size(), 3u);
  // Poz 4, Towar_do 25, then numbers 16 wide right-aligned.
  EXPECT_EQ(first[0].substr(0, 8), "   1 A1 ");
  // Offsets follow from the widths with one space between columns: 4 + 1 + 25 + 1 = 31 for the
  // quantity, then 31 + 17 = 48 for the price. Quantities print three decimals, prices two.
  EXPECT_EQ(first[0].substr(31, 16), "           3.000");
  EXPECT_EQ(first[0].substr(48, 16), "            5.00");
  // The fifth number column: 31 + 4 * 17 = 99. With no length given, the check also shows that
  // nothing follows the sale price on this line.
  EXPECT_EQ(first[0].substr(99), "            7.00");
  // The name starts at offset 5, under the product index, which follows the four characters of the
  // position number and a space.
  EXPECT_EQ(first[1].substr(5), "Sruba");
  EXPECT_NE(first[2].find("szt"), std::string::npos);
  EXPECT_TRUE(first[2].ends_with("Z01")) << first[2];
}

TEST(ExternalPairExport, FieldsFollowTheChoices) {
  DocumentHeader h;
  h.key = {"M", "  1", "WZ", "-", "24/0000005", "", ""};
  h.contractor = "ODB1";
  DocumentPosition p;
  p.key = h.key;
  p.index = "A1";
  p.quantity = 3;
  p.price = 2.5;
  p.salePrice = 4;
  // The export asks for cards, tax rates and customers through these functions, so the fields can
  // be checked without any tables. The product and customer functions answer the same whatever
  // code they are given.
  ExportSources sources;
  sources.product = [](const std::string&) {
    cards::ProductCard c;
    c.name = "Bardzo dluga nazwa produktu";
    c.vatCode = "23";
    return std::optional<cards::ProductCard>(c);
  };
  sources.taxRate = [](const std::string& code) { return code == "23" ? 23.0 : 0.0; };
  sources.customer = [](const std::string&) {
    Customer c;
    c.code = "ODB1";
    c.name1 = "Odbiorca";
    c.town = "Kraków";
    c.nip = "1234567890";
    return std::optional<Customer>(c);
  };
  sources.branch = {"ODDZIAL", "Firma", "", "", "00-001", "Warszawa", "", "", "", "111"};

  // Own contractor, sale price as purchase price.
  const PairContents own = externalDocument(h, {p}, {false, true}, sources);
  EXPECT_EQ(own.header.contractor, "ODB1");
  EXPECT_EQ(own.header.name1, "Odbiorca");
  EXPECT_EQ(own.header.receiver, "ODB1");
  EXPECT_EQ(own.header.receiverNip, "1234567890");
  ASSERT_EQ(own.positions.size(), 1u);
  // The position's sale price of 4 moves into the purchase price and the sale price is cleared,
  // but the value still comes from the document's price: 3 * 2.5 = 7.5, not 3 * 4 = 12.
  EXPECT_EQ(own.positions[0].purchasePrice, 4) << "the sale price as the purchase price";
  EXPECT_EQ(own.positions[0].salePrice, 0);
  EXPECT_EQ(own.positions[0].value, 7.5) << "valued at the purchase price";
  // 23% of 7.5 is 1.725, rounded to 1.73.
  EXPECT_EQ(own.positions[0].vat, 1.73);
  // The short name is the first 16 characters of the card's name, cut even in the middle of a
  // word.
  EXPECT_EQ(own.positions[0].shortName, "Bardzo dluga naz");
  EXPECT_EQ(own.header.value, 7.5);

  // With the branch chosen, its code replaces the contractor in the header and in the position
  // alike, and its town and tax number replace the customer's. The prices stay in their own
  // fields: 2.5 and 4.
  const PairContents branch = externalDocument(h, {p}, {true, false}, sources);
  EXPECT_EQ(branch.header.contractor, "ODDZIAL");
  EXPECT_EQ(branch.positions[0].contractor, "ODDZIAL");
  EXPECT_EQ(branch.header.town, "Warszawa");
  EXPECT_EQ(branch.header.nip, "111");
  EXPECT_EQ(branch.positions[0].purchasePrice, 2.5);
  EXPECT_EQ(branch.positions[0].salePrice, 4);
}

// For PZ, PW, WZ and WD the signs come from the kind, with a blank answer. For MM the user's
// answer becomes the header sign, and a blank answer leaves both signs blank. The counter sign can
// differ from the header's: MM with '-' and NK both have a '-' header and a blank counter sign.
TEST(ExternalPairImport, SignsByKind) {
  const struct {
    const char* kind;
    char answer, header, counter;
  } cases[] = {{"PZ", ' ', '+', '+'}, {"PW", ' ', '+', '+'}, {"WZ", ' ', '-', '-'}, {"WD", ' ', '-', '-'},
               {"IN", '-', '-', '-'}, {"MM", '-', '-', ' '}, {"MM", '+', '+', '+'}, {"MM", ' ', ' ', ' '},
               {"NK", ' ', '-', ' '}};
  for (const auto& c : cases) {
    const auto [header, counter] = importSigns(c.kind, c.answer);
    EXPECT_EQ(header, c.header) << c.kind << c.answer;
    EXPECT_EQ(counter, c.counter) << c.kind << c.answer;
  }
}

// Pair files written by hand: each departs from the exchange in one way.
TEST_F(ExternalPairsTest, MalformedPairsAreRefusedWithNothingWritten) {
  // Builds a function that creates a table with the given fields and number of blank records.
  // Despite its name it serves the positions files too. The arguments are captured by copy because
  // the returned function runs later, in the loop over the cases.
  const auto headerRecord = [](table::FieldList fields, int records) {
    return [fields, records](const std::string& path) {
      table::WorkAreas::createTable(path, fields);
      table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
      areas.select(0);
      const int area = areas.current();
      areas.use({path, "", true, false});
      // With 0 records the loop does nothing and leaves a readable table that is empty.
      for (int i = 0; i < records; ++i) areas.table(area)->appendBlank();
      areas.close(area);
    };
  };
  // The field list is taken by value, so removing a field changes this case's copy and not the
  // exchange's own definition.
  const auto without = [](table::FieldList fields, const char* name) {
    std::erase_if(fields, [name](const table::FieldDef& f) { return f.name == name; });
    return fields;
  };
  const auto retyped = [](table::FieldList fields, const char* name) {
    for (table::FieldDef& f : fields)
      if (f.name == name) f = {f.name, 'C', 16, 0};
    return fields;
  };
  // A file that exists but does not open as a table, as against a missing one.
  const auto garbage = [](const std::string& path) { std::ofstream(path) << "to nie jest tabela"; };
  // Creates no file, which makes a pair with only one of its two halves.
  const auto nothing = [](const std::string&) {};
  using Maker = std::function<void(const std::string&)>;
  const struct {
    const char* what;
    Maker header, positions;
  } cases[] = {
      {"no positions file", headerRecord(externalHeaderFields(), 1), nothing},
      {"header file without a record", headerRecord(externalHeaderFields(), 0),
       headerRecord(externalPositionFields({}), 1)},
      {"two header records", headerRecord(externalHeaderFields(), 2), headerRecord(externalPositionFields({}), 1)},
      {"positions without the index", headerRecord(externalHeaderFields(), 1),
       headerRecord(without(externalPositionFields({}), "TOWAR_DO"), 1)},
      {"quantity as text", headerRecord(externalHeaderFields(), 1),
       headerRecord(retyped(externalPositionFields({}), "ILOSC"), 1)},
      {"header without its number", headerRecord(without(externalHeaderFields(), "NRDOK"), 1),
       headerRecord(externalPositionFields({}), 1)},
      {"header not a table", garbage, headerRecord(externalPositionFields({}), 1)},
      {"positions not a table", headerRecord(externalHeaderFields(), 1), garbage},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets its own name, ZLE1 to ZLE8, so the files kept from one case cannot take part
    // in the next.
    const std::string name = "ZLE" + std::to_string(++n);
    const PairPath bad{directory, name};
    c.header(bad.headerFile());
    c.positions(bad.positionsFile());
    EXPECT_FALSE(readPair(bad).ok);
    // The same pair goes through the reader and then through the import, to show that what the
    // reader turns down also stops the import.
    const ImportOutcome outcome = importPair(request(name.c_str()), questions);
    EXPECT_EQ(outcome.result, ImportResult::Refused);
    EXPECT_EQ(outcome.message, "") << "a pair that does not open ends quietly";
    EXPECT_TRUE(pairExists(bad)) << "kept for the user to look at";
  }
  // Checked once after the loop: a record written by any of the cases would still be here.
  EXPECT_TRUE(headers(DocumentSet::Working).empty());
  EXPECT_TRUE(positions(DocumentSet::Working).empty());
}

TEST_F(ExternalPairsTest, UnmatchedProductsAreAskedAndSkippedOnesCounted) {
  ASSERT_TRUE(exportDocument(source, pair(), {false, false}).written);
  // The pair's second position now names another unit than the local card.
  otherUnitInSecondPosition(pair());
  namedProduct("C3", "Inny", "", "szt");
  // No product has been set as the answer, so the position in question is skipped and the other
  // one is still written.
  const ImportOutcome skipped = importPair(request(), questions);
  ASSERT_EQ(skipped.result, ImportResult::Written) << skipped.message;
  // Only the second position is asked about; the first matches its card.
  EXPECT_EQ(questions.productQuestions, 1);
  EXPECT_EQ(skipped.skipped, 1);
  EXPECT_NE(skipped.message.find(polish(";Pominięto   1 pozycji")), std::string::npos) << skipped.message;
  EXPECT_EQ(positions(DocumentSet::Working).size(), 1u);
  EXPECT_TRUE(pairExists(pair())) << "kept for the position not taken";

  // A new name is needed because the partly taken R1 is still in the directory, and the export
  // refuses a name in use.
  ASSERT_TRUE(exportDocument(source, pair("R2"), {false, false}).written);
  otherUnitInSecondPosition(pair("R2"));
  questions.product = "C3";
  const ImportOutcome chosen = importPair(request("R2"), questions);
  ASSERT_EQ(chosen.result, ImportResult::Written);
  EXPECT_EQ(chosen.skipped, 0);
  const auto lines = positions(DocumentSet::Working);
  // One position from the import of R1 and two from R2.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(trimmed(lines[2].index), "C3");
  // The chosen product replaces the index, but the position keeps the number it had in the pair.
  EXPECT_EQ(lines[2].position, positionNumber(4));
  EXPECT_FALSE(pairExists(pair("R2"))) << "every position taken";
}

TEST_F(ExternalPairsTest, APairGivingAPositionNumberTwiceIsRefused) {
  ASSERT_TRUE(exportDocument(source, pair(), {false, false}).written);
  // The number is text padded to four characters, so it is written with its leading spaces to
  // equal the first position's.
  setPositionField(pair(), 2, "POZYCJA", xbase::Value("   1"));
  const ImportOutcome outcome = importPair(request(), questions);
  EXPECT_EQ(outcome.result, ImportResult::Refused);
  EXPECT_NE(outcome.message.find(polish("Powtórzony numer pozycji 1")), std::string::npos) << outcome.message;
  // One repeated number refuses the whole document, including the position that came first, and
  // the pair is left as it was.
  EXPECT_TRUE(headers(DocumentSet::Working).empty());
  EXPECT_TRUE(pairExists(pair()));
}

// A position not taken stays unmarked; the next import of the pair takes
// only it, and the pair, all taken, is removed.
TEST_F(ExternalPairsTest, APartialImportMarksWhatItTookAndTheNextImportTakesTheRest) {
  ASSERT_TRUE(exportDocument(source, pair(), {false, false}).written);
  otherUnitInSecondPosition(pair());
  namedProduct("C3", "Inny", "", "szt");
  ASSERT_EQ(importPair(request(), questions).result, ImportResult::Written);
  // The header is marked as soon as a first import has taken something, so a marked header does
  // not mean that the pair is finished; the position markers tell that.
  EXPECT_EQ(markers(pair()), (std::vector<std::string>{"1", "1", ""}));
  // The result holds zero-based places in the list of positions, not position numbers: 1 is the
  // second position, whose number is 4.
  EXPECT_EQ(positionsToTake(readPair(pair()).contents), std::vector<std::size_t>{1});
  questions.product = "C3";
  const ImportOutcome rest = importPair(request(), questions);
  ASSERT_EQ(rest.result, ImportResult::Written) << rest.message;
  // Counts what this import took, not what the pair holds.
  EXPECT_EQ(rest.positions, 1);
  // One question from each import, both about the second position.
  EXPECT_EQ(questions.productQuestions, 2) << "the first position not asked about again";
  const auto lines = positions(DocumentSet::Working);
  // Two documents of one position each: the second import makes a new document and does not add to
  // the first.
  ASSERT_EQ(lines.size(), 2u) << "nothing taken twice";
  EXPECT_EQ(trimmed(lines[0].index), "A1");
  EXPECT_EQ(trimmed(lines[1].index), "C3");
  EXPECT_EQ(lines[1].position, positionNumber(4));
  EXPECT_FALSE(pairExists(pair())) << "every position taken";
}

// A pair's value that entry would refuse, or that the working position
// cannot hold, refuses the document with the reason.
TEST_F(ExternalPairsTest, APairValueEntryRefusesOrThatDoesNotFitRefusesTheDocument) {
  const struct {
    const char* field;
    double value;
    const char* reason;
  } cases[] = {{"ILOSC", 999999999999.0, "pozycja 1: Zbyt duża Ilość"},
               {"ILOSC", 0, "pozycja 1: Ilość musi być różna od 0"},
               {"CENAZA", -2, "pozycja 1: Cena nie może być ujemna"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The pair refused in the previous round is still there, and the export would not write over
    // it. In the first round there is nothing to remove.
    removePair(pair());
    ASSERT_TRUE(exportDocument(source, pair(), {false, false}).written);
    // Only the first position is spoiled, yet no document may appear: the valid second position
    // must not be imported alone.
    setPositionField(pair(), 1, c.field, xbase::Value(c.value));
    const ImportOutcome outcome = importPair(request(), questions);
    EXPECT_EQ(outcome.result, ImportResult::Refused);
    EXPECT_EQ(outcome.message, polish(c.reason) + polish(";dokumentu nie utworzono"));
    EXPECT_TRUE(headers(DocumentSet::Working).empty());
    EXPECT_TRUE(pairExists(pair()));
  }
}

// Writes of the unit: the header and two positions.
TEST_F(ExternalPairsTest, FailedOrKilledImportsLeaveWholeDocuments) {
  // Each round lets failing - 1 writes through and refuses the rest, so the unit is interrupted
  // before the header, between header and positions, and between the two positions.
  for (int failing = 1; failing <= 3; ++failing) {
    SCOPED_TRACE(failing);
    const std::string name = "F" + std::to_string(failing);
    ASSERT_TRUE(exportDocument(source, pair(name.c_str()), {false, false}).written);
    ImportRequest r = request(name.c_str());
    int writes = 0;
    r.writeProbe = [&] {
      // Compares with >= so that any later write is refused as well and the unit cannot complete
      // within the same call.
      if (++writes >= failing)
        throw xbase::RuntimeError(table::tableError(xbase::GenCode::Write, "write refused", "injected"));
    };
    // Pending means the document is not complete yet but will be finished by a later unit. This
    // holds even when the very first write is refused, and the final count relies on it.
    EXPECT_EQ(importPair(r, questions).result, ImportResult::Pending);
    EXPECT_TRUE(pairExists(pair(name.c_str()))) << "the pair stays until its document is in";
  }
  for (int killedAt = 1; killedAt <= 3; ++killedAt) {
    SCOPED_TRACE(killedAt);
    const std::string name = "K" + std::to_string(killedAt);
    ASSERT_TRUE(exportDocument(source, pair(name.c_str()), {false, false}).written);
    // Created before the child process, so that both sides have the same signal.
    testing::Signal reached;
    testing::ChildProcess child([&] {
      ImportRequest r = request(name.c_str());
      int writes = 0;
      r.writeProbe = [&] {
        // An exact match is enough here, since the child stops at this write and does not reach
        // another.
        if (++writes == killedAt) {
          // Posted before the pause, so the parent learns that the child stands at the chosen
          // write with the earlier ones done.
          reached.post();
          ::pause();
        }
      };
      importPair(r, questions);
      return true;
    });
    // Waiting first is what fixes the moment of death; a kill sent straight away could land before
    // the import had begun.
    ASSERT_TRUE(reached.wait(60000));
    child.kill();
    // A child ended by a signal reports the negative signal number, which tells the kill from an
    // ordinary return of the import.
    EXPECT_EQ(child.exitCode(), -SIGKILL);
  }
  // The next import on the directory finishes what the others began.
  ASSERT_TRUE(exportDocument(source, pair("LAST"), {false, false}).written);
  ASSERT_EQ(importPair(request("LAST"), questions).result, ImportResult::Written);
  const auto made = headers(DocumentSet::Working);
  // Three documents from the refused writes, three from the killed children and LAST itself: 3 + 3
  // + 1 = 7.
  EXPECT_EQ(made.size(), 7u);
  const auto lines = positions(DocumentSet::Working);
  for (const DocumentHeader& h : made) {
    // Positions are counted by the full document key, so a missing position and one written twice
    // would both show.
    const auto count = std::count_if(lines.begin(), lines.end(), [&](const DocumentPosition& p) { return p.key == h.key; });
    EXPECT_EQ(count, 2) << h.key.number;
  }
}

}  // namespace
}  // namespace gm::documents
