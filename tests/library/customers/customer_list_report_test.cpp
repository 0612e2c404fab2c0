// The customer list printed into a print file through the report driver:
// the headings under the standard header, eight lines per customer with
// the kind's name, the declaration and deduction periods, and the rule of
// 82 dashes closing each customer.
#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "library/catalogue/open_api.h"
#include "library/customers/customer_list_report.h"
#include "library/output/print_target.h"
#include "library/output/report_driver.h"
#include "platform/codepage/unicode.h"
#include "platform/table/work_areas.h"
#include "support/current_directory.h"
#include "support/file_contents.h"

namespace gm::customers {
namespace {

// Names the columns a test fills in the kinds table; append() takes the record through fields().
struct CustomerKind {
  std::string code, name;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLRODZAJ", r.code);
    f("NAZWA", r.name);
  }
};

class CustomerListTest : public test::CustomerTest {
 protected:
  // The list of every customer in symbol order, as printed into a file.
  std::string printed() {
    // The print file is given by a bare name, so the current directory must be the data set's root
    // for the file to land where it is read back below. The guard holds it there until the
    // function returns.
    const testing::CurrentDirectory here(set.root());
    // EXPECT_ is used here because ASSERT_ returns without a value and will not compile in a
    // function that returns a string.
    EXPECT_TRUE(catalogue::openTable(kCustomersTable, ""));
    EXPECT_TRUE(catalogue::openTable(kCustomerKindsTable, ""));
    // The kinds table was opened after the customers, so the customers are selected explicitly
    // before the report starts from the current area.
    xbase::context().extension<table::WorkAreas>().select(kCustomersTable);
    EXPECT_TRUE(output::directOutputToFile("KLIENCI.PRN", false));
    output::printReport({"Klienci", "KL", {}});
    // Output must be ended before the file is read.
    EXPECT_TRUE(output::endOutputToFile());
    catalogue::closeTable(kCustomerKindsTable);
    catalogue::closeTable(kCustomersTable);
    return codepage::utf8FromPl852(testing::readFile(set.root() + "/KLIENCI.PRN"));
  }
};

// The first customer fills nearly every printed field, while its deduction is left at the default
// and prints as NIE. Symbol and kind code come from the customer, but "Hurtownia" has to be looked
// up in the kinds table by the code H.
TEST_F(CustomerListTest, EightLinesPerCustomerUnderTheHeadings) {
  set.append(kCustomerKindsTable, CustomerKind{"H", codepage::pl852("Hurtownia")});
  customer("ABC", [](Customer& c) {
    c.kind = "H";
    c.branch = "SPOZ";
    c.account = "01001";
    c.name1 = "Firma ABC";
    c.name2 = "sp. z o.o.";
    c.street = "Prosta 1";
    c.postalCode = "00-001";
    c.town = "WARSZAWA";
    c.voivodeship = "MAZOWIECKIE";
    c.phones = "22 123 45 67";
    c.email = "biuro@abc.pl";
    c.fax = "22 123 45 68";
    c.declaration = true;
    c.declarationFrom = xbase::Date::fromYmd(2024, 1, 1);
    c.declarationTo = xbase::Date::fromYmd(2024, 12, 31);
    c.sheltered = true;
  });
  // A second customer shows that the closing rule is followed directly by the next block.
  customer("XYZ");
  const std::string text = printed();
  const std::string rule(kCustomerListWidth, '-');
  // Dates are formatted with the session's own setting, so the expected text holds whatever date
  // format is in force.
  const std::string from = xbase::formatDate(xbase::Date::fromYmd(2024, 1, 1), xbase::context().settings.dateFormat);
  const std::string to = xbase::formatDate(xbase::Date::fromYmd(2024, 12, 31), xbase::context().settings.dateFormat);
  const std::string expected =
      "Symbol          Branża Rodzaj i opis                    Nr konta \r\n"
      "Nazwa\r\n"
      "Ulica, kod, miasto, województwo\r\n"
      "Telefon                                 ,E-mail              ,Fax\r\n" +
      rule + "\r\n" +
      "ABC             SPOZ   H Hurtownia                      01001\r\n"
      "Firma ABC sp. z o.o.\r\n"
      "Prosta 1, 00-001, WARSZAWA, MAZOWIECKIE\r\n"
      "22 123 45 67                            ,biuro@abc.pl        ,22 123 45 68\r\n"
      "Oświadczenie odbiorcy  : TAK  Od dnia " + from + " Do dnia " + to + "\r\n" +
      "     Odliczenie PFRON  : NIE\r\n"
      "Zakład Pracy Chronionej: TAK\r\n" +
      rule + "\r\n" + "XYZ";
  // Searches instead of comparing the whole file, since the standard header stands before this
  // text and the rest of XYZ's block after it.
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  EXPECT_NE(text.find("KLIENCI"), std::string::npos);
}

}  // namespace
}  // namespace gm::customers
