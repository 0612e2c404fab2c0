// Document files of the document menu's text-file menu, end to end on the
// demo installation. Read: the file of the current directory chosen,
// the options taken as offered, the missing customer and product not
// added, and the document found among the working ones under a new
// number, the box showing the document being read, the file marked as
// read, the run's report on screen. Written: an approved
// document of this month chosen from the list and found in the new file,
// the run's report printed into a print file.
#include <gtest/gtest.h>

#include <filesystem>

#include "entry_session.h"
#include "working_documents.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "support/fake_cups.h"
#include "support/file_contents.h"
#include "support/settings_dir_scope.h"
#include "support/temp_dir.h"
#include "platform/codepage/unicode.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using documents::DocumentSet;

TEST(DocumentExchangeTest, FileOfTheCurrentDirectoryBecomesAWorkingDocument) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  inDataSet(installation.root(), [] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "", false});
  });
  const std::string file = installation.root() + "/IMP.ini";
  testing::writeFile(file, "[STATUS]\r\n\tILOSC DOKUMENTOW = 1\r\n\tPRZECZYTANO = NIE\r\n"
         "[DOKUMENT1]\r\n\tNRDOK = 24/0000777\r\n\tMAGAZYN = 5\r\n\tRODZDOK = PZ\r\n\tPRZYROZ = +\r\n"
         "\tKLIENT = DOSTAWCA\r\n\tDATAD = " + xbase::formatDate(xbase::today(), "yyyy.mm.dd") +
         "\r\n\tIL POZYCJI = 1\r\n"
         "[DOKUMENT1 POZ1]\r\n\tPOZYCJA = 1\r\n\tSWW = A1\r\n\tILOSC = 4\r\n\tCENA = 2.5\r\n");
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* step : {"3", "5"}) {  // "Obsługa Dokumentów", "Obsługa zbiorów tekstowych"
    run.type(step);
    run.key(Enter);
  }
  run.key(kSnapshot);
  run.type("1");
  run.key(Enter);
  run.key(console::key::PgDn);  // "Adres zbioru": the current directory
  run.key(kSnapshot);
  run.key(Enter);               // the file IMP
  run.key(console::key::PgDn);  // the options as offered
  run.key(kSnapshot);
  run.key(Esc);                 // the missing customer not added
  run.key(kSnapshot);
  run.key(Esc);                 // nor the missing product
  run.key(kSnapshot);
  run.key(Enter);               // "Zakończono odczyt zbioru IMP"
  run.key(kSnapshot);
  run.type("T");                // "Czy drukować raport?"
  run.key(Enter);               // no printers installed: the chooser says so
  run.key(Enter);               // "Ekran", all a user who may not print is offered
  run.key(kSnapshot);
  for (int i = 0; i < 5; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 7u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[3], "Brak indeksu w Kartotece Produktów")) << run.snapshots()[3];
  EXPECT_TRUE(holds(run.snapshots()[5], "Czy drukować raport?")) << run.snapshots()[5];
  EXPECT_TRUE(holds(run.snapshots()[6], "Raport odczytu zbioru IMP")) << run.snapshots()[6];
  EXPECT_TRUE(holds(run.snapshots()[6], "odczytano:DOKUMENT1")) << run.snapshots()[6];
  EXPECT_TRUE(holds(run.snapshots()[6], "Nowy indeks:A1 nie dopisano do kartoteki!")) << run.snapshots()[6];
  EXPECT_TRUE(holds(run.snapshots()[0], "1 Wczytanie  dokumentów ze zbioru tekstowego")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Zbiory tekstowe w katalogu")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "IMP")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Brak w zbiorze klienta:DOSTAWCA Czy dopisać?")) << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[2], "Otwieranie zbioru IMP.ini")) << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[2], "  5 PZ+ 24/0000777")) << "the document being read: " << run.snapshots()[2];
  EXPECT_FALSE(holds(run.snapshots()[4], "Otwieranie zbioru IMP.ini")) << "the box closed: " << run.snapshots()[4];
  EXPECT_TRUE(holds(run.snapshots()[4], "Zakończono odczyt zbioru IMP")) << run.snapshots()[4];

  std::vector<documents::DocumentHeader> headers;
  std::vector<documents::DocumentPosition> positions;
  inDataSet(installation.root(), [&] {
    catalogue::TableUse h(documents::tablesOf(DocumentSet::Working).headers, "");
    catalogue::TableRecords<documents::DocumentHeader> hr(*h);
    for (std::uint32_t r = 1; r <= h->recordCount(); ++r) headers.push_back(hr.read(r));
    catalogue::TableUse p(documents::tablesOf(DocumentSet::Working).positions, "");
    catalogue::TableRecords<documents::DocumentPosition> pr(*p);
    for (std::uint32_t r = 1; r <= p->recordCount(); ++r) positions.push_back(pr.read(r));
  });
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].key.warehouse, "  5");
  EXPECT_EQ(headers[0].key.kind, "PZ");
  EXPECT_NE(catalogue::trimmed(headers[0].key.number), "24/0000777");
  EXPECT_EQ(catalogue::trimmed(headers[0].contractor), "DOSTAWCA");
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0].key, headers[0].key);
  EXPECT_DOUBLE_EQ(positions[0].quantity, 4);
  EXPECT_NE(testing::readFile(file).find("PRZECZYTANO = TAK"), std::string::npos);
}

