// The JPK_MAG file of a small data set: one document of each kind with
// Polish letters, a transfer's receiving side, a shop document and an
// archived one; the file line by line, against the published schema, and
// its control sums against the approved tables.
#include "warehouse/jpk/jpk_export.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/open_api.h"
#include "library/customers/customer_record.h"
#include "library/customers/customer_tables.h"
#include "platform/native/directories.h"
#include "platform/native/file_names.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "support/command.h"
#include "support/data_set_builder.h"
#include "support/fault_seam.h"
#include "support/file_contents.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/jpk/jpk_text.h"

namespace gm::jpk {
namespace {

using catalogue::polish;
using documents::DocumentHeader;
using documents::DocumentKey;
using documents::DocumentPosition;
using documents::DocumentSet;

const xbase::Date kMarch5 = xbase::Date::fromYmd(2024, 3, 5);
// The last day of the period that answers() sets, so a document dated on it shows that the end
// date is included.
const xbase::Date kMarch31 = xbase::Date::fromYmd(2024, 3, 31);

// A row for the warehouse table. KOD joins the one-letter unit and the three-character warehouse
// number, so "M  1" is the warehouse that key() and answers() call "  1".
struct WarehouseRow {
  std::string code, name;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("NAZWA", r.name);
  }
};

class JpkExportTest : public ::testing::Test {
 protected:
  JpkExportTest() {
    set.parameter("A_ROU1", xbase::Value(3.0));
    set.append(documents::kWarehousesTable, WarehouseRow{"M  1", polish("Magazyn główny")});
    cards::ProductCard screw;
    screw.index = "A1";
    // The two trailing bytes have no counterpart in the XML. kGroups expects only "Śruba" and its
    // padding, so a converter that replaced them instead of dropping them would fail there.
    screw.name = polish("Śruba ") + "\xC4\xC4";  // a line-drawing character in old data
    set.product(screw);
    customers::Customer supplier;
    supplier.symbol = "D1";
    // Holds all three characters that XML text must escape. The export joins name1 and name2 with
    // one space, which gives "A&amp;B &lt;C&gt; Łódź" as the partner.
    supplier.name1 = "A&B <C>";
    supplier.name2 = polish("Łódź");
    catalogue::ClassDirectories& classes = xbase::context().extension<catalogue::CatalogueState>().classDirectories;
    // These classes share the directory of 04_BA0. That has to be settled before the customer
    // tables are created and filled below.
    for (const char* dataClass : {"04_BA1", "06_DO1", "06_BA6", "06_KAS", "01_BA1", "00_FIN", "08_KBR"}) {
      classes.set(dataClass, classes.directoryOf("04_BA0"));
    }
    // A constructor cannot use the fatal ASSERT macros, so a failure is thrown. Without these
    // tables the supplier could not be appended on the next line.
    if (!customers::createCustomerTables()) throw std::runtime_error("the customer tables were not made");
    set.append(customers::kCustomersTable, supplier);
    // The archive gets a directory of its own. It is created under its host path first and then
    // registered under the backslash path the program uses, so it exists before any table is
    // opened in it.
    const std::string archive = set.root() + "/DANE/F01/ARCH";
    native::createDirectories(archive);
    xbase::context().extension<catalogue::CatalogueState>().classDirectories.set("09_MAG", "\\DANE\\F01\\ARCH\\");
    for (const int table : {81, 82}) {
      catalogue::openTable(table, "AP");
      catalogue::closeTable(table);
    }
  }

  // Builds a key in warehouse "  1". A non-empty `other` also sets the other side's unit to "M";
  // an empty one leaves both fields blank. For example, key("MM", "-", "MM/1", "M", "  2") gives
  // {"M", "  1", "MM", "-", "MM/1", "M", "  2"}.
  static DocumentKey key(const char* kind, const char* sign, const char* number, const char* unit = "M",
                         const char* other = "") {
    return {unit, "  1", kind, sign, number, other[0] ? "M" : "", other};
  }
  // Sets only what the export tests vary. The product name in the file does not come from here but
  // from the product with this index, which is why an unknown index such as "B9" makes an export
  // incomplete.
  static DocumentPosition line(const char* index, double quantity, double price) {
    DocumentPosition p;
    p.index = index;
    p.quantity = quantity;
    p.price = price;
    p.entryUnit = "szt";
    return p;
  }
  // Leaving out the contractor stores an empty one, which is fine for RW and MM but makes a WZ
  // incomplete.
  void document(DocumentSet documentSet, const DocumentKey& k, xbase::Date date, std::vector<DocumentPosition> lines,
                const char* contractor = "", const char* invoice = "") {
    DocumentHeader h;
    h.key = k;
    h.date = date;
    h.contractor = contractor;
    h.invoice = invoice;
    set.document(documentSet, h, std::move(lines));
  }

