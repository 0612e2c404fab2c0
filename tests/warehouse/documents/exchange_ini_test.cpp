// Documents exchanged as INI files: an approved document written out and
// read back as a working document numbered afresh, damaged files read as
// far as they hold, a header's JPK marker taken from the invoicing
// module's invoice of its number, and a process killed while writing an imported
// document leaving each document whole or absent.
#include <csignal>
#include <fstream>

#include "approval_fixture.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/table_pattern_text.h"
#include "library/session/ini_section_file.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/native/io_seam.h"
#include "support/child_process.h"
#include "support/fault_seam.h"
#include "support/file_contents.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/documents/exchange_ini/collector_positions.h"
#include "warehouse/documents/exchange_ini/collector_products.h"
#include "warehouse/documents/exchange_ini/exchange_export.h"
#include "warehouse/documents/exchange_ini/exchange_import.h"

namespace gm::documents {
namespace {

// Row shape for reading the barcodes table back. The fields visitor ties each member to its column
// name, so the order of the calls does not matter but the column names must match the table.
struct BarcodeRecord {
  std::string index, barcode;  // SWW, KODPASKOWY
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("KODPASKOWY", r.barcode);
  }
};

// Fixture for tests that import or export through files in the data set's own directory. It builds
// the text of an exchange file, runs an import over it, and leaves the tests to compare the
// working documents and the report lines with what they expect.
class ExchangeIniTest : public ApprovalTest {
 protected:
  // A1 and B2 are the whole product register at the start. The lines written by fileOf name A1, so
  // they meet a known product, and the refusal test counts on exactly two products being there.
  ExchangeIniTest() {
    for (const char* kind : {"PZ", "WZ", "MM"}) set.parameter(std::string("MEMD") + kind, xbase::Value("T"));
    product("A1");
    product("B2");
  }

  std::string path(const char* name) const { return set.root() + "/" + name; }

  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before an import opens it. Binary mode keeps the \r\n endings as given, and an
  // existing file of that name is replaced.
  void writeText(const char* name, const std::string& text) const { std::ofstream(path(name), std::ios::binary) << text; }

  // Runs one import and hands back its report. The file is closed before returning because tests
  // open the same path again to see whether it is marked as read. A failed open is recorded as a
  // failure but does not stop the helper.
  ImportReport import(const char* name, ImportOptions options = {}) {
    session::IniSectionFile file(path(name), session::IniSectionFile::kReadWrite);
    EXPECT_TRUE(file.isOpen());
    ImportReport report;
    // A file read whole before is read again, as the user asked.
    importExchangeFile(file, options, report, exchangeFileWasRead(file));
    file.close();
    return report;
  }

  // A file of documents, each "kind sign warehouse counter" with `positions` lines.
  static std::string fileOf(const std::vector<std::string>& headers, int positions, int count = -1) {
    // A negative count means the true number of headers. Passing another number makes the status
    // section disagree with the documents that follow, which is how a damaged count is made.
    std::string text = "[STATUS]\r\n\tILOSC DOKUMENTOW = " + std::to_string(count < 0 ? headers.size() : count) +
                       "\r\n\tPRZECZYTANO = NIE\r\n";
    for (std::size_t n = 1; n <= headers.size(); ++n) {
      // An empty header leaves its section out but still uses up its number: {pz, "", pz} gives
      // DOKUMENT1 and DOKUMENT3 under a count of 3.
      if (headers[n - 1].empty()) continue;
      const std::string name = "DOKUMENT" + std::to_string(n);
      text += "[" + name + "]\r\n" + headers[n - 1] + "\tIL POZYCJI = " + std::to_string(positions) + "\r\n";
      // The quantity equals the position number, so positions of one document can be told apart;
      // the product and the price are the same throughout.
      for (int m = 1; m <= positions; ++m)
        text += "[" + name + " POZ" + std::to_string(m) + "]\r\n\tPOZYCJA = " + std::to_string(m) +
                "\r\n\tSWW = A1\r\n\tILOSC = " + std::to_string(m) + "\r\n\tCENA = 2.50\r\n";
    }
    return text;
  }
  // Dated March 5th 2024 in the warehouse month unless `date` says other.
  static std::string header(const char* kind, const char* sign, const char* warehouse, const char* counter = "",
                            const char* date = "24.03.05") {
    // An empty counter still writes its key with no value, while an empty date drops the DATAD key
    // altogether; the "no date" case depends on that. NRDOK is the same in each header, so
    // documents of one file do not differ by it.
    return std::string("\tRODZDOK = ") + kind + "\r\n\tPRZYROZ = " + sign + "\r\n\tMAGAZYN = " + warehouse +
           "\r\n\tMAG1 = " + counter + "\r\n\tNRDOK = 24/0000077\r\n" +
           (date[0] ? std::string("\tDATAD = ") + date + "\r\n" : std::string());
  }