// The options of a file read show every field and both price choices
// whole, inside the screen.
TEST(DocumentExchangeTest, TheReadingsOptionsShowEveryFieldWhole) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  testing::writeFile(installation.root() + "/IMP.ini", "[STATUS]\r\n\tILOSC DOKUMENTOW = 0\r\n\tPRZECZYTANO = NIE\r\n");
  ProgramRun run(installation);
  std::vector<std::string> lost;
  run.onDrawnPastEdges([&](const console::Rect&, const std::string& text) { lost.push_back(text); });
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* step : {"3", "5", "1"}) {  // the text files' reading
    run.type(step);
    run.key(Enter);
  }
  run.key(console::key::PgDn);  // "Adres zbioru": the current directory
  run.key(Enter);               // the file IMP
  run.key(kSnapshot);           // the options
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  EXPECT_TRUE(lost.empty()) << lost.front();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  const std::string& options = run.snapshots()[0];
  for (const char* shown :
       {"Opcje dla dokumentów  MM", "Czy zmieniać przychód na rozchód i odwrotnie?", "wybór magazynu dla MM:",
        "Magazyn wejściowy    :", "Magazyn przeciwstawny:", "Magazyn dla dokumentów innych niż MM",
        "Cena zakupu na dokumencie   : [Bez zmiany", "Cena sprzedaży na dokumencie: [Bez zmiany",
        "Przenosić nr dostawy dla dokumentów rozchodowych (nrkol)"})
    EXPECT_TRUE(holds(options, shown)) << shown << "\n" << options;
}

// The options' warehouse fields open only under the choice that asks for
// them: with the transfers' warehouses left as they are, the cursor passes
// them by; the other documents' warehouse opens once its box is ticked, and
// a warehouse the register lacks is questioned there.
TEST(DocumentExchangeTest, TheOptionsWarehousesOpenOnlyUnderTheirChoices) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  setDataSetParameter(installation.root(), "GMMEM.MEM", "MEMJO", xbase::Value("T"));
  testing::writeFile(installation.root() + "/IMP.ini", "[STATUS]\r\n\tILOSC DOKUMENTOW = 0\r\n\tPRZECZYTANO = NIE\r\n");
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* step : {"3", "5", "1"}) {  // the text files' reading
    run.type(step);
    run.key(Enter);
  }
  run.key(console::key::PgDn);  // "Adres zbioru": the current directory
  run.key(Enter);               // the file IMP
  for (int i = 0; i < 4; ++i) run.key(console::key::Down);  // past the three radio buttons
  run.key(console::key::Space);
  run.key(kSnapshot);
  run.key(console::key::Down);
  run.type("77");
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Esc);  // the warehouse not taken
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "[X]Czy zmieniać magazyn na dokumentach innych niż MM?")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Brak takiego Magazynu")) << run.snapshots()[1];
}

