// The real program gm in a terminal along the JPK_MAG export of the
// JPK-only run mode: "J Jednolity Plik Kontrolny", a period holding every
// document of the demo, the warehouse typed by hand, the company data as the demo's company row
// gives them (nothing typed), the file name. The demo's contractors are
// partly customers' codes and partly names typed freely: the export of
// each warehouse writes a file that the published schema (kept with the
// JPK tests) accepts; a receipt that names no supplier at all writes none
// and is named. A folder typed for the file as the host writes it takes the
// file; one that does not exist is refused, saying so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/context.h"
#include "program_fixture.h"
#include "support/command.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"

namespace gm::testing {
namespace {

// The first approved receipt of warehouse 1 made to name no supplier; its
// number.
std::string withoutSupplier(const DemoInstallation& installation) {
  app::registerProgramFunctions();
  xbase::Context context;
  xbase::ContextScope scope(context);
  useFirstDataSet(installation.root());
  catalogue::TableUse headers(documents::tablesOf(documents::DocumentSet::Approved).headers, "");
  if (!headers) return {};
  catalogue::TableRecords<documents::DocumentHeader> rows(*headers);
  for (std::uint32_t recno = 1; recno <= headers->recordCount(); ++recno) {
    documents::DocumentHeader header = rows.read(recno);
    if (header.key.kind != "PZ" || catalogue::trimmed(header.key.warehouse) != "1") continue;
    if (!headers->lockRecord(recno)) return {};
    header.contractor.clear();
    rows.write(recno, header);
    headers->commit();
    headers->unlockRecord(recno);
    return catalogue::trimmed(header.key.number);
  }
  return {};
}

std::vector<std::string> xmlFiles(const std::string& directory) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.path().extension() == ".XML") found.push_back(entry.path().string());
  return found;
}

class JpkPathTest : public ProgramTest {
 protected:
  // The export of one warehouse from the JPK menu, every answer as
  // proposed, until `message`; the files it left in `folder` (typed for
  // the file after a folder that does not exist) or, with none, in the
  // folder gm works in.
  static std::vector<std::string> exportWarehouse(const DemoInstallation& installation, const char* warehouse,
                                                  const std::string& message, const std::string& folder = {});
};

std::vector<std::string> JpkPathTest::exportWarehouse(const DemoInstallation& installation, const char* warehouse,
                                                      const std::string& message, const std::string& folder) {
  TerminalSession gm(in(installation, {"j"}));
  logIn(gm, "ADMIN", installation, "JPK:MAGAZYN");
  gm.type("J");
  gm.press("Enter");
  EXPECT_TRUE(gm.waitFor("Zakres dat raportu")) << gm.screen();
  gm.type("20000101");  // "Data Od:": every document of the demo
  gm.press("Enter");
  gm.press("Enter");  // "     Do:" today
  EXPECT_TRUE(gm.waitFor("Wybierz Magazyn")) << gm.screen();
  gm.type(warehouse);  // as a user types it, without the leading blanks of the tables
  gm.press("Enter");
  for (int i = 0; i < 3; ++i) gm.press("Enter");  // " bieżąca baza " and the form's end
  EXPECT_TRUE(gm.waitFor("Dane firmy do pliku JPK_MAG (1)")) << gm.screen();
  // The form opens filled from the company row: the NIP, the tax office.
  EXPECT_TRUE(gm.waitFor("123-456-32-18")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("1435")) << gm.screen();
  for (int i = 0; i < 16; ++i) gm.press("Enter");  // every answer, "złożenie"
  if (!folder.empty()) {
    gm.type(installation.file("nie-ma"));  // "Katalog dla JPK:"
    gm.press("Enter");
    EXPECT_TRUE(gm.waitFor("Brak dostępu do katalogu:")) << gm.screen();
    gm.press("Enter");
    gm.press("Home");
    gm.press("C-y");
    gm.type(folder);
  }
  gm.press("Enter");
  EXPECT_TRUE(gm.waitFor("Zapisz plik JPK")) << gm.screen();
  gm.press("Enter");  // the proposed name, in the folder typed or the one gm works in
  EXPECT_TRUE(gm.waitFor(message)) << gm.screen();
  std::vector<std::string> files = xmlFiles(folder.empty() ? installation.root() : folder);
  gm.press("Enter");
  EXPECT_TRUE(gm.waitFor("0 Zakończenie pracy modułu")) << gm.screen();
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Escape");
  endWork(gm, "Koniec pracy modułu JPK:MAGAZYN ?");
  return files;
}

void expectValid(const std::string& file) {
  const std::string schemas = GM_JPK_SCHEMA_DIR;
  const CommandResult result = runCommand(
      "XML_CATALOG_FILES=" + shellQuoted(schemas + "/catalog.xml") + " xmllint --noout --nonet --catalogs --schema " +
      shellQuoted(schemas + "/Schemat_JPK_MAG(1)_v1-0.xsd") + " " + shellQuoted(file));
  EXPECT_EQ(result.status, 0) << result.output;
}

TEST_F(JpkPathTest, TheJpkOfEachWarehouseOfTheDemoIsWrittenAndTheSchemaAcceptsIt) {
  const DemoInstallation demo("--products 20 --positions 200 --warehouses 2");
  const std::string folder = demo.file("jpk");  // warehouse 2's file goes into a folder typed for it
  std::filesystem::create_directories(folder);
  ASSERT_EQ(exportWarehouse(demo, "1", "Wygenerowano JPK").size(), 1U);
  ASSERT_EQ(exportWarehouse(demo, "2", "Wygenerowano JPK", folder).size(), 1U);
  std::vector<std::string> files = xmlFiles(demo.root());
  files.push_back(xmlFiles(folder).front());
  for (const std::string& file : files) {
    const std::string contents = readFile(file);
    EXPECT_NE(contents.find("<NumerPZ>"), std::string::npos) << file;
    EXPECT_NE(contents.find("<Dostawca>"), std::string::npos) << file;  // the suppliers typed freely
    EXPECT_NE(contents.find("<OdbiorcaWZ>"), std::string::npos) << file;
    EXPECT_NE(contents.find("<etd:REGON>123456785</etd:REGON>"), std::string::npos) << file;
    expectValid(file);
  }
}

TEST_F(JpkPathTest, AReceiptThatNamesNoSupplierIsNamedAndNoJpkIsWritten) {
  const DemoInstallation demo("--products 3 --positions 3");
  const std::string number = withoutSupplier(demo);
  ASSERT_FALSE(number.empty());
  EXPECT_TRUE(exportWarehouse(demo, "1", "PZ " + number + ": brak dostawcy").empty());
}

}  // namespace
}  // namespace gm::testing