  // Each working document has all its positions.
  void expectWholeDocuments(int positionsEach) {
    // Positions are matched to headers by the full key. The loop finds a document with too few or
    // too many lines; the total afterwards finds positions that belong to no header, which the
    // loop alone would pass over.
    const auto all = positions(DocumentSet::Working);
    for (const DocumentHeader& h : headers(DocumentSet::Working)) {
      const auto count = std::count_if(all.begin(), all.end(), [&](const auto& p) { return p.key == h.key; });
      EXPECT_EQ(count, positionsEach) << h.key.text();
    }
    EXPECT_EQ(all.size(), headers(DocumentSet::Working).size() * static_cast<std::size_t>(positionsEach));
  }
};

TEST_F(ExchangeIniTest, ApprovedDocumentTravelsAndComesBackAsANewWorkingDocument) {
  DocumentHeader h;
  h.key = key("PZ", "+", "24/0000001");
  h.date = kMarch5;
  h.contractor = "DOST1";
  h.invoice = "FV/1";
  h.invoiceValue = 123.45;
  // The remark is shaped like an expression with a call and quotes. It has to come back character
  // for character, which shows that the import stores it as text and does not evaluate it.
  h.remarks = "&(QUIT()) + \"x\"";
  DocumentPosition first = line("A1", 3, 5);
  first.position = positionNumber(1);
  first.salePrice = 7.25;
  first.barcode = "5901234";
  DocumentPosition second = line("B2", 0.125, 10);
  second.position = positionNumber(2);
  second.validUntil = xbase::Date::fromYmd(2025, 1, 31);
  // Both lines carry the same barcode under different products. The import records it for A1 and
  // then has to report the clash when it reaches B2, which the report checks below look for.
  second.barcode = first.barcode;
  set.document(DocumentSet::Approved, h, {first, second});
  // The set holds one PZ document, so asking for WZ must offer nothing; the same request for PZ
  // with the document's date finds it.
  EXPECT_TRUE(exportCandidates({"1", "WZ", "", {}}, 2000).empty());
  const std::vector<ExportCandidate> found = exportCandidates({"1", "PZ", "", kMarch5}, 2000);
  ASSERT_EQ(found.size(), 1u);
  std::vector<std::string> written;
  ASSERT_TRUE(exportDocuments(path("OUT.ini"), {found[0].key}, {}, {}, written));
  ASSERT_EQ(written.size(), 1u);
  // The text written for the document ends in its position count, here 2, right-aligned in five
  // characters. The text must be at least five characters long, or the subtraction wraps round and
  // substr throws.
  EXPECT_EQ(written[0].substr(written[0].size() - 5), "    2");
  std::vector<ImportReport> reports;
  // The second run reads a file already marked as read. The import helper passes that on as a
  // request to read it again, so a second document is made instead of the first being passed over.
  for (int run = 1; run <= 2; ++run) reports.push_back(import("OUT.ini"));
  const auto has = [](const ImportReport& report, const std::string& line) {
    return std::find(report.begin(), report.end(), line) != report.end();
  };
  EXPECT_TRUE(has(reports[0], "Dla indeksu:A1 Dopisano kod kreskowy:5901234"));
  EXPECT_TRUE(has(reports[0], "W bazie kod:5901234"));
  EXPECT_TRUE(has(reports[0], "jest dla indeksu:A1 w dokumencie dla indeksu:B2"));
  EXPECT_FALSE(has(reports[1], "Dla indeksu:A1 Dopisano kod kreskowy:5901234")) << "recorded once";
  EXPECT_TRUE(has(reports[0], "Nowy klient:DOST1 nie dopisano do kartoteki!")) << "no console to add it";

  const auto made = headers(DocumentSet::Working);
  ASSERT_EQ(made.size(), 2u) << "each reading makes new documents";
  // The two documents come from one source, so equal numbers would mean that the second reading
  // reused the first one's key.
  EXPECT_NE(made[0].key.number, made[1].key.number);
  EXPECT_NE(catalogue::trimmed(made[0].key.number), "24/0000001") << "numbered afresh";
  EXPECT_EQ(made[0].key.warehouse, "  1");
  EXPECT_EQ(made[0].date, kMarch5);
  EXPECT_EQ(catalogue::trimmed(made[0].contractor), "DOST1");
  EXPECT_DOUBLE_EQ(made[0].invoiceValue, 123.45);
  EXPECT_EQ(catalogue::trimmed(made[0].remarks), h.remarks) << "a value is data";
  const auto lines = positions(DocumentSet::Working);
  // Two readings of a two-line document give four positions. Entries 0 and 1 are the lines of the
  // first document made, so the checks below follow the order of the export.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].position, positionNumber(1));
  EXPECT_EQ(catalogue::trimmed(lines[0].index), "A1");
  EXPECT_DOUBLE_EQ(lines[0].quantity, 3);
  EXPECT_DOUBLE_EQ(lines[0].price, 5);
  EXPECT_DOUBLE_EQ(lines[0].salePrice, 7.25);
  EXPECT_EQ(catalogue::trimmed(lines[0].barcode), "5901234");
  EXPECT_DOUBLE_EQ(lines[1].quantity, 0.125);
  EXPECT_EQ(lines[1].validUntil, xbase::Date::fromYmd(2025, 1, 31));

  // Opened afresh, so the mark is looked for in the file on disk and not in the object the import
  // used.
  session::IniSectionFile again(path("OUT.ini"), session::IniSectionFile::kReadOnly);
  EXPECT_TRUE(exchangeFileWasRead(again));
}

// Each damaged file goes through a full import. What can be made out becomes documents with the
// expected number of positions, and what cannot adds nothing; a count or header that is wrong must
// not stop the rest from being taken.
TEST_F(ExchangeIniTest, DamagedFilesAreReadAsFarAsTheyHold) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> reportHas;
    std::size_t documents;
    std::size_t positionsEach;
    const char* warehouse;
    const char* kind;
  };
  const std::string pz = header("PZ", "+", "1");
  // With a count of 999999999 and a single header the import must end promptly and yield one
  // document. The two bad position counts must both come out as zero positions, while the header
  // is still taken. Kind IW is stored as IN, and the warehouse "2" is padded to three characters.
  const Case cases[] = {
      {"the second header missing", fileOf({pz, "", pz}, 2), {catalogue::polish("Brak nagłówka dla dokumentu:   2")}, 2, 2, "  1", "PZ"},
      {"a count far past the file", fileOf({pz}, 1, 999999999), {}, 1, 1, "  1", "PZ"},
      {"a position count that is no number", fileOf({pz}, 0) + "[DOKUMENT1]\r\n\tIL POZYCJI = abc\r\n", {}, 1, 0, "  1", "PZ"},
      {"a negative position count", fileOf({pz}, 0) + "[DOKUMENT1]\r\n\tIL POZYCJI = -5\r\n", {}, 1, 0, "  1", "PZ"},
      {"an unknown kind", fileOf({header("IW", "+", "2")}, 1), {}, 1, 1, "  2", "IN"},
      {"no status section", "[DOKUMENT1]\r\n" + pz, {}, 0, 0, "", ""},
      {"an empty file", "", {}, 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The data set is shared by all cases, so documents pile up. The count taken here separates
    // those of the current case from earlier ones.
    const std::size_t before = headers(DocumentSet::Working).size();
    writeText("IN.ini", c.text);
    const ImportReport report = import("IN.ini");
    for (const std::string& expected : c.reportHas)
      EXPECT_NE(std::find(report.begin(), report.end(), expected), report.end()) << expected;
    // Bounds the report itself: a count of 999999999 must not produce a line for each document the
    // file does not have.
    EXPECT_LE(report.size(), 20u);
    const auto all = headers(DocumentSet::Working);
    // Relies on new headers being listed after the old ones, so everything past the earlier count
    // belongs to this case.
    const std::vector<DocumentHeader> made(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    ASSERT_EQ(made.size(), c.documents);
    for (const DocumentHeader& h : made) {
      const auto lines = positions(DocumentSet::Working);
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const auto& p) { return p.key == h.key; }),
                static_cast<std::ptrdiff_t>(c.positionsEach));
      EXPECT_EQ(h.key.warehouse, c.warehouse);
      EXPECT_EQ(h.key.kind, c.kind);
    }
  }
}