// A file whose second document names no warehouse is read twice from the
// menu: the first document is taken once, the second reading naming what
// it became, and the file stays unread.
TEST(DocumentExchangeTest, AFileReadTwiceTakesEachDocumentOnce) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  inDataSet(installation.root(), [] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "", false});
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    testing::appendRecord(cards::kProductsTable, product);
  });
  const std::string date = xbase::formatDate(xbase::today(), "yyyy.mm.dd");
  std::string text = "[STATUS]\r\n\tILOSC DOKUMENTOW = 2\r\n\tPRZECZYTANO = NIE\r\n";
  for (const char* warehouse : {"5", "9"})
    text += std::string("[DOKUMENT") + (warehouse[0] == '5' ? "1" : "2") + "]\r\n\tNRDOK = 24/000077" + warehouse +
            "\r\n\tMAGAZYN = " + warehouse + "\r\n\tRODZDOK = PZ\r\n\tPRZYROZ = +\r\n\tDATAD = " + date +
            "\r\n\tIL POZYCJI = 1\r\n[DOKUMENT" + (warehouse[0] == '5' ? "1" : "2") +
            " POZ1]\r\n\tPOZYCJA = 1\r\n\tSWW = A1\r\n\tILOSC = 4\r\n";
  testing::writeFile(installation.root() + "/TWICE.ini", text);
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* step : {"3", "5"}) {
    run.type(step);
    run.key(Enter);
  }
  for (int reading = 1; reading <= 2; ++reading) {
    run.type("1");
    run.key(Enter);
    run.key(console::key::PgDn);  // the current directory
    run.key(Enter);               // TWICE
    run.key(console::key::PgDn);  // the options as offered
    run.key(Enter);               // "Zakończono odczyt zbioru TWICE"
    run.type(reading == 1 ? "N" : "T");  // "Czy drukować raport?"
  }
  run.key(Enter);  // no printers installed: the chooser says so
  run.key(Enter);  // "Ekran"
  run.key(kSnapshot);
  for (int i = 0; i < 5; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "24/0000775  wczytano wcześniej jako 5 PZ+")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "-Nie zapisano dokumentu: Brak takiego Magazynu")) << run.snapshots()[0];
  EXPECT_FALSE(holds(run.snapshots()[0], "-Zapisano dokument")) << run.snapshots()[0];
  const auto headers =
      liveRecords<documents::DocumentHeader>(installation.root(), documents::tablesOf(DocumentSet::Working).headers);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].key.warehouse, "  5");
  EXPECT_EQ(liveRecords<documents::DocumentPosition>(installation.root(),
                                                     documents::tablesOf(DocumentSet::Working).positions).size(), 1u);
  EXPECT_NE(testing::readFile(installation.root() + "/TWICE.ini").find("PRZECZYTANO = NIE"), std::string::npos);
}