  // One document of each kind in the period, a transfer's receiving side,
  // a shop's document, one dated after the period and one in the archive.
  void sampleDocuments() {
    // Two equal positions show that rounding is done per position: each 0.337 becomes 0.34 and the
    // document 0.68, while rounding the plain total of 0.674 would give 0.67.
    document(DocumentSet::Approved, key("PZ", "+", "PZ/1"), kMarch5, {line("A1", 1, 0.337), line("A1", 1, 0.337)},
             "D1", "FV 7");
    // Dated on the period's last day, with a quantity that needs three decimals: 1.125 at 2.00
    // gives 2.25.
    document(DocumentSet::Approved, key("WZ", "-", "WZ/1"), kMarch31, {line("A1", 1.125, 2)}, "D1");
    document(DocumentSet::Approved, key("RW", "-", "RW/1"), kMarch5, {line("A1", 2, 1.5)});
    document(DocumentSet::Approved, key("MM", "-", "MM/1", "M", "  2"), kMarch5, {line("A1", 3, 1)});
    // The receiving side must stay out of the file. If it were counted, LiczbaMM would be 2 and
    // SumaMM 7.00 instead of 1 and 3.00.
    document(DocumentSet::Approved, key("MM", "+", "MM/2", "M", "  2"), kMarch5, {line("A1", 4, 1)});
    // Differs from RW/1 in its unit "S", and that alone has to keep it out: its 5.00 would raise
    // SumaRW from 6.00 to 11.00.
    document(DocumentSet::Approved, key("RW", "-", "RW/9", "S"), kMarch5, {line("A1", 5, 1)});
    // One day past the end of the period, the counterpart of the documents dated on kMarch31.
    document(DocumentSet::Approved, key("RW", "-", "RW/0"), xbase::Date::fromYmd(2024, 4, 1), {line("A1", 5, 1)});
    // Appears only when the scope takes in the archive. With Scope::Both it comes before RW/1
    // although its date is later, and the RW controls count both: 2 documents, 3.00 + 3.00 = 6.00.
    document(DocumentSet::Archive, key("RW", "-", "RW/A"), kMarch31, {line("A1", 1, 3)});
  }

  // The answers behind kHead: a change to the dates, subject or warehouse here needs the same
  // change in that text.
  ExportAnswers answers(Scope scope) const {
    ExportAnswers a;
    a.from = xbase::Date::fromYmd(2024, 3, 1);
    a.to = kMarch31;
    a.warehouse = "  1";
    // Dereferenced without a check, so it relies on the warehouse row the constructor appended.
    a.warehouseName = *warehouseName("  1");
    a.scope = scope;
    // Filled by position, so the order must follow the struct. The tax number loses its hyphens in
    // the file, the empty strings produce no tag at all in kHead, and the final false means this
    // is not a correction.
    a.subject = {"123-456-78-90", polish("Firma Żółw"), "", "PL", "mazowieckie", "", "Warszawa", "Polna",
                 "1", "", "Warszawa", "00-001", "Warszawa", "1435", false};
    a.path = set.root() + "/jpk.xml";
    // A fixed creation time keeps the header comparable byte for byte: it is written as
    // 2024-04-02T09:30:05.
    a.created = {xbase::Date::fromYmd(2024, 4, 2), 9, 30, 5};
    return a;
  }

  // Empties `missing` first, so that after several exports in one test it holds only the messages
  // of the last one.
  ExportResult write(const ExportAnswers& a) {
    missing.clear();
    return writeJpkMag(a, missing);
  }

  std::string written(Scope scope) {
    // A non-fatal check, because ASSERT macros cannot be used in a function that returns a value.
    // After a failure the test goes on and compares whatever the file holds.
    EXPECT_EQ(write(answers(scope)), ExportResult::Written);
    return testing::readFile(set.root() + "/jpk.xml");
  }

  // Filled by writeJpkMag with one message for each fact that keeps the file from being written.
  std::vector<std::string> missing;