// A document that entry would refuse is reported with the reason and not
// written; the others of the file are, and the file stays unread.
TEST_F(ExchangeIniTest, ADocumentEntryWouldRefuseIsReportedAndTheFileStaysUnread) {
  // The level character fills the user's whole level string. With '3' the user is limited to
  // warehouse 3, so a document for warehouse 2 is refused for lack of rights; the other cases use
  // '1' so that their own reason is the one reported.
  struct Case {
    const char* what;
    std::string refused;
    const char* reason;
    char level;
  };
  const Case cases[] = {
      {"a warehouse the register lacks", header("PZ", "+", "9"), "Brak takiego Magazynu", '1'},
      {"a warehouse outside the user's list", header("PZ", "+", "2"), "Brak uprawnień do magazynu 2", '3'},
      {"a sign the kind cannot have", header("PZ", "X", "1"), "Niewłaściwy znak \"X\" dla dokumentu PZ", '1'},
      {"an issue with the sign of a receipt", header("WZ", "+", "1"), "Niewłaściwy znak \"+\" dla dokumentu WZ", '1'},
      {"no date", header("PZ", "+", "1", "", ""), "Brak daty dokumentu", '1'},
  };
  set.parameter("MEMJO", xbase::Value("T"));
  // Warehouse 3 is used for the good document because it is open to the user under both level
  // settings, so it is written in each case and only the second document can be refused.
  warehouseRecord("M  3", "1");  // the good document's, the user listed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session::UserSession::current().user.levels = std::string(25, c.level);
    const std::size_t before = headers(DocumentSet::Working).size();
    // The good document comes first and the refused one second. Exactly one new header then shows
    // that the refusal neither undid the earlier document nor let its own through.
    writeText("IN.ini", fileOf({header("PZ", "+", "3"), c.refused}, 1));
    const ImportReport report = import("IN.ini");
    // The reason is searched for inside the line, since the report may put other text before it.
    // Both parts go through catalogue::polish so that the Polish letters compare equal.
    const bool reported = std::any_of(report.begin(), report.end(), [&](const std::string& line) {
      return line.find(catalogue::polish("-Nie zapisano dokumentu: ") + catalogue::polish(c.reason)) != std::string::npos;
    });
    EXPECT_TRUE(reported) << ::testing::PrintToString(report);
    EXPECT_EQ(headers(DocumentSet::Working).size(), before + 1) << "the good document written";
    session::IniSectionFile again(path("IN.ini"), session::IniSectionFile::kReadOnly);
    EXPECT_FALSE(exchangeFileWasRead(again));
  }
}