TEST(DocumentExchangeTest, ApprovedDocumentsOfTheMonthAreWrittenToANewFile) {
  Installation installation;
  installation.allowPrinting("ADMIN");
  // The printer found is remembered in the test's own settings.
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  const testing::FakeCups cups;
  inDataSet(installation.root(), [] {
    documents::DocumentHeader header;
    header.key = {"M", "  5", "PZ", "+", "99/0000042", "", ""};
    header.date = xbase::today();
    header.contractor = "ODBIORCA9";
    testing::appendRecord(documents::tablesOf(DocumentSet::Approved).headers, header);
    documents::DocumentPosition position;
    position.key = header.key;
    position.position = documents::positionNumber(1);
    position.index = "A1";
    position.quantity = 6;
    testing::appendRecord(documents::tablesOf(DocumentSet::Approved).positions, position);
  });
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* step : {"3", "5", "2"}) {  // the text-file menu, "2 Przesłanie dokumentów do zbioru tekstowego"
    run.type(step);
    run.key(Enter);
  }
  run.key(kSnapshot);
  run.key(console::key::PgDn);   // the current directory, the name offered
  run.key(kSnapshot);
  run.key(console::key::PgDn);   // the range as offered: this month
  run.key(kSnapshot);
  run.key(console::key::Space);  // "Wszystkie"
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);
  // The run's report into the print file RAPORT through "Zbiór".
  run.type("T");
  run.key(console::key::Down);
  run.key(console::key::Down);
  run.key(Enter);
  run.type("RAPORT");
  run.key(Enter);
  run.key(kSnapshot);  // the chooser again, once the report is written
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 5u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[4], "Zbiór CSV")) << run.snapshots()[4];
  EXPECT_TRUE(holds(run.snapshots()[0], "Adres zbioru tekstowego (ini)")) << run.snapshots()[0];
  // The price choices under their label, read down the buttons' left side.
  for (const char* line : {"Cena na     (■) bez zmiany", "dokumencie  ( ) wyzerowana",
                           "MM          ( ) zamiana na inną cenę z Kart.Prod."})
    EXPECT_TRUE(holds(run.snapshots()[1], line)) << line << "\n" << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "99/0000042")) << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[3], "Zakończono zapis dokumentów do zbioru")) << run.snapshots()[3];
  const std::string written = testing::readFile(installation.root() + "/NOWY.ini");
  EXPECT_NE(written.find("\tNRDOK = 99/0000042"), std::string::npos) << written.substr(0, 400);
  EXPECT_NE(written.find("[DOKUMENT1 POZ1]"), std::string::npos);
  EXPECT_NE(written.find("PRZECZYTANO = NIE"), std::string::npos);
  const std::string printed = codepage::utf8FromPl852(testing::readFile(installation.root() + "/RAPORT.PRN"));
  for (const char* text : {"Raport zapisu", "Mag. Dokument  Mag przeciwst. Il.pozycji", "99/0000042", "Koniec raportu"})
    EXPECT_TRUE(holds(printed, text)) << text << "\n" << printed;
}

// The export list writes what the user marks: one document, several, or
// every one through "Wszystkie".
TEST(DocumentExchangeTest, TheExportWritesOneSeveralOrAllMarkedDocuments) {
  using console::key::Down;
  using console::key::Space;
  const struct {
    const char* name;
    std::vector<int> keys;  // after the list opens on "Wszystkie"
    std::vector<const char*> written;
  } cases[] = {
      {"one", {Down, Down, Space}, {"99/0000002"}},
      {"several", {Down, Space, Down, Down, Space}, {"99/0000001", "99/0000003"}},
      {"all", {Space}, {"99/0000001", "99/0000002", "99/0000003"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installation installation;
    inDataSet(installation.root(), [] {
      for (const char* number : {"99/0000001", "99/0000002", "99/0000003"}) {
        documents::DocumentHeader header;
        header.key = {"M", "  5", "PZ", "+", number, "", ""};
        header.date = xbase::today();
        testing::appendRecord(documents::tablesOf(DocumentSet::Approved).headers, header);
      }
    });
    ProgramRun run(installation);
    run.login("ADMIN", installation.password("ADMIN"));
    for (const char* step : {"3", "5", "2"}) {
      run.type(step);
      run.key(Enter);
    }
    run.key(console::key::PgDn);  // the current directory, the name offered
    run.key(console::key::PgDn);  // this month
    for (const int key : c.keys) run.key(key);
    run.key(kSnapshot);
    run.key(Enter);
    run.key(kSnapshot);
    run.key(Enter);  // "Zakończono zapis dokumentów do zbioru"
    run.type("N");   // "Czy drukować raport?"
    for (int i = 0; i < 3; ++i) run.key(Esc);
    run.key(Enter);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
    EXPECT_FALSE(holds(run.snapshots()[0], "Zbyt dużo wybranych!")) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[1], "Zakończono zapis dokumentów do zbioru ./NOWY.ini")) << run.snapshots()[1];
    const std::string written = testing::readFile(installation.root() + "/NOWY.ini");
    EXPECT_NE(written.find("ILOSC DOKUMENTOW = " + std::to_string(c.written.size())), std::string::npos) << written;
    for (const char* number : {"99/0000001", "99/0000002", "99/0000003"}) {
      const bool chosen = std::find_if(c.written.begin(), c.written.end(),
                                       [&](const char* n) { return std::string(n) == number; }) != c.written.end();
      EXPECT_EQ(written.find(std::string("NRDOK = ") + number) != std::string::npos, chosen) << number;
    }
  }
}

