// The customer register's printouts: the conversation and contact reports
// printed into a file (a block per customer, "?" for a customer the
// customer table lacks, the whole text wrapped at 75 columns), and the
// register's print action - the type chosen, the range of customers asked
// and only the records in range previewed; Esc at the type prints nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "customer_fixture.h"
#include "library/catalogue/open_api.h"
#include "library/customers/contact_report.h"
#include "library/customers/customer_register.h"
#include "library/output/print_target.h"
#include "library/output/report_driver.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "support/current_directory.h"
#include "support/file_contents.h"

namespace gm::customers {
namespace {

namespace key = console::key;

// One shape serves both the conversations and the history table, which share these column names.
struct Note {
  std::string symbol;
  xbase::Date date;
  std::string summary, mark, person, text;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.symbol), f("DATA", r.date), f("SKROT", r.summary), f("SYMB", r.mark);
    f("NAZWISKO", r.person), f("TRESC", r.text);
  }
};

class CustomerPrintTest : public test::CustomerTest {
 protected:
  // ABC has a full address and phone for the report's heading lines; BCD needs little more than a
  // symbol, as it is there to be picked out by range.
  CustomerPrintTest() {
    customer("ABC", [](Customer& c) {
      c.name1 = "Firma ABC";
      c.street = "Prosta 1";
      c.postalCode = "00-001";
      c.town = "WARSZAWA";
      c.phones = "22 123 45 67";
    });
    customer("BCD", [](Customer& c) { c.name1 = "Firma BCD"; });
  }
  // Fixes the month, the mark "TEL" and the person, so a note differs just by table, customer, day
  // and texts.
  void note(int table, const std::string& symbol, int day, const std::string& summary, const std::string& text = "") {
    set.append(table, Note{symbol, xbase::Date::fromYmd(2024, 5, day), summary, "TEL", "Nowak", text});
  }
  // The date of the day as the reports show it, in its column.
  static std::string day(int d) {
    std::string text = xbase::formatDate(xbase::Date::fromYmd(2024, 5, d), xbase::context().settings.dateFormat);
    // Pads the date to 11 characters: a ten-character date gets one blank after it.
    text.resize(11, ' ');
    return text;
  }
};

TEST_F(CustomerPrintTest, TheFullConversationReportPrintsABlockPerCustomerAndTheWrappedText) {
  // 85 letters with no blank to break at: a wrap at 75 must cut exactly between the last a and the
  // first b, giving one full line and one of ten.
  const std::string longText = std::string(75, 'a') + std::string(10, 'b');
  note(kConversationsTable, "ABC", 2, "Oferta", longText);
  note(kConversationsTable, "ABC", 1, "Zamowienie", "krotko");
  // ZZZ has no customer record, which brings out the question marks.
  note(kConversationsTable, "ZZZ", 3, "Reklamacja");
  const testing::CurrentDirectory here(set.root());
  for (const int table : {kCustomersTable, kConversationsTable}) ASSERT_TRUE(catalogue::openTable(table, ""));
  // The report walks the notes and looks customers up, so the conversations must be the current
  // area when it starts.
  xbase::context().extension<table::WorkAreas>().select(kConversationsTable);
  ASSERT_TRUE(output::directOutputToFile("ROZMOWY.PRN", false));
  output::printReport({"Rozmowy", "OPIS", {}});
  ASSERT_TRUE(output::endOutputToFile());
  for (const int table : {kConversationsTable, kCustomersTable}) catalogue::closeTable(table);
  const std::string text = codepage::utf8FromPl852(testing::readFile(set.root() + "/ROZMOWY.PRN"));
  const std::string rule(kContactReportWidth, '-');
  EXPECT_NE(text.find("ROZMOWY KLIENTÓW"), std::string::npos) << text;
  EXPECT_NE(text.find("PEŁNA TREŚĆ"), std::string::npos) << text;
  // The two ABC notes share one heading. The summary column is 65 wide: "Oferta" takes 6 and 59
  // blanks, "Zamowienie" 10 and 55, then the mark follows. For ZZZ the name, address and phone
  // each become "?", while the person still prints because it comes from the note itself.
  const std::string abc = rule + "\r\n" +
                          "ABC             Firma ABC\r\n"
                          "Prosta 1, 00-001, WARSZAWA\r\n"
                          "Nowak                          22 123 45 67\r\n" +
                          day(2) + "Oferta" + std::string(59, ' ') + "TEL\r\n" +
                          "     " + std::string(75, 'a') + "\r\n" +
                          "     bbbbbbbbbb\r\n" +
                          day(1) + "Zamowienie" + std::string(55, ' ') + "TEL\r\n" +
                          "     krotko\r\n" + rule + "\r\n" +
                          "ZZZ             ?\r\n"
                          "?\r\n"
                          "Nowak                          ?\r\n";
  EXPECT_NE(text.find(abc), std::string::npos) << text;
}

TEST_F(CustomerPrintTest, ThePrintActionPreviewsTheChosenNotesOfTheCustomersInRange) {
  // Three notes separate the two filters: the first is in the right table but out of range, the
  // third is in range but in the other table, and just the second meets both.
  note(kHistoryTable, "ABC", 1, "Kontakt z ABC");
  note(kHistoryTable, "BCD", 2, "Kontakt z BCD");
  note(kConversationsTable, "BCD", 3, "Rozmowa z BCD");
  const testing::CurrentDirectory here(set.root());  // where the chooser keeps its settings
  keys({'w', key::Enter, key::Enter, key::Enter});   // "Wydrukuj", past "no printers", "Ekran"
  keys({key::Right, key::Right, key::Right, key::Enter});  // "Kontakty-skrót"
  // The same symbol is typed as lower and upper bound, which narrows the range to one customer.
  type("BCD");
  keys({key::Enter});
  type("BCD");
  keys({key::PgDn, kSnapshot, key::Esc, key::Esc});  // the preview and the chooser closed
  // Goes the same way again up to the type question and leaves there, so the second snapshot must
  // show no preview.
  keys({'w', key::Enter, key::Enter, key::Enter, key::Esc, kSnapshot, key::Esc, key::Esc});  // Esc at the type
  // The whole script is queued before this call, because the register runs until its keys have led
  // it out.
  ASSERT_TRUE(runCustomerRegister(console()));
  ASSERT_EQ(snapshots().size(), 2u);
  EXPECT_NE(snapshots()[0].find("BCD             " + day(2) + "Kontakt z BCD"), std::string::npos) << snapshots()[0];
  EXPECT_EQ(snapshots()[0].find("Kontakt z ABC"), std::string::npos) << snapshots()[0];
  EXPECT_EQ(snapshots()[0].find("Rozmowa z BCD"), std::string::npos) << snapshots()[0];
  EXPECT_EQ(snapshots()[1].find("Kontakt z"), std::string::npos) << snapshots()[1];
  const std::vector<std::string> told = messages();
  // Two, because the question about the type was asked in the cancelled pass as well.
  EXPECT_EQ(std::count_if(told.begin(), told.end(), [](const std::string& m) { return m.starts_with("Wybierz typ wydruku:"); }), 2);
  // Looks through the whole tree under the data set for a leftover index file of this name, after
  // both the printed and the cancelled pass.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(set.root()))
    EXPECT_NE(entry.path().filename(), "szukrob.ntx");
}

}  // namespace
}  // namespace gm::customers