// A file whose second document was refused is read again: the documents
// taken are passed over, named with what they became, and only the rest is
// taken - once the file is put right; then the file is read.
TEST_F(ExchangeIniTest, AFileReadAgainTakesOnlyTheDocumentsNotTakenBefore) {
  // Warehouse 9 is not in the register, so the middle document is refused while the first and the
  // third are taken. The refusal in the middle shows that reading goes on past it.
  writeText("PART.ini", fileOf({header("PZ", "+", "1"), header("PZ", "+", "9"), header("WZ", "-", "2")}, 2));
  // Opens the file anew on each call, so it sees the state the last import left on disk.
  const auto wasRead = [this] {
    session::IniSectionFile file(path("PART.ini"), session::IniSectionFile::kReadOnly);
    return exchangeFileWasRead(file);
  };
  import("PART.ini");
  ASSERT_EQ(headers(DocumentSet::Working).size(), 2u);
  EXPECT_FALSE(wasRead());
  const ImportReport second = import("PART.ini");
  EXPECT_EQ(headers(DocumentSet::Working).size(), 2u) << "nothing taken twice";
  // Two lines are expected, one for each document the first reading took; the refused one is tried
  // again and is not counted here.
  const auto passedOver = std::count_if(second.begin(), second.end(), [](const std::string& line) {
    return line.find(catalogue::polish(" wczytano wcześniej jako ")) != std::string::npos;
  });
  EXPECT_EQ(passedOver, 2);
  // The text is read back and edited, not built again with fileOf, so whatever the earlier
  // readings wrote into the file stays in it.
  std::string text = testing::readFile(path("PART.ini"));
  // Replaces exactly the 11 characters of "MAGAZYN = 9". If the text is not there, find returns
  // npos and replace throws, so a changed layout fails the test loudly.
  text.replace(text.find("MAGAZYN = 9"), 11, "MAGAZYN = 1");
  writeText("PART.ini", text);
  import("PART.ini");
  // Two documents from the first reading plus the corrected one. A total of five would mean that
  // the earlier ones had been taken again.
  EXPECT_EQ(headers(DocumentSet::Working).size(), 3u);
  EXPECT_TRUE(wasRead());
  expectWholeDocuments(2);
}

// A value that is no plain number, that entry would refuse or that its
// field cannot hold refuses its document, the reason in the report; the
// document's other values (a product, a barcode) change nothing either.
TEST_F(ExchangeIniTest, AValueThatDoesNotFitOrThatEntryRefusesRefusesItsDocument) {
  struct Case {
    const char* what;
    std::string headerKeys;
    std::vector<std::string> positions;
    const char* reason;
  };
  // The number goes into the POZYCJA key only; the section number comes from the place in the
  // list. That lets the case with numbers 1, 2, 1 repeat a position number in three separate
  // sections.
  const auto at = [](int number, const std::string& keys) {
    return "\tPOZYCJA = " + std::to_string(number) + "\r\n" + keys;
  };
  // A valid line with a barcode not yet recorded. Where it stands next to a bad value, an import
  // that saved barcodes before checking the whole document would leave 777 in the table.
  const std::string good = "\tSWW = A1\r\n\tILOSC = 2\r\n\tKODPASKOWY = 777\r\n";
  const std::string pz = header("PZ", "+", "1");
  // The bad values sit at different depths: the header, a first position, or a later one. In the
  // zero quantity case position 1 is valid and position 2 is not, and still nothing of the
  // document may be kept.
  const Case cases[] = {
      {"a quantity past its field", pz, {at(1, "\tSWW = A1\r\n\tILOSC = 999999999999\r\n")},
       "pozycja 1: Zbyt duża Ilość"},
      {"an invoice value with an exponent", pz + "\tWART FAKTURY = 1e308\r\n", {at(1, good)},
       "niepoprawna liczba WART FAKTURY = 1e308"},
      {"an invoice value past its field", pz + "\tWART FAKTURY = 99999999999999999999\r\n", {at(1, good)},
       "wartość nie mieści się w polu WARTFAKT"},
      {"a quantity written with a comma", pz, {at(1, "\tSWW = A1\r\n\tILOSC = 2,5\r\n")},
       "niepoprawna liczba POZ1: ILOSC = 2,5"},
      {"a quantity of 0", pz, {at(1, good), at(2, "\tSWW = B2\r\n\tILOSC = 0\r\n")},
       "pozycja 2: Ilość musi być różna od 0"},
      {"a negative price", pz, {at(1, good + "\tCENA = -1\r\n")}, "pozycja 1: Cena nie może być ujemna"},
      {"an index entry refuses", pz, {at(1, "\tSWW = \")+QUI\r\n\tILOSC = 1\r\n\tKODPASKOWY = 778\r\n")},
       "pozycja 1: Indeks nie może zawierać \" "},
      {"a barcode past its field", pz, {at(1, "\tSWW = A1\r\n\tILOSC = 1\r\n\tKODPASKOWY = 12345678901234567\r\n")},
       "pozycja 1: wartość \"12345678901234567\" nie mieści się w polu KODPASKOWY"},
      {"position numbers 1, 2, 1", pz, {at(1, good), at(2, good), at(1, good)}, "Powtórzony numer pozycji 1"},
      {"a warehouse the table lacks", header("PZ", "+", "9"), {at(1, good)}, "Brak takiego Magazynu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The position count is taken from the list, so the file is consistent apart from the one
    // fault under test.
    std::string text = "[STATUS]\r\n\tILOSC DOKUMENTOW = 1\r\n\tPRZECZYTANO = NIE\r\n[DOKUMENT1]\r\n" +
                       c.headerKeys + "\tIL POZYCJI = " + std::to_string(c.positions.size()) + "\r\n";
    for (std::size_t m = 0; m < c.positions.size(); ++m)
      text += "[DOKUMENT1 POZ" + std::to_string(m + 1) + "]\r\n" + c.positions[m];
    writeText("BAD.ini", text);
    const ImportReport report = import("BAD.ini");
    const std::string expected = catalogue::polish("-Nie zapisano dokumentu: ") + catalogue::polish(c.reason);
    EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                            [&](const std::string& line) { return line.find(expected) != std::string::npos; }))
        << ::testing::PrintToString(report);
    // Every case is a refusal, so nothing piles up between them and the tables can be compared
    // with their starting state: no documents, no barcodes, and the two products of the fixture.
    EXPECT_TRUE(headers(DocumentSet::Working).empty());
    EXPECT_TRUE(set.records<BarcodeRecord>(cards::kBarcodesTable).empty()) << "no barcode recorded";
    EXPECT_EQ(products().size(), 2u) << "no product offered";
  }
}

