// The real program gm in a terminal along the JPK_MAG export of the
// JPK-only run mode: "J Jednolity Plik Kontrolny", the period, warehouse
// "1" typed by hand, the company data read from the data set's company row
// and completed, the file name. With every partner of the demonstration's
// documents in the customers' file the export writes a file that the
// published schema (kept with the JPK tests) accepts; without them it
// names the missing supplier and writes no file. A folder typed for the
// file as the host writes it takes the file; one that does not exist is
// refused, saying so.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "platform/xbase/context.h"
#include "program_fixture.h"
#include "support/command.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"

namespace gm::testing {
namespace {

// Every contractor of the approved documents, as a customer of that symbol.
void addCustomersOfTheDocuments(const DemoInstallation& installation) {
  app::registerProgramFunctions();
  xbase::Context context;
  xbase::ContextScope scope(context);
  useFirstDataSet(installation.root());
  std::set<std::string> contractors;
  {
    catalogue::TableUse headers(documents::tablesOf(documents::DocumentSet::Approved).headers, "");
    ASSERT_TRUE(headers);
    catalogue::TableRecords<documents::DocumentHeader> rows(*headers);
    for (std::uint32_t recno = 1; recno <= headers->recordCount(); ++recno)
      contractors.insert(catalogue::trimmed(rows.read(recno).contractor));
  }
  for (const std::string& contractor : contractors) {
    customers::Customer customer;
    customer.symbol = contractor;
    customer.name1 = contractor;
    appendRecord(customers::kCustomersTable, customer);
  }
}

std::vector<std::string> xmlFiles(const std::string& directory) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.path().extension() == ".XML") found.push_back(entry.path().string());
  return found;
}

TEST_F(ProgramTest, TheJpkExportFromTheMenuWritesAFileTheSchemaAcceptsOrSaysWhatIsMissing) {
  const DemoInstallation withDocuments("--products 3 --positions 3");
  const DemoInstallation withCustomers("--products 3 --positions 3");
  addCustomersOfTheDocuments(withCustomers);
  const struct {
    const DemoInstallation& installation;
    const char* message;
    bool written;
  } cases[] = {{withDocuments, "brak dostawcy", false}, {withCustomers, "Wygenerowano JPK", true}};
  for (const auto& c : cases) {
    // The written file goes into a folder typed as the host writes it.
    const std::string folder = c.installation.file("jpk");
    std::filesystem::create_directories(folder);
    TerminalSession gm(in(c.installation, {"j"}));
    logIn(gm, "ADMIN", c.installation, "JPK:MAGAZYN");
    gm.type("J");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Zakres dat raportu")) << gm.screen();
    gm.type("20000101");  // "Data Od:": every document of the demonstration
    gm.press("Enter");
    gm.press("Enter");  // "     Do:" today
    ASSERT_TRUE(gm.waitFor("Wybierz Magazyn")) << gm.screen();
    gm.type("1");  // as a user types it, without the leading blanks of the tables
    gm.press("Enter");
    for (int i = 0; i < 3; ++i) gm.press("Enter");  // " bieżąca baza " and the form's end
    ASSERT_TRUE(gm.waitFor("Dane firmy do pliku JPK_MAG (1)")) << gm.screen();
    ASSERT_TRUE(gm.waitFor("FIRMA DEMONSTRACYJNA")) << gm.screen();  // the company row was found
    // NIP, name (from the row), regon, country, voivodeship, county,
    // commune, street, house, flat, town, postal code, post office, office.
    for (const char* answer : {"5260001246", "", "", "", "mazowieckie", "Warszawa", "Warszawa", "Polna", "1", "",
                               "Warszawa", "00-001", "Warszawa", "1435"}) {
      gm.type(answer);
      gm.press("Enter");
    }
    gm.press("Enter");  // "złożenie"
    gm.press("Enter");  // "korekta" left as it is
    if (c.written) {
      gm.type(c.installation.file("nie-ma"));  // "Katalog dla JPK:"
      gm.press("Enter");
      ASSERT_TRUE(gm.waitFor("Brak dostępu do katalogu:")) << gm.screen();
      gm.press("Enter");
      gm.press("Home");
      gm.press("C-y");
      gm.type(folder);
    }
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Zapisz plik JPK")) << gm.screen();
    gm.press("Enter");  // the proposed name, in the folder typed (or the one gm works in)
    ASSERT_TRUE(gm.waitFor(c.message)) << gm.screen();
    const std::vector<std::string> files = xmlFiles(c.written ? folder : c.installation.root());
    ASSERT_EQ(files.size(), c.written ? 1U : 0U);
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("0 Zakończenie pracy modułu")) << gm.screen();
    EXPECT_EQ(gm.drawnPastEdges(), "");
    gm.press("Escape");
    endWork(gm, "Koniec pracy modułu JPK:MAGAZYN ?");
    if (!c.written) continue;
    const std::string& file = files.front();
    const std::string contents = readFile(file);
    EXPECT_NE(contents.find("<tns:Magazyn>1 "), std::string::npos) << contents;
    EXPECT_NE(contents.find("<NumerPZ>"), std::string::npos) << contents;
    const std::string schemas = GM_JPK_SCHEMA_DIR;
    const CommandResult result = runCommand(
        "XML_CATALOG_FILES=" + shellQuoted(schemas + "/catalog.xml") + " xmllint --noout --nonet --catalogs --schema " +
        shellQuoted(schemas + "/Schemat_JPK_MAG(1)_v1-0.xsd") + " " + shellQuoted(file));
    EXPECT_EQ(result.status, 0) << result.output;
  }
}

}  // namespace
}  // namespace gm::testing