  testing::DataSetBuilder set;
};

// The expected start of every complete file, down to the warehouse line, where the code is trimmed
// and joined to the name ("  1" becomes "1 Magazyn główny"). Lines end in CR LF and Polish letters
// are spelled as UTF-8 bytes, so the comparison does not depend on this source's encoding.
const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<tns:JPK xmlns:tns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\" "
    "xmlns:etd=\"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/\" "
    "xmlns:kck=\"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2013/05/23/eD/KodyCECHKRAJOW/\" "
    "xmlns:schemaLocation=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/Schemat_JPK_MAG(1)_v1-0.xsd\">\r\n"
    "<tns:Naglowek>\r\n"
    "<tns:KodFormularza kodSystemowy=\"JPK_MAG (1)\" wersjaSchemy=\"1-0\">JPK_MAG</tns:KodFormularza>\r\n"
    "<tns:WariantFormularza>1</tns:WariantFormularza>\r\n"
    "<tns:CelZlozenia>1</tns:CelZlozenia>\r\n"
    "<tns:DataWytworzeniaJPK>2024-04-02T09:30:05</tns:DataWytworzeniaJPK>\r\n"
    "<tns:DataOd>2024-03-01</tns:DataOd>\r\n"
    "<tns:DataDo>2024-03-31</tns:DataDo>\r\n"
    "<tns:DomyslnyKodWaluty>PLN</tns:DomyslnyKodWaluty>\r\n"
    "<tns:KodUrzedu>1435</tns:KodUrzedu>\r\n"
    "</tns:Naglowek>\r\n"
    "<tns:Podmiot1>\r\n"
    "<tns:IdentyfikatorPodmiotu>\r\n"
    "<etd:NIP>1234567890</etd:NIP>\r\n"
    "<etd:PelnaNazwa>Firma \xC5\xBB\xC3\xB3\xC5\x82w</etd:PelnaNazwa>\r\n"
    "</tns:IdentyfikatorPodmiotu>\r\n"
    "<tns:AdresPodmiotu>\r\n"
    "<etd:KodKraju>PL</etd:KodKraju>\r\n"
    "<etd:Wojewodztwo>mazowieckie</etd:Wojewodztwo>\r\n"
    "<etd:Gmina>Warszawa</etd:Gmina>\r\n"
    "<etd:Ulica>Polna</etd:Ulica>\r\n"
    "<etd:NrDomu>1</etd:NrDomu>\r\n"
    "<etd:Miejscowosc>Warszawa</etd:Miejscowosc>\r\n"
    "<etd:KodPocztowy>00-001</etd:KodPocztowy>\r\n"
    "<etd:Poczta>Warszawa</etd:Poczta>\r\n"
    "</tns:AdresPodmiotu>\r\n"
    "</tns:Podmiot1>\r\n"
    "<tns:Magazyn>1 Magazyn g\xC5\x82\xC3\xB3wny</tns:Magazyn>\r\n";

// A kind without documents gets no group at all, not an empty one with zero controls.
TEST_F(JpkExportTest, AnEmptyPeriodGivesTheHeadAndTheEndOnly) {
  EXPECT_EQ(written(Scope::Both), std::string(kHead) + "</tns:JPK>\r\n");
}

// The groups of sampleDocuments() and the root's end tag.
const char* const kGroups =
    "<tns:PZ>\r\n"
    "<PZWartosc xmlns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\">\r\n"
    "<NumerPZ>PZ/1      </NumerPZ>\r\n"
    "<DataPZ>2024-03-05</DataPZ>\r\n"
    "<WartoscPZ>0.68</WartoscPZ>\r\n"
    "<DataOtrzymaniaPZ>2024-03-05</DataOtrzymaniaPZ>\r\n"
    "<Dostawca>A&amp;B &lt;C&gt; \xC5\x81""\xC3\xB3""d\xC5\xBA""</Dostawca>\r\n"
    "<NumerFaPZ>FV 7</NumerFaPZ>\r\n"
    "</PZWartosc>\r\n"
    "<PZWiersz xmlns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\">\r\n"
    "<Numer2PZ>PZ/1      </Numer2PZ>\r\n"
    "<KodTowaruPZ>A1    </KodTowaruPZ>\r\n"
    "<NazwaTowaruPZ>\xC5\x9A""ruba                                 </NazwaTowaruPZ>\r\n"
    "<IloscPrzyjetaPZ>1.000</IloscPrzyjetaPZ>\r\n"
    "<JednostkaMiaryPZ>szt   </JednostkaMiaryPZ>\r\n"
    "<CenaJednPZ>0.34</CenaJednPZ>\r\n"
    "<WartoscPozycjiPZ>0.34</WartoscPozycjiPZ>\r\n"
    "</PZWiersz>\r\n"
    "<PZWiersz xmlns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\">\r\n"
    "<Numer2PZ>PZ/1      </Numer2PZ>\r\n"
    "<KodTowaruPZ>A1    </KodTowaruPZ>\r\n"
    "<NazwaTowaruPZ>\xC5\x9A""ruba                                 </NazwaTowaruPZ>\r\n"
    "<IloscPrzyjetaPZ>1.000</IloscPrzyjetaPZ>\r\n"
    "<JednostkaMiaryPZ>szt   </JednostkaMiaryPZ>\r\n"
    "<CenaJednPZ>0.34</CenaJednPZ>\r\n"
    "<WartoscPozycjiPZ>0.34</WartoscPozycjiPZ>\r\n"
    "</PZWiersz>\r\n"
    "<tns:PZCtrl>\r\n"
    "<tns:LiczbaPZ>1</tns:LiczbaPZ>\r\n"
    "<tns:SumaPZ>0.68</tns:SumaPZ>\r\n"
    "</tns:PZCtrl>\r\n"
    "</tns:PZ>\r\n"
    "<tns:WZ>\r\n"
    "<WZWartosc xmlns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\">\r\n"
    "<NumerWZ>WZ/1      </NumerWZ>\r\n"
    "<DataWZ>2024-03-31</DataWZ>\r\n"
    "<WartoscWZ>2.25</WartoscWZ>\r\n"
    "<DataWydaniaWZ>2024-03-31</DataWydaniaWZ>\r\n"
    "<OdbiorcaWZ>A&amp;B &lt;C&gt; \xC5\x81""\xC3\xB3""d\xC5\xBA""</OdbiorcaWZ>\r\n"
    "</WZWartosc>\r\n"
    "<WZWiersz xmlns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\">\r\n"
    "<Numer2WZ>WZ/1      </Numer2WZ>\r\n"
    "<KodTowaruWZ>A1    </KodTowaruWZ>\r\n"
    "<NazwaTowaruWZ>\xC5\x9A""ruba                                 </NazwaTowaruWZ>\r\n"
    "<IloscWydanaWZ>1.125</IloscWydanaWZ>\r\n"
    "<JednostkaMiaryWZ>szt   </JednostkaMiaryWZ>\r\n"
    "<CenaJednWZ>2.00</CenaJednWZ>\r\n"
    "<WartoscPozycjiWZ>2.25</WartoscPozycjiWZ>\r\n"
    "</WZWiersz>\r\n"
    "<tns:WZCtrl>\r\n"
    "<tns:LiczbaWZ>1</tns:LiczbaWZ>\r\n"
    "<tns:SumaWZ>2.25</tns:SumaWZ>\r\n"
    "</tns:WZCtrl>\r\n"
    "</tns:WZ>\r\n"
    "<tns:RW>\r\n"
    "<RWWartosc xmlns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\">\r\n"
    "<NumerRW>RW/A      </NumerRW>\r\n"
    "<DataRW>2024-03-31</DataRW>\r\n"
    "<WartoscRW>3.00</WartoscRW>\r\n"
    "<DataWydaniaRW>2024-03-31</DataWydaniaRW>\r\n"
    "</RWWartosc>\r\n"
    "<RWWartosc xmlns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\">\r\n"
    "<NumerRW>RW/1      </NumerRW>\r\n"
    "<DataRW>2024-03-05</DataRW>\r\n"
    "<WartoscRW>3.00</WartoscRW>\r\n"
    "<DataWydaniaRW>2024-03-05</DataWydaniaRW>\r\n"
    "</RWWartosc>\r\n"
    "<RWWiersz xmlns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\">\r\n"
    "<Numer2RW>RW/A      </Numer2RW>\r\n"
    "<KodTowaruRW>A1    </KodTowaruRW>\r\n"
    "<NazwaTowaruRW>\xC5\x9A""ruba                                 </NazwaTowaruRW>\r\n"
    "<IloscWydanaRW>1.000</IloscWydanaRW>\r\n"
    "<JednostkaMiaryRW>szt   </JednostkaMiaryRW>\r\n"
    "<CenaJednRW>3.00</CenaJednRW>\r\n"
    "<WartoscPozycjiRW>3.00</WartoscPozycjiRW>\r\n"
    "</RWWiersz>\r\n"
    "<RWWiersz xmlns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\">\r\n"
    "<Numer2RW>RW/1      </Numer2RW>\r\n"
    "<KodTowaruRW>A1    </KodTowaruRW>\r\n"
    "<NazwaTowaruRW>\xC5\x9A""ruba                                 </NazwaTowaruRW>\r\n"
    "<IloscWydanaRW>2.000</IloscWydanaRW>\r\n"
    "<JednostkaMiaryRW>szt   </JednostkaMiaryRW>\r\n"
    "<CenaJednRW>1.50</CenaJednRW>\r\n"
    "<WartoscPozycjiRW>3.00</WartoscPozycjiRW>\r\n"
    "</RWWiersz>\r\n"
    "<tns:RWCtrl>\r\n"
    "<tns:LiczbaRW>2</tns:LiczbaRW>\r\n"
    "<tns:SumaRW>6.00</tns:SumaRW>\r\n"
    "</tns:RWCtrl>\r\n"
    "</tns:RW>\r\n"
    "<tns:MM>\r\n"
    "<MMWartosc xmlns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\">\r\n"
    "<NumerMM>MM/1      </NumerMM>\r\n"
    "<DataMM>2024-03-05</DataMM>\r\n"
    "<WartoscMM>3.00</WartoscMM>\r\n"
    "<DataWydaniaMM>2024-03-05</DataWydaniaMM>\r\n"
    "<SkadMM>1</SkadMM>\r\n"
    "<DokadMM>2</DokadMM>\r\n"
    "</MMWartosc>\r\n"
    "<MMWiersz xmlns=\"http://jpk.mf.gov.pl/wzor/2016/03/09/03093/\">\r\n"
    "<Numer2MM>MM/1      </Numer2MM>\r\n"
    "<KodTowaruMM>A1    </KodTowaruMM>\r\n"
    "<NazwaTowaruMM>\xC5\x9A""ruba                                 </NazwaTowaruMM>\r\n"
    "<IloscWydanaMM>3.000</IloscWydanaMM>\r\n"
    "<JednostkaMiaryMM>szt   </JednostkaMiaryMM>\r\n"
    "<CenaJednMM>1.00</CenaJednMM>\r\n"
    "<WartoscPozycjiMM>3.00</WartoscPozycjiMM>\r\n"
    "</MMWiersz>\r\n"
    "<tns:MMCtrl>\r\n"
    "<tns:LiczbaMM>1</tns:LiczbaMM>\r\n"
    "<tns:SumaMM>3.00</tns:SumaMM>\r\n"
    "</tns:MMCtrl>\r\n"
    "</tns:MM>\r\n"
    "</tns:JPK>\r\n";

TEST_F(JpkExportTest, WritesEachKindWithItsDocumentsPositionsAndControls) {
  sampleDocuments();
  // The exact comparison also fixes the order: groups run PZ, WZ, RW, MM, and inside a group all
  // document values come first, then all positions, then the controls.
  EXPECT_EQ(written(Scope::Both), std::string(kHead) + kGroups);
}

// The published schema files with their catalog, as the tax office
// publishes them, are kept beside this test (schema/).
TEST_F(JpkExportTest, TheFileValidatesAgainstThePublishedSchema) {
  sampleDocuments();
  ExportAnswers complete = answers(Scope::Both);
  complete.subject.county = "Warszawa";  // required by the schema (an empty one is left out)
  ASSERT_EQ(write(complete), ExportResult::Written);
  const std::string schemas = GM_JPK_SCHEMA_DIR;
  // The catalog together with --nonet makes xmllint resolve the schema's imports from local files,
  // so the test needs the tool installed but no network. Quoting matters because the schema's file
  // name contains parentheses, which the shell would interpret.
  const testing::CommandResult result = testing::runCommand(
      "XML_CATALOG_FILES=" + testing::shellQuoted(schemas + "/catalog.xml") + " xmllint --noout --nonet --catalogs --schema " +
      testing::shellQuoted(schemas + "/Schemat_JPK_MAG(1)_v1-0.xsd") + " " + testing::shellQuoted(set.root() + "/jpk.xml"));
  EXPECT_EQ(result.status, 0) << result.output;
}

TEST_F(JpkExportTest, ScopesTakeTheirSetsAndSumsMatchTheApprovedTables) {
  sampleDocuments();
  // Both exports write to the same path, so the text of the first is read into a string before the
  // second replaces the file.
  const std::string current = written(Scope::Current);
  EXPECT_EQ(current.find("RW/A"), std::string::npos);
  // Without the archive only RW/1 is left: one document worth 2 * 1.50 = 3.00.
  EXPECT_NE(current.find("<tns:LiczbaRW>1</tns:LiczbaRW>\r\n<tns:SumaRW>3.00</tns:SumaRW>"), std::string::npos);
  const std::string archive = written(Scope::Archive);
  EXPECT_NE(archive.find("<NumerRW>RW/A"), std::string::npos);  // dated on the period's last day
  // The archive holds just an RW, so neither the PZ group tag nor its control tags may appear.
  EXPECT_EQ(archive.find("tns:PZ"), std::string::npos);
  // Recomputes the WZ control sum from the table, rounding each position as the export does; here
  // it is the single 1.125 * 2 = 2.25. The loop filters by kind and unit but not by date or
  // warehouse, so another WZ in unit M outside the period would break the comparison.
  double issues = 0;
  for (const auto& p : set.records<DocumentPosition>(documents::tablesOf(DocumentSet::Approved).positions)) {
    if (p.key.kind == "WZ" && p.key.unit == "M") issues += positionValue(p.quantity, p.price);
  }
  EXPECT_NE(current.find("<tns:SumaWZ>" + amountText(issues) + "</tns:SumaWZ>"), std::string::npos);
}

// A contractor typed freely into the header (no customer's code) is the
// partner by its text, trimmed.
TEST_F(JpkExportTest, AContractorTypedFreelyIsThePartnerByItsText) {
  document(DocumentSet::Approved, key("PZ", "+", "PZ/1"), kMarch5, {line("A1", 1, 1)}, polish("  Hurtownia Łódź ").c_str());
  document(DocumentSet::Approved, key("WZ", "-", "WZ/1"), kMarch5, {line("A1", 1, 1)}, "D1");
  const std::string file = written(Scope::Current);
  EXPECT_NE(file.find("<Dostawca>Hurtownia \xC5\x81\xC3\xB3""d\xC5\xBA</Dostawca>"), std::string::npos) << file;
  // A customer's code still names the customer.
  EXPECT_NE(file.find("<OdbiorcaWZ>A&amp;B &lt;C&gt; \xC5\x81\xC3\xB3""d\xC5\xBA</OdbiorcaWZ>"), std::string::npos) << file;
}

// What the schema requires and the tables lack writes no file: the user
// is told each missing fact instead - a document that names no contractor
// at all, a product missing from the product file. A correction is not a
// purpose this variant of the file knows.
TEST_F(JpkExportTest, AFileTheSchemaWouldRefuseIsNotWrittenAndWhatIsMissingIsNamed) {
  // "XX" is no customer's code, yet nothing is reported for it: it counts as a freely typed
  // contractor. The other two documents supply the two expected messages, in the file's order of
  // kinds.
  document(DocumentSet::Approved, key("PZ", "+", "PZ/1"), kMarch5, {line("A1", 1, 1)}, "XX");
  document(DocumentSet::Approved, key("WZ", "-", "WZ/1"), kMarch5, {line("A1", 1, 1)});
  document(DocumentSet::Approved, key("RW", "-", "RW/1"), kMarch5, {line("B9", 1, 1)});
  EXPECT_EQ(write(answers(Scope::Current)), ExportResult::Incomplete);
  EXPECT_EQ(missing, (std::vector<std::string>{polish("WZ WZ/1: brak odbiorcy"),
                                               polish("Towar B9 (RW RW/1): brak w kartotece produktów")}));
  EXPECT_FALSE(native::fileExists(set.root() + "/jpk.xml"));

  // These documents join the three above, which are still incomplete. Even so the correction is
  // the only message expected, so it is refused without listing what the tables lack.
  sampleDocuments();
  ExportAnswers correction = answers(Scope::Current);
  correction.subject.correction = true;
  EXPECT_EQ(write(correction), ExportResult::Incomplete);
  EXPECT_EQ(missing, std::vector<std::string>{polish("korekta (plik JPK_MAG (1) przyjmuje tylko złożenie)")});
  EXPECT_FALSE(native::fileExists(set.root() + "/jpk.xml"));
}

TEST_F(JpkExportTest, AWriteErrorIsReportedAndLeavesNoFile) {
  sampleDocuments();
  // The seam goes in after the documents are stored, so the simulated full disk affects only the
  // export. `disk` is declared before `installed` so that it outlives the installation that refers
  // to it.
  testing::FaultSeam disk;
  native::ScopedIoSeam installed(disk);
  disk.failCall(native::IoCall::Write, 0, ENOSPC, "jpk.xml", true);
  EXPECT_EQ(write(answers(Scope::Both)), ExportResult::WriteFailed);
  // An export that fails midway must not leave a partial jpk.xml that could be taken for a
  // complete one.
  EXPECT_FALSE(native::fileExists(set.root() + "/jpk.xml"));
}

// The routines called by name write to a handle what the export writes:
// the four groups one by one give the export's groups.
class JpkRoutinesTest : public JpkExportTest {
 protected:
  // The arguments are passed as a modifiable span because some routines answer through them:
  // ZAPJPKN returns a value in its second argument, PLXMLUTF8 converts its text in place and
  // JPKDAT fills in both dates.
  static xbase::Value call(std::string_view name, std::vector<xbase::Value>& args) {
    return xbase::functions().call(name, std::span<xbase::Value>(args));
  }
  // Runs `write` with a new file's handle and gives the file's text.
  std::string writtenBy(const std::function<void(const xbase::Value& handle)>& write) {
    const std::string path = set.root() + "/part.xml";
    const xbase::Value handle = xbase::functions().call("FCREATE", {xbase::Value(path)});
    write(handle);
    // Closed before reading, so that the whole text is in the file. An ASSERT failing inside the
    // callback leaves only the callback, so the handle is still closed.
    xbase::functions().call("FCLOSE", {handle});
    return testing::readFile(path);
  }
  static table::Table& opened(int number) { return *catalogue::openedTable(number); }
};

TEST_F(JpkRoutinesTest, GroupsWrittenKindByKindAreTheExportsGroups) {
  sampleDocuments();
  // ZAPJPKMG is not given the warehouse or the period as arguments; the test supplies them as
  // public variables, with the same values as answers(), so that the result can match kGroups.
  xbase::MemvarStore& memvars = set.context().memvars;
  for (const auto& [name, value] : {std::pair{"CMAG", xbase::Value("  1")}, {"DATOD", xbase::Value(xbase::Date::fromYmd(2024, 3, 1))},
                                    {"DATDO", xbase::Value(kMarch31)}}) {
    memvars.declarePublic(name);
    memvars.assign(name, value);
  }
  const std::string groups = writtenBy([](const xbase::Value& handle) {
    for (const char* kind : {"PZ", "WZ", "RW", "MM"}) {
      std::vector<xbase::Value> args{handle, xbase::Value(kind), xbase::Value(3)};
      EXPECT_TRUE(call("ZAPJPKMG", args).logical()) << kind;
    }
  });
  // The routines write the groups only, while kGroups ends with the root's end tag, so the tag is
  // added here.
  EXPECT_EQ(groups + "</tns:JPK>\r\n", kGroups);
}

TEST_F(JpkRoutinesTest, OneDocumentOnePositionAndOneLine) {
  sampleDocuments();
  const std::string file = writtenBy([&](const xbase::Value& handle) {
    catalogue::TableUse headers(documents::tablesOf(DocumentSet::Approved).headers, "");
    catalogue::TableUse positions(documents::tablesOf(DocumentSet::Approved).positions, "");
    // The search by key text needs the order selected first. It must also succeed, since ZAPJPKN
    // is handed only the table aliases and works on the record the cursor stands on.
    headers->setOrder(1);
    ASSERT_TRUE(headers->seek(xbase::Value(key("PZ", "+", "PZ/1").text()), false, false));
    std::vector<xbase::Value> document{handle, xbase::Value(0), xbase::Value("PZ"), xbase::Value(headers->alias()),
                                       xbase::Value(positions->alias())};
    EXPECT_TRUE(call("ZAPJPKN", document).logical());
    // The 0 passed in is replaced by the document's value, the sum of its rounded positions: 0.34
    // + 0.34.
    EXPECT_DOUBLE_EQ(document[1].num(), 0.68);
    // The position's routine writes the record under the cursor: the
    // document's first position.
    positions->setOrder(1);
    ASSERT_TRUE(positions->seek(xbase::Value(key("PZ", "+", "PZ/1").text()), false, false));
    std::vector<xbase::Value> position{handle, xbase::Value("PZ"), xbase::Value(positions->alias())};
    EXPECT_TRUE(call("ZAPJPKP", position).logical());
    // With `content` the routine writes a tag, its text and the end tag; without it, just the name
    // in angle brackets, which is how "/tns:PZ" closes a group. A blank value with `omitEmpty`
    // writes nothing and returns false, so tns:Pusty is missing from the expected text.
    const struct {
      const char* name;
      const char* value;
      bool content, omitEmpty, written;
    } lines[] = {{"tns:PZ", "", false, false, true},
                 {"tns:LiczbaPZ", "1", true, false, true},
                 {"tns:Pusty", "   ", true, true, false},
                 {"/tns:PZ", "", false, false, true}};
    for (const auto& l : lines) {
      std::vector<xbase::Value> args{handle, xbase::Value(l.name), xbase::Value(l.value), xbase::Value(l.content),
                                     xbase::Value(l.omitEmpty)};
      EXPECT_EQ(call("ZAPLJPK", args).logical(), l.written) << l.name;
    }
  });
  const std::string groups = kGroups;
  // Cuts the expected pieces out of kGroups: the document runs from the first PZWartosc up to the
  // first PZWiersz.
  const std::string document = groups.substr(groups.find("<PZWartosc"), groups.find("<PZWiersz") - groups.find("<PZWartosc"));
  const std::size_t position = groups.find("<PZWiersz");
  // 13 is the length of the end tag with its CR LF. Since find() stops at the first match, only
  // the first of the two positions is taken.
  const std::string firstPosition = groups.substr(position, groups.find("</PZWiersz>\r\n") + 13 - position);
  EXPECT_EQ(file, document + firstPosition + "<tns:PZ>\r\n<tns:LiczbaPZ>1</tns:LiczbaPZ>\r\n</tns:PZ>\r\n");
}

TEST_F(JpkRoutinesTest, TextConversionByName) {
  std::vector<xbase::Value> text{xbase::Value(polish("Łódź & <Ą>") + "\xC4")};
  EXPECT_EQ(call("PLXMLUTF8", text).str(), "\xC5\x81\xC3\xB3""d\xC5\xBA &amp; &lt;\xC4\x84&gt;");
  EXPECT_EQ(text[0].str(), "\xC5\x81\xC3\xB3""d\xC5\xBA &amp; &lt;\xC4\x84&gt;") << "converted in place";
  // The single-character routine follows the same rules as the whole-text one: letters become
  // UTF-8, quotes become entities, and a line-drawing character gives an empty string.
  const struct {
    std::string in, out;
  } characters[] = {{polish("ą"), "\xC4\x85"}, {"\"", "&quot;"}, {"'", "&apos;"}, {"\xC4", ""}, {"a", "a"}};
  for (const auto& c : characters) {
    std::vector<xbase::Value> one{xbase::Value(c.in)};
    EXPECT_EQ(call("CNV2UTF8", one).str(), c.out) << c.in;
  }
}

// The period dialog and the warehouse lookup read from the console.
TEST_F(JpkRoutinesTest, PeriodDialogAndWarehouseLookup) {
  // Gives the lookup a second row, "M  9" after "M  1", so that one Down has somewhere to go.
  set.append(documents::kWarehousesTable, WarehouseRow{"M  9", polish("Magazyn drugi")});
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  // The cast is valid because the console was built with this very backend. Keys must be queued
  // before each call, as the dialogs read them while they run.
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  // The date format decides how typed digits are read: with the year first, "20240101" is 1
  // January 2024. The saver puts the previous format back at the end of the test.
  const xbase::SettingSaver<std::string> isoDates(xbase::context().settings.dateFormat, "yyyy-mm-dd");
  std::vector<xbase::Value> period{xbase::Value(), xbase::Value()};
  script.push(console::key::Esc);
  EXPECT_FALSE(call("JPKDAT", period).logical());
  script.pushText("20240101");
  script.pushText("20240331");
  ASSERT_TRUE(call("JPKDAT", period).logical());
  // Checked fatally, because the lines below read both values as dates.
  ASSERT_TRUE(period[0].isDate() && period[1].isDate());
  EXPECT_EQ(period[0].date(), xbase::Date::fromYmd(2024, 1, 1));
  EXPECT_EQ(period[1].date(), kMarch31);
  std::vector<xbase::Value> code{xbase::Value("   ")};
  script.push(console::key::Down);
  script.push(console::key::Enter);
  call("PODPMG", code);
  // The lookup hands back the warehouse number without its unit letter, in the argument that was
  // passed in blank.
  EXPECT_EQ(catalogue::trimmed(code[0].str()), "9");  // the second in code order
}

}  // namespace
}  // namespace gm::jpk