// A clerk listed for warehouse 3 only is offered its documents only.
TEST_F(ExchangeIniTest, ExportOffersTheDocumentsOfTheUsersWarehousesOnly) {
  warehouseRecord("M  3", "1");
  // The two documents share kind, sign and number and differ in the warehouse alone, so the
  // warehouse is what decides which one is offered.
  for (const char* warehouse : {"  1", "  3"}) {
    DocumentHeader h;
    h.key = key("PZ", "+", "24/0000001", warehouse);
    h.date = kMarch5;
    set.document(DocumentSet::Approved, h, {line("A1", 1, 2)});
  }
  session::UserSession::current().user.levels = std::string(25, '3');
  // The warehouse in the request is left empty, so the narrowing to warehouse 3 has to come from
  // the user's levels.
  const std::vector<ExportCandidate> found = exportCandidates({"", "PZ", "", kMarch5}, 2000);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].key.warehouse, "  3");
}

// The file holds a transfer from the point of view of warehouse 1 with counter warehouse 2.
// Swapped exchanges the two, giving 2 and 1, and swapSign also turns "+" into "-"; Unchanged keeps
// them as written.
TEST_F(ExchangeIniTest, TransfersArePlacedByTheChosenOption) {
  struct Case {
    TransferPlacement placement;
    bool swapSign;
    const char* warehouse;
    const char* counter;
    const char* sign;
  };
  const Case cases[] = {{TransferPlacement::Swapped, false, "  2", "  1", "+"},
                        {TransferPlacement::Swapped, true, "  2", "  1", "-"},
                        {TransferPlacement::Unchanged, false, "  1", "  2", "+"}};
  writeText("MM.ini", fileOf({header("MM", "+", "1", "2")}, 1));
  for (const Case& c : cases) {
    ImportOptions options;
    options.placement.transfers = c.placement;
    options.placement.swapSign = c.swapSign;
    import("MM.ini", options);
    // The same file is read in each round and each reading adds a document, so the last header is
    // the one made with the current options.
    const auto made = headers(DocumentSet::Working);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back().key.warehouse, c.warehouse);
    EXPECT_EQ(made.back().key.counterWarehouse, c.counter);
    // The file names no unit for the counter warehouse; the import has to supply "M" whichever way
    // the warehouses are placed.
    EXPECT_EQ(made.back().key.counterUnit, "M");
    EXPECT_EQ(made.back().key.sign, c.sign);
  }
}