// Folders typed as the host writes them, with or without a closing "/":
// the files are listed, read and written there, the messages name them
// so, and a folder that does not exist is refused with a message.
TEST(DocumentExchangeTest, TypedFoldersAreJoinedWithTheHostsSeparator) {
  Installation installation;
  // The folders typed must fit the dialog's field of 40: a short one of
  // their own, wherever the test's installation lies.
  const testing::TempDir folders(testing::TempDir::Place::ShortPath);
  const std::string& root = folders.path();
  std::filesystem::create_directories(root + "/imp");
  std::filesystem::create_directories(root + "/expdir");
  testing::writeFile(root + "/imp/IMP.ini", "[STATUS]\r\n\tILOSC DOKUMENTOW = 0\r\n\tPRZECZYTANO = NIE\r\n");
  inDataSet(installation.root(), [] {
    documents::DocumentHeader header;
    header.key = {"M", "  5", "PZ", "+", "99/0000042", "", ""};
    header.date = xbase::today();
    testing::appendRecord(documents::tablesOf(DocumentSet::Approved).headers, header);
  });
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* step : {"3", "5"}) {
    run.type(step);
    run.key(Enter);
  }
  for (const std::string& folder : {root + "/imp", root + "/imp/"}) {
    run.type("1");
    run.key(Enter);
    run.type(folder);
    run.key(console::key::PgDn);
    run.key(kSnapshot);  // the folder's files
    run.key(Esc);
  }
  run.type("1");
  run.key(Enter);
  run.type(root + "/nope");
  run.key(console::key::PgDn);
  run.key(kSnapshot);  // refused
  run.key(Enter);
  run.key(Esc);
  run.type("2");
  run.key(Enter);
  run.type(root + "/expdir");
  run.key(console::key::PgDn);
  run.key(console::key::PgDn);   // this month
  run.key(console::key::Space);  // "Wszystkie"
  run.key(Enter);
  run.key(kSnapshot);            // written
  run.key(Enter);
  run.type("N");                 // no report
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 4u) << run.screenText();
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(holds(run.snapshots()[i], "Zbiory tekstowe w katalogu " + root + "/imp/")) << run.snapshots()[i];
    EXPECT_TRUE(holds(run.snapshots()[i], "IMP")) << run.snapshots()[i];
  }
  EXPECT_TRUE(holds(run.snapshots()[2], "Brak dostępu do katalogu: " + root + "/nope/")) << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[3], "Zakończono zapis dokumentów do zbioru " + root + "/expdir/NOWY.in"))
      << run.snapshots()[3];
  EXPECT_NE(testing::readFile(root + "/expdir/NOWY.ini").find("NRDOK = 99/0000042"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(root + "/expdir\\NOWY.ini"));
  EXPECT_FALSE(std::filesystem::exists(root + "/nope"));
}

TEST(DocumentExchangeTest, AFileNameNeverLeavesTheChosenDirectory) {
  Installation installation;
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* step : {"3", "5", "2"}) {
    run.type(step);
    run.key(Enter);
  }
  run.key(console::key::Down);  // the name
  run.type("../../EX");
  run.key(console::key::PgDn);
  run.key(kSnapshot);           // refused, saying why
  run.key(Enter);
  run.key(Esc);                 // the dialog left
  run.key(kSnapshot);
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Niepoprawna nazwa zbioru")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "nazwa może zawierać tylko litery, cyfry, _ i -")) << run.snapshots()[0];
  EXPECT_FALSE(holds(run.snapshots()[1], "Wybierz zakres dokumentów")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "2 Przesłanie dokumentów do zbioru tekstowego")) << run.snapshots()[1];
  const std::filesystem::path parent = std::filesystem::path(installation.root()).parent_path();
  for (const auto& where : {parent, parent.parent_path()})
    for (const char* name : {"EX.ini", "EX.INI", "\\EX.ini"}) EXPECT_FALSE(std::filesystem::exists(where / name));
}

}  // namespace
}  // namespace gm::e2e