// Needs no data set: the header, the records, the first number and the unit lookup are all passed
// in. Fields of a record are index, quantity, sale price and price, and trailing ones may be left
// out.
TEST(CollectorPositions, LinesBecomePositionsNumberedOnFromTheLast) {
  DocumentHeader header;
  header.key = {"M", "  1", "PZ", "+", "24/0000001", "", ""};
  header.date = kMarch5;
  const std::vector<std::vector<std::string>> records{
      {"A1", "3", "7.50", "5"}, {"NEW", "1"}, {"A1"}, {"GONE", "2", "1", "1"}, {"B2", "&(x)", "1e3"},
      {"C3", "0"}, {"\"X", "1"}, {"D4", "2", "-1"}, {"E5", "1", "2,5"}, {"F6", "1e3"}, {"G7", "1", "", "4"}};
  std::vector<std::string> asked;
  // Stands in for the product lookup and notes each index it is asked for. No value means the line
  // is to be skipped, while an empty string is a valid answer that gives a position without a
  // unit, as for NEW.
  const auto unitOf = [&asked](const std::string& index) -> std::optional<std::string> {
    asked.push_back(index);
    if (index == "GONE") return std::nullopt;  // passed over by the user
    return index == "NEW" ? std::string() : std::string("szt");
  };
  const CollectorPositions made = collectorPositions(header, records, 8, unitOf);
  EXPECT_EQ(made.skipped, 1) << "the line passed over";
  // A refused line must fail its checks before the lookup, so the user is not asked about a
  // product whose line cannot be used.
  EXPECT_EQ(asked, (std::vector<std::string>{"A1", "NEW", "GONE", "G7"})) << "asked only of lines taken";
  // Each line that is not an index and numbers the form takes is listed
  // with its reason; none of them becomes a position.
  const std::vector<std::string> refused{
      catalogue::polish("A1 - brak indeksu lub ilości"), catalogue::polish("B2,&(x),1e3 - ilość nie jest liczbą"),
      catalogue::polish("C3,0 - Ilość musi być różna od 0"),
      catalogue::polish("\"X,1 - Indeks nie może zawierać \" "),
      catalogue::polish("D4,2,-1 - Cena nie może być ujemna"), catalogue::polish("E5,1,2,5 - cena nie jest liczbą"),
      catalogue::polish("F6,1e3 - ilość nie jest liczbą")};
  EXPECT_EQ(made.refused, refused);
  struct Expected {
    const char* position;
    const char* index;
    double quantity, salePrice, price;
    const char* unit;
  };
  // Numbering starts at the 8 passed in and moves on only for lines that become positions, so G7
  // gets 10 although it is the last of eleven records. An empty or absent price becomes 0: G7 has
  // sale price 0 and price 4.
  const Expected expected[] = {{"   8", "A1", 3, 7.5, 5, "szt"}, {"   9", "NEW", 1, 0, 0, ""}, {"  10", "G7", 1, 0, 4, "szt"}};
  ASSERT_EQ(made.positions.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const DocumentPosition& p = made.positions[i];
    EXPECT_EQ(p.position, expected[i].position);
    EXPECT_EQ(p.index, expected[i].index);
    // The scanned text serves as both index and barcode.
    EXPECT_EQ(p.barcode, expected[i].index);
    EXPECT_DOUBLE_EQ(p.quantity, expected[i].quantity);
    EXPECT_DOUBLE_EQ(p.salePrice, expected[i].salePrice);
    EXPECT_DOUBLE_EQ(p.price, expected[i].price);
    EXPECT_EQ(p.entryUnit, expected[i].unit);
    EXPECT_DOUBLE_EQ(p.unitFactor, 1);
    EXPECT_EQ(p.key, header.key);
    EXPECT_EQ(p.date, kMarch5);
  }
}

TEST(CollectorProducts, LineHoldsStockAndPricesInWholeUnits) {
  struct Case {
    const char* name;
    const char* secondName;
    double stock, first, second;
    CollectorPriceSwitches net;
    const char* line;
  };
  // Stock 0.0004 is 0.4 thousandths and rounds to 0. Stock 123456 would need nine digits and price
  // 12345678 ten, so both fields are filled with asterisks and keep their width. The joined name
  // loses its trailing space.
  const Case cases[] = {
      {"Kawa ", "ziarnista ", 12.5, 24.6, 30, {}, "K1\tKawa ziarnista\t   12500\t     2460\t     3000"},
      {"Kawa", "", 0.0004, 24.6, 30, {true, false}, "K1\tKawa\t       0\t     2000\t     3000"},
      {"Kawa", "", -3, 0, 12.3, {false, true}, "K1\tKawa\t   -3000\t        0\t     1000"},
      {"Kawa", "", 123456, 12345678, 0, {}, "K1\tKawa\t********\t*********\t        0"},
  };
  for (const Case& c : cases) {
    cards::ProductCard product;
    product.index = "K1   ";
    product.name = c.name;
    product.secondName = c.secondName;
    product.stock = c.stock;
    product.levels[0] = c.first;
    product.levels[1] = c.second;
    EXPECT_EQ(collectorProductLine(product, 23, c.net), c.line);
  }
}

// The file offers purchase price 2.5 and sale price 3.5, the stock card 9, and the product five
// levels, so each source gives a different number and a mixed-up source shows.
TEST_F(ExchangeIniTest, PricesAreReplacedFromTheChosenSources) {
  cards::ProductCard priced;
  priced.index = "P1";
  priced.name = "Towar";
  priced.levelFlags = "0000000000";
  priced.levels = {11, 12, 13, 14, 16};
  set.product(priced);
  card("  1", "P1", 5, 45, 9);
  const std::string text = "[STATUS]\r\n\tILOSC DOKUMENTOW = 1\r\n[DOKUMENT1]\r\n" + header("PZ", "+", "1") +
                           "\tIL POZYCJI = 1\r\n[DOKUMENT1 POZ1]\r\n\tPOZYCJA = 1\r\n\tSWW = P1\r\n"
                           "\tILOSC = 1\r\n\tCENA = 2.5\r\n\tCENA1 = 3.5\r\n";
  using Source = ImportPrice::Source;
  struct Case {
    ImportPrice purchase, sale;
    double price, salePrice;
  };
  // Levels count from 1: level 2 is 12 and level 5 is 16. Purchase and sale are chosen
  // independently, so in each case the two prices come from different sources.
  const Case cases[] = {{{Source::Unchanged, 1}, {Source::Zero, 1}, 2.5, 0},
                        {{Source::StockCard, 1}, {Source::ProductLevel, 2}, 9, 12},
                        {{Source::ProductLevel, 5}, {Source::Unchanged, 1}, 16, 3.5}};
  for (const Case& c : cases) {
    // Written anew for each case, so no mark from the previous reading is left in the file.
    writeText("PRICES.ini", text);
    ImportOptions options;
    options.purchase = c.purchase;
    options.sale = c.sale;
    import("PRICES.ini", options);
    const auto lines = positions(DocumentSet::Working);
    ASSERT_FALSE(lines.empty());
    EXPECT_DOUBLE_EQ(lines.back().price, c.price);
    EXPECT_DOUBLE_EQ(lines.back().salePrice, c.salePrice);
  }
}

TEST_F(ExchangeIniTest, AProductTheFileNamesIsOfferedWithItsVatCodeMatchedByItsRate) {
  set.rateCode("V23", 23).rateCode("V8", 8);
  std::string text = "[STATUS]\r\n\tILOSC DOKUMENTOW = 1\r\n[DOKUMENT1]\r\n" + header("PZ", "+", "1") +
                     "\tIL POZYCJI = 3\r\n";
  // Index, VAT code and rate as the file gives them. For NEW1 the code and the rate disagree, for
  // NEW2 they match a registered code, and for NEW3 no registered code has the rate.
  const char* products[][3] = {{"NEW1", "22", "23"}, {"NEW2", "8", "8"}, {"NEW3", "7", "7"}};
  for (int m = 1; m <= 3; ++m) {
    const auto& p = products[m - 1];
    text += "[DOKUMENT1 POZ" + std::to_string(m) + "]\r\n\tPOZYCJA = " + std::to_string(m) + "\r\n\tSWW = " + p[0] +
            "\r\n\tNAZWA = Kabel " + p[0] + "\r\n\tJEDNM = szt\r\n\tVAT = " + p[1] + "\r\n\tPROCENT = " + p[2] +
            "\r\n\tILOSC = 1\r\n";
  }
  writeText("NEW.ini", text);
  // NEW1 added (its code 22 has another rate: 23 is taken), NEW2 declined,
  // NEW3 (no code of 7 %) accepted but its form left.
  set.dialogs().answers = {1, 2, 1};
  // Adding a product opens a form, which needs a console. The headless one takes its keys from a
  // queue filled before the import starts, as the forms run inside that call.
  console::Console console(std::make_unique<console::HeadlessBackend>());
  const console::ConsoleScope scope(console);
  auto& keys = static_cast<console::HeadlessBackend&>(console.backend());
  // One key for each form opened: PgDn accepts NEW1 and Esc leaves NEW3. NEW2 is declined in its
  // dialog and opens no form, so it takes no key.
  keys.push(console::key::PgDn);
  keys.push(console::key::Esc);
  const ImportReport report = import("NEW.ini");
  const std::vector<std::string> expected = {
      "Dla indeksu:NEW1 wstawiono kod VAT:23 procent: 23.00, " + catalogue::polish("był:") + "\"22\"",
      "Nowy indeks:NEW1 dopisano do kartoteki   MPP:NIE  GTU:",
      "Nowy indeks:NEW2 nie dopisano do kartoteki!",
      "Nie ma w QD-Arvo takiego kodu VAT; Kod:7Procent:  7.00",
      "Nowy indeks:NEW3 nie dopisano do kartoteki!"};
  for (const std::string& line : expected)
    EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << line;
  const auto added = set.records<cards::ProductCard>(cards::kProductsTable);
  // The card must have the code found by rate, 23, and not the 22 written in the file.
  const auto card = std::find_if(added.begin(), added.end(), [](const auto& p) { return catalogue::trimmed(p.index) == "NEW1"; });
  ASSERT_NE(card, added.end());
  EXPECT_EQ(catalogue::trimmed(card->name), "Kabel NEW1");
  EXPECT_EQ(catalogue::trimmed(card->vatCode), "23");
  // A product left out of the register does not refuse the document; its line is kept under the
  // index the file gives.
  EXPECT_EQ(positions(DocumentSet::Working).size(), 3u) << "every position is written";
}

// Row shape for the invoice table, holding just the columns this test fills: the invoice number
// and its JPK marker.
struct InvoiceRow {
  std::string number, marker;  // FAKTURA, P4JPK
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("FAKTURA", r.number), f("P4JPK", r.marker);
  }
};

TEST_F(ExchangeIniTest, AHeaderCarriesTheJpkMarkerOfItsInvoiceAndBringsItBack) {
  // FV/7 is a prefix of FV/70, and the third document has no invoice, so a search that matched by
  // prefix or accepted an empty number would give a marker to the wrong document.
  const char* invoices[] = {"FV/7", "FV/70", ""};
  for (int n = 0; n < 3; ++n) {
    DocumentHeader h;
    h.key = key("PZ", "+", ("24/000000" + std::to_string(n + 1)).c_str());
    h.date = kMarch5;
    h.invoice = invoices[n];
    set.document(DocumentSet::Approved, h, {line("A1", 1, 5)});
  }
  // Exports all the documents again and reads back the marker of each header. The fallback "?"
  // separates an absent key from one written empty, so the expected "" means that the key is
  // there.
  const auto exportedMarkers = [&] {
    std::vector<DocumentKey> keys;
    for (const ExportCandidate& c : exportCandidates({}, 2000)) keys.push_back(c.key);
    std::vector<std::string> written;
    EXPECT_TRUE(exportDocuments(path("JPK.ini"), keys, {}, {}, written));
    std::vector<std::string> markers;
    session::IniSectionFile file(path("JPK.ini"), session::IniSectionFile::kReadOnly);
    for (int n = 1; n <= 3; ++n) markers.push_back(file.getValue("DOKUMENT" + std::to_string(n), "P4JPK", "?"));
    return markers;
  };
  EXPECT_EQ(exportedMarkers(), (std::vector<std::string>{"", "", ""})) << "no invoicing tables";

  set.invoiceTable();
  set.append(36, InvoiceRow{"FV/7", "MPP TP"});
  // FV/700 begins with FV/70, so the second document must stay without a marker even though a
  // longer number in the table starts with its own.
  set.append(36, InvoiceRow{"FV/700", "SW"});
  EXPECT_EQ(exportedMarkers(), (std::vector<std::string>{"MPP TP", "", ""})) << "only the invoice of that number";

  import("JPK.ini");
  const auto made = headers(DocumentSet::Working);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(catalogue::trimmed(made[0].procedures), "MPP TP");
}

// Kills spread over the OS calls of a three-document reading, then the
// file read again.
class KilledImportTest : public ExchangeIniTest, public ::testing::WithParamInterface<int> {};

// A first import of an identical file counts the OS calls one reading makes. A child process then
// repeats the reading on the other file and is killed part of the way through, and the parent
// reads that file again and checks the result.
TEST_P(KilledImportTest, LeavesEveryDocumentWholeOrAbsent) {
  const std::string pz = header("PZ", "+", "1");
  writeText("KILL.ini", fileOf({pz, pz, pz}, 4));
  writeText("COUNT.ini", fileOf({pz, pz, pz}, 4));
  testing::FaultSeam counter;
  {
    // The counting seam is in force only inside this block, so the calls made by the checks
    // afterwards do not enter the count.
    native::ScopedIoSeam installed(counter);
    import("COUNT.ini");
  }
  // Taken before the child runs, so it covers the documents of COUNT.ini alone and serves as the
  // base for the final total.
  const std::size_t counted = headers(DocumentSet::Working).size();
  testing::ChildProcess child([&] {
    testing::FaultSeam killer;
    // The parameter is a percentage of the counted calls: with 1000 calls and 40 the kill comes at
    // call 400. This holds because both files have the same content and so take a like number of
    // calls.
    killer.killAt(counter.calls() * static_cast<std::uint64_t>(GetParam()) / 100);
    native::ScopedIoSeam seam(killer);
    import("KILL.ini");
    return true;
  });
  child.wait();
  // A child ended by a signal reports it as a negative exit code. If the import finished before
  // the kill the test stops here, since there would be no interrupted reading to recover from.
  ASSERT_EQ(child.exitCode(), -SIGKILL) << "not killed at " << GetParam() << "%";
  // Read again: the documents the killed reading took are passed over -
  // a unit it left half written finished first - and the rest taken.
  {
    session::IniSectionFile file(path("KILL.ini"), session::IniSectionFile::kReadWrite);
    ImportReport report;
    // Called directly with false, not through the import helper. After a late kill the file may
    // already be marked as read, and the helper would then ask for a full new reading and make the
    // documents twice.
    importExchangeFile(file, {}, report, false);
    file.close();
  }
  // Three more than before the child ran, however many of them the killed reading had already
  // written.
  EXPECT_EQ(headers(DocumentSet::Working).size(), counted + 3) << "each document taken once";
  // Also covers the documents of COUNT.ini, which have four positions each as well.
  expectWholeDocuments(4);
}

// Percentages must stay below 100 so that the kill falls within the reading; the steps run from
// early calls to nearly the last.
INSTANTIATE_TEST_SUITE_P(Calls, KilledImportTest, ::testing::Values(15, 25, 40, 55, 65, 80, 90, 97));

}  // namespace
}  // namespace gm::documents
